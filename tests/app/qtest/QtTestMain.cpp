// The main() of a test folder's program: runs the test its first argument
// names (see QtTestEntry.h), as that test's own program would with the
// arguments after the name.
#include "QtTestEntry.h"

#include <vector>

int main(int argc, char** argv)
{
    const auto& entries = wardeye_qtest::entries();
    const auto found = argc > 1 ? entries.find(argv[1]) : entries.end();
    if (found == entries.end()) {
        std::fprintf(stderr, "usage: %s <test> [QtTest options]\ntests:\n", argv[0]);
        for (const auto& entry : entries)
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    std::vector<char*> args;
    args.push_back(argv[0]);
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return found->second(argc - 1, args.data());
}
