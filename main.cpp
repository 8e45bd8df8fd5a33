/*
 * Hands the command line to Application::Run, whose result becomes the exit code.
 */
#include "app/Application.h"

int main(int argc, char* argv[]) {
    return Application::Run(argc, argv);
}
