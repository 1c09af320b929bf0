#include "Application.h"

int main(int argc, char** argv)
{
    return Application::runProgram(argc, argv);
}
