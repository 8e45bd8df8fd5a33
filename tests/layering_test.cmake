# Fails when a file of the core (common/ and engine/ under ROOT) includes a header of another
# folder of the program, or names a global of the workspace, the journal, the plots or the
# platform layer: the core rests on common/ (and engine/ on itself and common/) alone.
# Run as: cmake -DROOT=<source tree> -P layering_test.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(allowed_common common)
set(allowed_engine common engine)
set(window_folders app workspace table plot journal platform)
set(window_names MainData Report01 ShowGraph01 GraphXYv02 Platform GridEditor01 AprroxCentr01)
set(faults)

foreach(layer common engine)
  file(GLOB files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name ${ROOT} ${file})
    file(STRINGS ${file} lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([A-Za-z0-9_]+)/")
        set(folder ${CMAKE_MATCH_1})
        list(FIND window_folders ${folder} window)
        list(FIND allowed_${layer} ${folder} allowed)
        if(window GREATER -1 OR (folder STREQUAL "engine" AND allowed EQUAL -1))
          list(APPEND faults "${name}: ${line}")
        endif()
      endif()
      # A name in a comment is no use of it.
      string(REGEX REPLACE "//.*$" "" code "${line}")
      foreach(global IN LISTS window_names)
        if(code MATCHES "(^|[^A-Za-z0-9_])${global}::")
          list(APPEND faults "${name}: names ${global}::")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The core reaches above itself:\n  ${text}")
endif()
message(STATUS "The core's includes stay inside it")
