#!/bin/sh
# Installs a build into a temporary staging directory (DESTDIR) under /usr and checks the tree:
# the program, the desktop entry, every icon size, the MIME type of the table files and the
# metainfo are there; the desktop entry and the metainfo pass desktop-file-validate and
# appstreamcli, and update-mime-database takes the MIME package.
#
#   install_tree_test.sh <cmake> <build dir> <version>
set -eu
cmake=$1
build=$2
version=$3

stage=$(mktemp -d "${TMPDIR:-/tmp}/tablix-install.XXXXXX")
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr
share="$stage/usr/share"

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

[ -x "$stage/usr/bin/tablix" ] || fail "no program usr/bin/tablix"
[ -f "$share/man/man1/tablix.1" ] || fail "no manual page share/man/man1/tablix.1"
[ -f "$share/doc/tablix/README.md" ] || fail "no README under share/doc/tablix"
# The manual page reads as one: man's formatter warns of nothing in it.
if command -v groff >/dev/null 2>&1; then
    warnings=$(groff -man -Tutf8 -K utf8 -ww -z "$share/man/man1/tablix.1" 2>&1)
    [ -z "$warnings" ] || { echo "$warnings"; fail "groff warns about the manual page"; }
fi
desktop="$share/applications/tablix.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$share/icons/hicolor/scalable/apps/tablix.svg" ] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x$size/apps/tablix.png"
    if [ ! -f "$icon" ]; then
        fail "no $size px icon"
        continue
    fi
    # A PNG holds its width and height as 32-bit big-endian numbers at bytes 16 to 23.
    dimensions=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$dimensions" = "${size}x$size" ] || fail "the $size px icon is $dimensions"
done
metainfo=$(find "$share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
[ "$(echo "$metainfo" | grep -c .)" -eq 1 ] || fail "not exactly one metainfo file: $metainfo"
# A new version of the program needs its release in the metainfo.
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# The menu starts the program with no argument; a file manager passes the table file opened.
grep -qx 'Exec=tablix %f' "$desktop" || fail "the desktop entry's Exec does not take one file"
grep -qx 'MimeType=application/x-tablix-tf1;application/x-tablix-project;' "$desktop" ||
    fail "the desktop entry does not name the MIME types of the table and project files"
[ -f "$share/icons/hicolor/scalable/mimetypes/application-x-tablix-project.svg" ] ||
    fail "no icon of the project files"

# The MIME package: the desktop's database built from it (as the package's triggers build it)
# knows the types and gives them the files *.tf1 and *.tfp.
mime="$share/mime/packages/tablix.xml"
if [ -f "$mime" ]; then
    # (It notes a folder outside the desktop's data folders: the staging tree is named one.)
    report=$(XDG_DATA_DIRS="$share" update-mime-database "$share/mime" 2>&1) ||
        fail "update-mime-database"
    [ -z "$report" ] || { echo "$report"; fail "update-mime-database reported problems"; }
    [ -f "$share/mime/application/x-tablix-tf1.xml" ] || fail "the MIME database lacks the type"
    grep -q ':application/x-tablix-tf1:\*\.tf1' "$share/mime/globs2" ||
        fail "the MIME database does not give *.tf1 to the type"
    [ -f "$share/mime/application/x-tablix-project.xml" ] ||
        fail "the MIME database lacks the project type"
    grep -q ':application/x-tablix-project:\*\.tfp' "$share/mime/globs2" ||
        fail "the MIME database does not give *.tfp to the project type"
    grep -q '^application/x-tablix-project:application-x-tablix-project$' \
        "$share/mime/icons" || fail "the MIME database gives the project type no icon"
else
    fail "no MIME package share/mime/packages/tablix.xml"
fi

# desktop-file-validate fails only on errors; a warning fails here too. Its one hint, that
# Education and Science are both main categories, is kept: the menu lists the program under both.
report=$(desktop-file-validate "$desktop") || fail "desktop-file-validate"
echo "$report"
if echo "$report" | grep -q -e ': error:' -e ': warning:'; then fail "desktop-file-validate"; fi

appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
# The tree as a whole: the metainfo's launchable names the installed desktop entry.
appstreamcli validate-tree --no-net "$stage/usr" || fail "appstreamcli validate-tree"

exit $failed
