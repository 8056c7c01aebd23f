/*
 * Hands the command line to RunProgram; its result becomes the process's exit status.
 */
#include "app/Program.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
