// A folder of a test's own under /tmp: made before each test of a fixture
// and removed, with whatever the test left in it, after it.
#ifndef TESTS_SUPPORT_TEMPFOLDER_H
#define TESTS_SUPPORT_TEMPFOLDER_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include <unistd.h>

class TempFolderTest : public ::testing::Test
{
protected:
    // `prefix` starts the folder's name, which says whose it was.
    explicit TempFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override
    {
        std::string pattern = "/tmp/" + prefix_ + "-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + folder_ + "'";
        (void)std::system(command.c_str());
    }

    std::string folder_;

private:
    std::string prefix_;
};

#endif // TESTS_SUPPORT_TEMPFOLDER_H
