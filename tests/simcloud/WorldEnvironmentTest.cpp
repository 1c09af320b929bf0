// WARDEYE_WORLD is read when the world is first used, so each case runs in a
// fresh child process: this test program itself, running only the disabled
// child test with the variable set.

#include "TempFolder.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs this same test binary again as a child process and judges each case by the child's exit
// status. The parent writes a world file, then hands its path and the ids it should yield to the
// child through two environment variables. The disabled child test lists the devices it sees and
// compares them with that expectation, so a mismatch there comes back as a non-zero status here. A
// file that is missing or not JSON must give the demo world.
extern char** environ;

namespace {

const char* const kExpectVariable = "SIMCLOUD_TEST_EXPECT_IDS";

// Runs the child test with WARDEYE_WORLD=world; its exit status.
int runChild(const std::string& world, const std::string& expectedIds)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // GTEST_ settings are dropped because an inherited filter or shard could leave the child
        // with no test to run, and it would then exit with 0.
        if (entry.rfind("WARDEYE_WORLD=", 0) != 0 && entry.rfind(kExpectVariable, 0) != 0
            && entry.rfind("GTEST_", 0) != 0) {
            env.push_back(entry);
        }
    }
    env.push_back("WARDEYE_WORLD=" + world);
    env.push_back(std::string(kExpectVariable) + "=" + expectedIds);
    std::vector<char*> envp;
    for (std::string& e : env) {
        // Taken only once env is complete, since a later push_back could move the strings and
        // leave these pointers dangling.
        envp.push_back(&e[0]);
    }
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=WorldEnvironmentChild.DISABLED_SeesTheExpectedDevices";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {&self[0], &filter[0], &disabled[0], nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) {
        return -1;
    }
    int status = 0;
    // A child killed by a signal gives -1, which no normal exit status can equal.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(WorldEnvironmentChild, DISABLED_SeesTheExpectedDevices)
{
    const char* expected = std::getenv(kExpectVariable);
    ASSERT_NE(expected, nullptr);
    std::string ids;
    for (const std::string& id : simcloud_device_ids()) {
        ids += (ids.empty() ? "" : ",") + id;
    }
    // "demo" is a keyword here, not an id list, and asks only for a minimum number of devices.
    if (std::string(expected) == "demo") {
        EXPECT_GE(simcloud_device_ids().size(), 26u);
    } else {
        EXPECT_EQ(ids, expected);
    }
}

class WorldEnvironment : public TempFolderTest
{
protected:
    WorldEnvironment() : TempFolderTest("simcloud-env") {}
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(WorldEnvironment, NamesTheWorldFileAndFallsBackToTheDemoWhenUnusable)
{
    const std::string good = write("good.json", R"({
      "accounts": [{"userId": "u1", "email": "a@b.test", "password": "p"}],
      "devices": [{"id": "E1", "owner": "u1", "name": "one"}, {"id": "E2", "owner": "u1", "name": "two"}]})");
    EXPECT_EQ(runChild(good, "E1,E2"), 0);
    EXPECT_EQ(runChild(write("bad.json", "{ not json"), "demo"), 0);
    EXPECT_EQ(runChild(folder_ + "/missing.json", "demo"), 0);
}

} // namespace
