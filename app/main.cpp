/*
 * Applies both memory limits first, then returns the application's result as the exit code.
 */
#include "Application.h"
#include "MemoryLimits.h"

int main(int argc, char** argv)
{
    MemoryLimits::capMallocArenas();
    MemoryLimits::mapLargeBlocks();
    return Application::runProgram(argc, argv);
}
