#include "Application.h"
#include "MemoryLimits.h"

int main(int argc, char** argv)
{
    MemoryLimits::capMallocArenas();
    return Application::runProgram(argc, argv);
}
