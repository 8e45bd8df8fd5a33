// A shared file that reaches the engine above it: the layering check must refuse it.
#include "engine/Solver.h"
