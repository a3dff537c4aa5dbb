// The demonstration program's entry.
#include "demo/src/program_start.h"

int main(int argc, char** argv)
{
    return RunDemoProgram(argc, argv);
}
