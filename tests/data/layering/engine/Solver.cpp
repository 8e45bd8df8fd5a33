// A numeric file that reaches the workspace: the layering check must refuse it.
#include "engine/Solver.h"

#include "workspace/MainData.h"
