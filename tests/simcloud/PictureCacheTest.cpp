/*
 * Checks how prunePictureCache thins a folder, given a clock, a bound in bytes and a minimum age,
 * through the count it returns and the names left on disk. The fixture gives each test its own
 * folder and takes that folder's write time as the present. Tests then write files dated back from
 * it and pass the same moment to the call, so ages are exact and nothing has to sleep.
 */
#include "media/PictureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A folder of pictures written at set ages.
class PictureCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel runs and neighbouring tests out of each
        // other's folder.
        folder_ = fs::temp_directory_path()
                  / ("simcloud-picture-cache-" + std::to_string(::getpid()) + "-"
                     + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The files' ages count from the folder's own time: the day does
        // not matter.
        now_ = fs::last_write_time(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& name, std::size_t bytes, std::chrono::seconds age)
    {
        // The temporary stream closes at the end of this statement. The age must be set after
        // that, because flushing the bytes later would renew the write time.
        std::ofstream(folder_ / name, std::ios::binary) << std::string(bytes, 'x');
        fs::last_write_time(folder_ / name, now_ - age);
    }

    // Lists every direct entry, folders and links included, without descending. The set makes the
    // comparison independent of directory order.
    std::set<std::string> left() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    fs::path folder_;
    fs::file_time_type now_;
};

} // namespace

TEST_F(PictureCacheTest, KeepsTheNewestPicturesThatFitAndRemovesTheOlder)
{
    // Newest first: 400 + 400 fit in 1,000 bytes; the third crosses it.
    write("a.jpg", 400, 100s);
    write("b.pic", 400, 200s);
    write("c.jpg", 300, 300s);
    // Small enough to fit beside the first two (850 bytes), yet it goes: once c.jpg brings the sum
    // to 1,100, everything older is removed as well.
    write("d.pic", 50, 400s);
    EXPECT_EQ(simcloud::prunePictureCache(folder_.string(), now_, 1000, 60s), 2);
    EXPECT_EQ(left(), (std::set<std::string> {"a.jpg", "b.pic"}));
    // Within the bound nothing more goes.
    EXPECT_EQ(simcloud::prunePictureCache(folder_.string(), now_, 1000, 60s), 0);
}

TEST_F(PictureCacheTest, AYoungPictureStaysOverTheBoundSoThatItCanStillBeRead)
{
    // The two young files make 1,600 bytes and stay, being under 60 s old. They still count
    // towards the bound, otherwise the 10 bytes of old.jpg would fit and be kept.
    write("new-1.jpg", 800, 1s);
    write("new-2.jpg", 800, 59s);
    write("old.jpg", 10, 61s);
    EXPECT_EQ(simcloud::prunePictureCache(folder_.string(), now_, 1000, 60s), 1);
    EXPECT_EQ(left(), (std::set<std::string> {"new-1.jpg", "new-2.jpg"}));
}

TEST_F(PictureCacheTest, FoldersAndLinksAreLeftAloneAndAMissingFolderIsNoError)
{
    // At 2,000 bytes this file exceeds the bound alone, so even the newest picture goes once it is
    // old enough.
    write("old.jpg", 2000, 3600s);
    fs::create_directory(folder_ / "sub");
    fs::create_symlink(folder_ / "sub", folder_ / "link");
    EXPECT_EQ(simcloud::prunePictureCache(folder_.string(), now_, 1000, 60s), 1);
    EXPECT_EQ(left(), (std::set<std::string> {"link", "sub"}));
    EXPECT_EQ(simcloud::prunePictureCache((folder_ / "gone").string(), now_, 1000, 60s), 0);
}
