// Recording downloads, conversions and picture fetches at the SDK surface:
// the order of their notices and what a stop promises.

#include "ScriptedDays.h"
#include "TempFolder.h"
#include "media/FreeName.h"
#include "client_sdk.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One notice as it came.
struct Notice
{
    unsigned id = 0;
    bool file = false;
    unsigned done = 0;
    unsigned total = 0;
    std::string path;
    int result = 0;
    bool afterReturn = false;
};

std::mutex gMutex;
std::condition_variable gChanged;
std::vector<Notice> gNotices;
// Set once the start call returned; a notice sees whether it came after.
std::atomic<bool> gReturned {false};
// While set, a notice waits until it is cleared.
std::atomic<bool> gHold {false};
std::atomic<bool> gHolding {false};

void record(Notice notice)
{
    notice.afterReturn = gReturned.load();
    if (gHold.load()) {
        gHolding = true;
        while (gHold.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        gHolding = false;
    }
    std::lock_guard<std::mutex> lock(gMutex);
    gNotices.push_back(notice);
    gChanged.notify_all();
}

int onFile(unsigned int id, unsigned char* path, int result)
{
    Notice notice;
    notice.id = id;
    notice.file = true;
    notice.path = path != nullptr ? reinterpret_cast<char*>(path) : "";
    notice.result = result;
    record(notice);
    return 0;
}

int onProgress(unsigned int id, unsigned int done, unsigned int total)
{
    Notice notice;
    notice.id = id;
    notice.done = done;
    notice.total = total;
    record(notice);
    return 0;
}

std::string localText(long long epochMs)
{
    const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

class MediaDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        simcloud_media_reset();
        ZJ_SetDownFileCbFunc(onFile);
        ZJ_SetDownMediaProgressCallBackFun(onProgress);
        {
            std::lock_guard<std::mutex> lock(gMutex);
            gNotices.clear();
        }
        gReturned = false;
        gHold = false;
        char folder[] = "/tmp/simcloud-downloads-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override
    {
        gHold = false;
        // A test that took the client off the network and failed midway.
        if (!simcloud_client_online())
            ZJ_SetNetStatus(EN_ZJ_NETWORK_TYPE_CONNECTED);
        const std::string command = "rm -rf '" + folder_ + "'";
        (void)std::system(command.c_str());
    }

    // A window of yesterday's storage-card recording of device `id`,
    // scripted as the plain day.
    static bool window(const std::string& id, long long seconds, std::string& start, std::string& end)
    {
        const std::string day = scripted::dayOf(scripted::nowMs(), -1);
        if (!scripted::scriptPlainDay(id, day)) {
            return false;
        }
        for (const auto& span : simcloud_media_record_spans(id, false, day)) {
            const long long from = (span.startMs + 999) / 1000 * 1000;
            if (span.endMs - from >= seconds * 1000) {
                start = localText(from);
                end = localText(from + seconds * 1000);
                return true;
            }
        }
        return false;
    }

    // Waits until the last notice is a finished file or failure (file) or
    // the final progress.
    // Fetches an event's pictures (face: the face set) and tells, per
    // picture of the file, whether it starts as a JPEG does; a plain JPEG file
    // is one picture. Empty when the fetch failed.
    std::vector<bool> fetchPictures(const std::string& device, const std::string& pictureId, const std::string& time,
                                    bool face)
    {
        std::vector<bool> jpeg;
        {
            std::lock_guard<std::mutex> lock(gMutex);
            gNotices.clear();
        }
        const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
        const int sent = face ? ZJ_DownOneCloudFaceFile(id, device.c_str(), pictureId.c_str(), time.c_str())
                              : ZJ_DownOneCloudJpgFile(id, device.c_str(), pictureId.c_str(), time.c_str());
        if (sent != 0 || !waitForEnd(true) || notices().back().result != 0)
            return jpeg;
        const Notice told = notices().back();
        std::vector<unsigned char> bytes;
        if (FILE* file = std::fopen(told.path.c_str(), "rb")) {
            int c;
            while ((c = std::fgetc(file)) != EOF)
                bytes.push_back(static_cast<unsigned char>(c));
            std::fclose(file);
        }
        auto isJpeg = [&](size_t start, size_t length) {
            return length > 2 && start + 2 <= bytes.size() && bytes[start] == 0xFF && bytes[start + 1] == 0xD8;
        };
        if (!bytes.empty() && bytes[0] != 0) {
            jpeg.push_back(isJpeg(0, bytes.size()));
            return jpeg;
        }
        if (bytes.size() < 4)
            return jpeg;
        const size_t header = static_cast<size_t>(bytes[1]) * 4;
        const unsigned count = static_cast<unsigned>(bytes[2]) << 8 | bytes[3];
        size_t at = 4;
        for (unsigned i = 0; i < count && at + header <= bytes.size(); ++i) {
            const size_t length = static_cast<size_t>(bytes[at]) << 24 | static_cast<size_t>(bytes[at + 1]) << 16
                                  | static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
            const size_t start = at + header;
            jpeg.push_back(isJpeg(start, length));
            at = start + length;
        }
        return jpeg;
    }

    bool waitForEnd(bool file)
    {
        std::unique_lock<std::mutex> lock(gMutex);
        return gChanged.wait_for(lock, std::chrono::seconds(20), [&] {
            return !gNotices.empty() && gNotices.back().file == file
                   && (file || gNotices.back().done == gNotices.back().total);
        });
    }
    static bool waitUntilNoJobs()
    {
        for (int i = 0; i < 2000; ++i) {
            if (simcloud_media_running_jobs() == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::vector<Notice> notices()
    {
        std::lock_guard<std::mutex> lock(gMutex);
        return gNotices;
    }
    // Names of the files in the download folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Asks for the conversion of `inputs` into `folder`: the request id, 0
    // when refused.
    static unsigned convert(const std::vector<std::string>& inputs, const std::string& folder)
    {
        auto* list = static_cast<stru_COS_LIST*>(Cos_MallocClr(sizeof(stru_COS_LIST)));
        for (const auto& input : inputs) {
            auto* node = static_cast<stru_ZJ_FILE_PATH_NODE*>(Cos_MallocClr(sizeof(stru_ZJ_FILE_PATH_NODE)));
            input.copy(node->acPath, sizeof(node->acPath) - 1);
            Cos_list_NodeInit(&node->stNode, node);
            Cos_List_NodeAddTail(list, &node->stNode);
        }
        const unsigned id = static_cast<unsigned>(ZJ_GetOneReqId());
        return ZJ_FormatTfcardMediaListToMp4(id, list, folder.c_str()) == 0 ? id : 0u;
    }
    // The duration of a file's only stream, an H.264 video, as libavformat
    // reads it; -1 for anything else.
    static long long videoDurationMs(const std::string& path)
    {
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
            return -1;
        }
        long long duration = -1;
        if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams == 1
            && format->streams[0]->codecpar->codec_id == AV_CODEC_ID_H264 && format->duration > 0) {
            duration = format->duration / 1000;
        }
        avformat_close_input(&format);
        return duration;
    }

    const std::string device_ = "dl-device";
    std::string folder_;
};

TEST_F(MediaDownloadTest, EveryFileComesBeforeTheLastProgressAndAfterTheStartReturned)
{
    std::string start, end;
    ASSERT_TRUE(window(device_, 300, start, end));
    const uint64_t handle = ZJ_DownRecordStreamByTime(device_.c_str(), 0, start.c_str(), end.c_str(), folder_.c_str());
    gReturned = true;
    ASSERT_NE(handle, 0u);
    ASSERT_LT(handle, 1ull << 31);
    // The last progress ends the notices.
    std::unique_lock<std::mutex> lock(gMutex);
    ASSERT_TRUE(gChanged.wait_for(lock, std::chrono::seconds(20), [] {
        return !gNotices.empty() && !gNotices.back().file && gNotices.back().done == gNotices.back().total;
    }));
    const std::vector<Notice> seen = gNotices;
    lock.unlock();

    int files = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].id, static_cast<unsigned>(handle));
        EXPECT_TRUE(seen[i].afterReturn);
        if (seen[i].file) {
            ++files;
            EXPECT_EQ(seen[i].result, 0);
        } else {
            // Milliseconds of recording.
            EXPECT_EQ(seen[i].total, 300000u);
            EXPECT_LE(seen[i].done, seen[i].total);
            EXPECT_EQ(seen[i].done == seen[i].total, i + 1 == seen.size());
        }
    }
    EXPECT_EQ(files, 1);
    // The notified MP4 file, and beside it the card file of the same stretch.
    const std::string mp4 = seen[seen.size() - 2].path;
    ASSERT_EQ(mp4.rfind(folder_ + "/", 0), 0u);
    const std::string stem = mp4.substr(folder_.size() + 1, mp4.size() - folder_.size() - 5);
    EXPECT_EQ(names(), (std::vector<std::string> {stem + ".data", stem + ".mp4"}));
    EXPECT_EQ(ZJ_StopStream(handle), 0);
    EXPECT_EQ(ZJ_StopStream(handle), ZJ_MEDIA_ERR_ARGUMENT);
}

// A second download of the same start never replaces the first: its MP4
// and card file take the next suffix free for both (a name where the user
// left either file is passed over), and its notice names the file written.
TEST_F(MediaDownloadTest, ADownloadOfTheSameStartTakesTheNextFreeSuffixForBothFiles)
{
    std::string start, end, shortEnd;
    ASSERT_TRUE(window(device_, 20, start, end));
    ASSERT_TRUE(window(device_, 10, start, shortEnd));
    std::string digits;
    for (char c : start) {
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    }
    const std::string stem = folder_ + "/" + device_ + "_0_" + digits;
    for (const std::string& mine : {stem + "_1.mp4", stem + "_2.data"}) {
        FILE* file = std::fopen(mine.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("mine", file);
        std::fclose(file);
    }
    auto download = [&](const std::string& until) {
        {
            std::lock_guard<std::mutex> lock(gMutex);
            gNotices.clear();
        }
        const uint64_t handle = ZJ_DownRecordStreamByTime(device_.c_str(), 0, start.c_str(), until.c_str(),
                                                          folder_.c_str());
        gReturned = true;
        EXPECT_NE(handle, 0u);
        EXPECT_TRUE(waitForEnd(false));
        EXPECT_EQ(ZJ_StopStream(handle), 0);
        std::vector<std::string> told;
        for (const Notice& notice : notices()) {
            if (notice.file) {
                EXPECT_EQ(notice.result, 0);
                told.push_back(notice.path);
            }
        }
        return told;
    };
    EXPECT_EQ(download(end), std::vector<std::string> {stem + ".mp4"});
    EXPECT_EQ(download(shortEnd), std::vector<std::string> {stem + "_3.mp4"});

    EXPECT_NEAR(videoDurationMs(stem + ".mp4"), 20000, 1000);
    EXPECT_NEAR(videoDurationMs(stem + "_3.mp4"), 10000, 1000);
    EXPECT_EQ(std::filesystem::file_size(stem + "_1.mp4"), 4u);
    EXPECT_EQ(std::filesystem::file_size(stem + "_2.data"), 4u);
    // Each card file holds its own download's stretch.
    EXPECT_LT(std::filesystem::file_size(stem + "_3.data"), std::filesystem::file_size(stem + ".data") * 3 / 4);
    const std::string name = stem.substr(folder_.size() + 1);
    EXPECT_EQ(names(), (std::vector<std::string> {name + ".data", name + ".mp4", name + "_1.mp4", name + "_2.data",
                                                  name + "_3.data", name + "_3.mp4"}));
}

// Downloads of one start that run and finish together each write files of
// their own and take a name of their own: every MP4 is whole, beside its own
// card file, and no temporary file is left.
TEST_F(MediaDownloadTest, DownloadsOfOneStartFinishingTogetherEachTakeANameOfTheirOwn)
{
    std::string start, end;
    ASSERT_TRUE(window(device_, 10, start, end));
    constexpr int kJobs = 4;
    std::vector<uint64_t> handles;
    for (int i = 0; i < kJobs; ++i) {
        handles.push_back(ZJ_DownRecordStreamByTime(device_.c_str(), 0, start.c_str(), end.c_str(), folder_.c_str()));
        ASSERT_NE(handles.back(), 0u);
    }
    gReturned = true;
    // A download's last progress ends its notices; its job stays until it
    // is stopped.
    {
        std::unique_lock<std::mutex> lock(gMutex);
        ASSERT_TRUE(gChanged.wait_for(lock, std::chrono::seconds(20), [] {
            return std::count_if(gNotices.begin(), gNotices.end(),
                                 [](const Notice& n) { return !n.file && n.total > 0 && n.done == n.total; })
                   == kJobs;
        }));
    }
    for (const uint64_t handle : handles)
        EXPECT_EQ(ZJ_StopStream(handle), 0);
    std::set<std::string> told;
    for (const Notice& notice : notices()) {
        if (notice.file) {
            EXPECT_EQ(notice.result, 0);
            told.insert(notice.path);
        }
    }
    ASSERT_EQ(told.size(), static_cast<size_t>(kJobs));
    const std::string stem = told.begin()->substr(0, told.begin()->size() - 4);
    std::vector<std::string> expected;
    for (int i = 0; i < kJobs; ++i) {
        const std::string path = stem + (i == 0 ? std::string() : "_" + std::to_string(i));
        EXPECT_EQ(told.count(path + ".mp4"), 1u) << path;
        EXPECT_NEAR(videoDurationMs(path + ".mp4"), 10000, 1000) << path;
        expected.push_back(path.substr(folder_.size() + 1) + ".data");
        expected.push_back(path.substr(folder_.size() + 1) + ".mp4");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
}

TEST_F(MediaDownloadTest, AStopWaitsForARunningNoticeAndNothingComesAfterIt)
{
    std::string start, end;
    ASSERT_TRUE(window(device_, 1800, start, end));
    gHold = true;
    const uint64_t handle = ZJ_DownRecordStreamByTime(device_.c_str(), 0, start.c_str(), end.c_str(), folder_.c_str());
    ASSERT_NE(handle, 0u);
    for (int i = 0; i < 2000 && !gHolding.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(gHolding.load());

    std::atomic<bool> stopped {false};
    std::thread stopper([&] {
        EXPECT_EQ(ZJ_StopStream(handle), 0);
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(stopped.load());
    gHold = false;
    stopper.join();
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_EQ(simcloud_media_running_jobs(), 0);
    // Neither the MP4 file nor the card file is left half written.
    EXPECT_TRUE(names().empty());
}

// A paced download writes its recording no faster than the pace allows,
// reports every step in milliseconds, and a stop ends it between frames,
// however long the pace would still hold it.
TEST_F(MediaDownloadTest, APaceHoldsADownloadBackAndAStopStillEndsIt)
{
    struct Case
    {
        const char* name;
        double pace;
        long long seconds;
        bool stopEarly;
    };
    const Case cases[] = {
        {"20 s at 10x, to the end", 10, 20, false},
        {"10 min at 10x, stopped after the first step", 10, 600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> lock(gMutex);
            gNotices.clear();
        }
        std::string start, end;
        ASSERT_TRUE(window(device_, c.seconds, start, end));
        simcloud_media_set_download_pace(c.pace);
        const auto begun = std::chrono::steady_clock::now();
        const uint64_t handle = ZJ_DownRecordStreamByTime(device_.c_str(), 0, start.c_str(), end.c_str(),
                                                          folder_.c_str());
        gReturned = true;
        ASSERT_NE(handle, 0u);
        const unsigned totalMs = static_cast<unsigned>(c.seconds * 1000);
        if (c.stopEarly) {
            {
                std::unique_lock<std::mutex> lock(gMutex);
                ASSERT_TRUE(gChanged.wait_for(lock, std::chrono::seconds(20), [] { return !gNotices.empty(); }));
            }
            const auto first = std::chrono::steady_clock::now() - begun;
            // 10 s of recording at 10x: not before a second has passed.
            EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(first).count(), 990);
            EXPECT_EQ(simcloud_media_running_jobs(), 1);
            EXPECT_EQ(ZJ_StopStream(handle), 0);
            EXPECT_EQ(simcloud_media_running_jobs(), 0);
            const auto seen = notices();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_FALSE(seen[0].file);
            EXPECT_GE(seen[0].done, 10000u);
            EXPECT_LT(seen[0].done, 20000u);
            EXPECT_EQ(seen[0].total, totalMs);
            EXPECT_TRUE(names().empty());
        } else {
            ASSERT_TRUE(waitForEnd(false));
            const auto took = std::chrono::steady_clock::now() - begun;
            EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(),
                      static_cast<long long>(c.seconds * 1000 / c.pace) - 10);
            const auto seen = notices();
            unsigned last = 0;
            for (const Notice& notice : seen) {
                if (notice.file) {
                    EXPECT_EQ(notice.result, 0);
                    EXPECT_NEAR(videoDurationMs(notice.path), c.seconds * 1000, 1000);
                    continue;
                }
                EXPECT_EQ(notice.total, totalMs);
                EXPECT_GE(notice.done, last);
                last = notice.done;
            }
            EXPECT_EQ(last, totalMs);
            EXPECT_EQ(ZJ_StopStream(handle), 0);
        }
        simcloud_media_set_download_pace(0);
        ASSERT_TRUE(waitUntilNoJobs());
        const std::string command = "rm -rf '" + folder_ + "'/*";
        (void)std::system(command.c_str());
    }
}

// Off the network a download receives nothing: it writes no file and tells
// nothing, and goes on where it was once the client is back, to one whole
// file. A stop while it waits returns at once and leaves nothing in the
// folder.
TEST_F(MediaDownloadTest, ADownloadPausesOffTheNetworkAndGoesOnOnceTheClientIsBack)
{
    for (const bool stopWhileOff : {false, true}) {
        SCOPED_TRACE(stopWhileOff ? "stopped while off the network" : "back on the network");
        {
            std::lock_guard<std::mutex> lock(gMutex);
            gNotices.clear();
        }
        std::string start, end;
        ASSERT_TRUE(window(device_, 20, start, end));
        // 20 s at 10x: two seconds, and the first notice a second in.
        simcloud_media_set_download_pace(10);
        const uint64_t handle = ZJ_DownRecordStreamByTime(device_.c_str(), 0, start.c_str(), end.c_str(),
                                                          folder_.c_str());
        ASSERT_NE(handle, 0u);
        ASSERT_EQ(ZJ_SetNetStatus(EN_ZJ_NETWORK_TYPE_NONE), 0);
        // Longer than the whole download would take on the network.
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        for (const std::string& name : names())
            EXPECT_EQ(name[0], '.') << name;
        EXPECT_TRUE(notices().empty());
        if (stopWhileOff) {
            const auto asked = std::chrono::steady_clock::now();
            EXPECT_EQ(ZJ_StopStream(handle), 0);
            EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
            EXPECT_TRUE(names().empty());
            ASSERT_EQ(ZJ_SetNetStatus(EN_ZJ_NETWORK_TYPE_CONNECTED), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_TRUE(notices().empty());
            EXPECT_TRUE(names().empty());
        } else {
            const auto back = std::chrono::steady_clock::now();
            ASSERT_EQ(ZJ_SetNetStatus(EN_ZJ_NETWORK_TYPE_CONNECTED), 0);
            ASSERT_TRUE(waitForEnd(false));
            // It went on at its pace: not all at once.
            EXPECT_GE(std::chrono::steady_clock::now() - back, std::chrono::milliseconds(1000));
            const std::vector<Notice> seen = notices();
            ASSERT_GE(seen.size(), 2u);
            const Notice& file = seen[seen.size() - 2];
            EXPECT_TRUE(file.file);
            EXPECT_EQ(file.result, 0);
            EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const Notice& n) { return n.file; }), 1);
            EXPECT_EQ(seen.back().done, 20000u);
            EXPECT_NEAR(videoDurationMs(file.path), 20000, 1000);
            EXPECT_EQ(ZJ_StopStream(handle), 0);
        }
        simcloud_media_set_download_pace(0);
        ASSERT_TRUE(waitUntilNoJobs());
        const std::string command = "rm -rf '" + folder_ + "'/*";
        (void)std::system(command.c_str());
    }
}

// A conversion runs on the client's machine: off the network every step of
// its progress and its file come as they happen.
TEST_F(MediaDownloadTest, AConversionIsToldOfWhateverTheNetwork)
{
    std::string start, end;
    ASSERT_TRUE(window(device_, 30, start, end));
    const std::string card = folder_ + "/clip.data";
    ASSERT_TRUE(simcloud_media_write_card_file(device_, 0, start, end, card));
    const std::string out = folder_ + "/out";
    ASSERT_TRUE(std::filesystem::create_directory(out));

    simcloud_media_set_conversion_pace(150);
    ASSERT_EQ(ZJ_SetNetStatus(EN_ZJ_NETWORK_TYPE_NONE), 0);
    ASSERT_NE(convert({card}, out), 0u);
    ASSERT_TRUE(waitForEnd(true));
    EXPECT_FALSE(simcloud_client_online());
    std::vector<unsigned> progress;
    for (const Notice& notice : notices())
        if (!notice.file)
            progress.push_back(notice.done);
    EXPECT_EQ(progress, (std::vector<unsigned> {20, 40, 60}));
    EXPECT_EQ(notices().back().result, 0);
    EXPECT_EQ(notices().back().path, out + "/clip.mp4");
    ASSERT_TRUE(waitUntilNoJobs());
}

// A download whose folder is removed in the middle of a long stretch fails
// that stretch within seconds, not when the stretch's last frame is due, and
// leaves nothing behind.
TEST_F(MediaDownloadTest, AFolderRemovedMidStretchFailsTheStretchAtOnce)
{
    const std::string folder = folder_ + "/into";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string start, end;
    // Ten minutes at 10x: a minute if nothing failed.
    ASSERT_TRUE(window(device_, 600, start, end));
    simcloud_media_set_download_pace(10);
    const uint64_t handle = ZJ_DownRecordStreamByTime(device_.c_str(), 0, start.c_str(), end.c_str(), folder.c_str());
    gReturned = true;
    ASSERT_NE(handle, 0u);
    {
        std::unique_lock<std::mutex> lock(gMutex);
        ASSERT_TRUE(gChanged.wait_for(lock, std::chrono::seconds(20), [] { return !gNotices.empty(); }));
    }
    const std::string command = "rm -rf '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto removed = std::chrono::steady_clock::now();
    {
        std::unique_lock<std::mutex> lock(gMutex);
        ASSERT_TRUE(gChanged.wait_for(lock, std::chrono::seconds(5), [] {
            return std::any_of(gNotices.begin(), gNotices.end(), [](const Notice& notice) { return notice.file; });
        }));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - removed, std::chrono::seconds(5));
    for (const Notice& notice : notices()) {
        if (notice.file) {
            EXPECT_NE(notice.result, 0);
            EXPECT_TRUE(notice.path.empty());
        }
    }
    EXPECT_EQ(ZJ_StopStream(handle), 0);
    simcloud_media_set_download_pace(0);
    ASSERT_TRUE(waitUntilNoJobs());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// simcloud_media_reset lifts the pace: a download after it runs at full
// speed again.
TEST_F(MediaDownloadTest, AResetLiftsThePace)
{
    std::string start, end;
    ASSERT_TRUE(window(device_, 120, start, end));
    simcloud_media_set_download_pace(1);
    simcloud_media_reset();
    ASSERT_TRUE(window(device_, 120, start, end));
    const uint64_t handle = ZJ_DownRecordStreamByTime(device_.c_str(), 0, start.c_str(), end.c_str(), folder_.c_str());
    gReturned = true;
    ASSERT_NE(handle, 0u);
    // At the pace of 1 this would take two minutes; waitForEnd gives 20 s.
    ASSERT_TRUE(waitForEnd(false));
    EXPECT_EQ(notices().back().total, 120000u);
    EXPECT_EQ(ZJ_StopStream(handle), 0);
}

TEST_F(MediaDownloadTest, ACardFileConvertsAndACorruptOneFails)
{
    std::string start, end;
    ASSERT_TRUE(window(device_, 30, start, end));
    const std::string card = folder_ + "/clip.sctf";
    ASSERT_TRUE(simcloud_media_write_card_file(device_, 0, start, end, card));
    const std::string junk = folder_ + "/junk.sctf";
    ASSERT_EQ(std::system(("head -c 100 '" + card + "' > '" + junk + "'").c_str()), 0);

    // A conversion ends with the notice of its file, its final progress
    // just before.
    const unsigned good = convert({card}, folder_);
    ASSERT_NE(good, 0u);
    ASSERT_TRUE(waitForEnd(true));
    auto seen = notices();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back().result, 0);
    EXPECT_EQ(seen.back().path, folder_ + "/clip.mp4");
    EXPECT_FALSE(seen[seen.size() - 2].file);
    EXPECT_EQ(seen[seen.size() - 2].done, seen[seen.size() - 2].total);
    EXPECT_EQ(seen[seen.size() - 2].total, 60u);
    EXPECT_TRUE(waitUntilNoJobs());

    {
        std::lock_guard<std::mutex> lock(gMutex);
        gNotices.clear();
    }
    const unsigned bad = convert({junk}, folder_);
    ASSERT_NE(bad, 0u);
    ASSERT_TRUE(waitForEnd(true));
    seen = notices();
    EXPECT_TRUE(seen.back().file);
    EXPECT_EQ(seen.back().result, -1);
    EXPECT_EQ(seen.back().path, junk);
    EXPECT_TRUE(waitUntilNoJobs());

    // Refused: no folder, or nothing to convert.
    EXPECT_EQ(convert({card}, folder_ + "/missing"), 0u);
    EXPECT_EQ(convert({}, folder_), 0u);
}

TEST_F(MediaDownloadTest, TheCardFileOfAStorageCardDownloadConvertsToAnMp4OfTheSameLength)
{
    std::string start, end;
    ASSERT_TRUE(window(device_, 45, start, end));
    const uint64_t handle = ZJ_DownRecordStreamByTime(device_.c_str(), 0, start.c_str(), end.c_str(), folder_.c_str());
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(waitForEnd(false));
    EXPECT_EQ(ZJ_StopStream(handle), 0);
    const auto seen = notices();
    ASSERT_GE(seen.size(), 2u);
    const Notice downloaded = seen[seen.size() - 2];
    ASSERT_TRUE(downloaded.file);
    ASSERT_EQ(downloaded.result, 0);
    const std::string card = downloaded.path.substr(0, downloaded.path.size() - 4) + ".data";

    // Converted elsewhere, so that the MP4 made from it does not meet the
    // downloaded one.
    const std::string converted = folder_ + "/converted";
    ASSERT_TRUE(std::filesystem::create_directory(converted));
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gNotices.clear();
    }
    const unsigned id = convert({card}, converted);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitForEnd(true));
    const auto told = notices();
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told.back().result, 0);
    const std::string mp4 = told.back().path;
    EXPECT_EQ(mp4, converted + "/" + std::filesystem::path(card).stem().string() + ".mp4");
    // 2 frames a second.
    EXPECT_EQ(told[told.size() - 2].total, 90u);

    const long long downloadedMs = videoDurationMs(downloaded.path);
    EXPECT_NEAR(downloadedMs, 45000, 1000);
    EXPECT_EQ(videoDurationMs(mp4), downloadedMs);
}

// Conversions of one stem, at once or after an earlier MP4 of that name,
// each keep their own temporary file and end under a name of their own: the
// MP4 already there stays as it was, and every notice names the file made.
TEST_F(MediaDownloadTest, ConversionsOfOneStemNeverReplaceAnMp4)
{
    std::string start, end;
    ASSERT_TRUE(window(device_, 30, start, end));
    const std::string cards = folder_ + "/cards";
    const std::string out = folder_ + "/out";
    ASSERT_TRUE(std::filesystem::create_directory(cards));
    ASSERT_TRUE(std::filesystem::create_directory(out));
    // Two card files of one stem in different folders, and the user's own
    // clip.mp4 in the output folder.
    ASSERT_TRUE(std::filesystem::create_directory(cards + "/b"));
    ASSERT_TRUE(simcloud_media_write_card_file(device_, 0, start, end, cards + "/clip.data"));
    ASSERT_TRUE(simcloud_media_write_card_file(device_, 0, start, end, cards + "/b/clip.ps"));
    {
        FILE* mine = std::fopen((out + "/clip.mp4").c_str(), "wb");
        ASSERT_NE(mine, nullptr);
        std::fputs("mine", mine);
        std::fclose(mine);
    }
    // Paced so that the three overlap: 60 frames, three steps of 300 ms.
    simcloud_media_set_conversion_pace(300);
    const unsigned a = convert({cards + "/clip.data"}, out);
    const unsigned b = convert({cards + "/b/clip.ps"}, out);
    const unsigned c = convert({cards + "/clip.data"}, out);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    ASSERT_NE(c, 0u);
    gReturned = true;
    // While they run, each writes a temporary file of its own, named with
    // this process's id (what a killed run leaves is told by it).
    std::set<std::string> temps;
    for (int i = 0; i < 500 && temps.size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        temps.clear();
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            if (name != "clip.mp4")
                temps.insert(name);
        }
    }
    EXPECT_EQ(temps.size(), 3u);
    for (const std::string& temp : temps)
        EXPECT_EQ(temp.rfind(".conversion-" + std::to_string(::getpid()) + "-", 0), 0u) << temp;
    EXPECT_EQ(simcloud_media_running_jobs(), 3);
    ASSERT_TRUE(waitUntilNoJobs());

    std::set<std::string> told;
    for (const Notice& notice : notices()) {
        if (notice.file) {
            EXPECT_EQ(notice.result, 0) << notice.path;
            told.insert(notice.path);
        }
    }
    EXPECT_EQ(told, (std::set<std::string> {out + "/clip_1.mp4", out + "/clip_2.mp4", out + "/clip_3.mp4"}));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {"clip.mp4", "clip_1.mp4", "clip_2.mp4", "clip_3.mp4"}));
    EXPECT_EQ(std::filesystem::file_size(out + "/clip.mp4"), 4u);
    for (const std::string& path : told)
        EXPECT_NEAR(videoDurationMs(path), 30000, 1000) << path;
}

// An armed failure hits the next conversion only: it reports the steps it
// reached, then fails naming its input, and leaves no part of its MP4.
TEST_F(MediaDownloadTest, AConversionFailingMidwayRemovesWhatItWrote)
{
    struct Case
    {
        const char* name;
        int failAfter;
        std::vector<unsigned> progress; // the steps told before the failure
    };
    const Case cases[] = {
        {"before any frame", 0, {}},
        {"after the first step", 30, {20}},
        {"just before the end", 59, {20, 40}},
    };
    std::string start, end;
    ASSERT_TRUE(window(device_, 30, start, end));
    const std::string card = folder_ + "/clip.data";
    ASSERT_TRUE(simcloud_media_write_card_file(device_, 0, start, end, card));
    const std::string out = folder_ + "/out";
    ASSERT_TRUE(std::filesystem::create_directory(out));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> lock(gMutex);
            gNotices.clear();
        }
        simcloud_media_fail_next_conversion(c.failAfter);
        ASSERT_NE(convert({card}, out), 0u);
        ASSERT_TRUE(waitForEnd(true));
        ASSERT_TRUE(waitUntilNoJobs());
        auto seen = notices();
        EXPECT_EQ(seen.back().result, -1);
        EXPECT_EQ(seen.back().path, card);
        std::vector<unsigned> progress;
        for (const Notice& notice : seen)
            if (!notice.file) {
                progress.push_back(notice.done);
                EXPECT_EQ(notice.total, 60u);
            }
        EXPECT_EQ(progress, c.progress);
        EXPECT_TRUE(std::filesystem::is_empty(out));

        // Once only: the next one converts.
        {
            std::lock_guard<std::mutex> lock(gMutex);
            gNotices.clear();
        }
        ASSERT_NE(convert({card}, out), 0u);
        ASSERT_TRUE(waitForEnd(true));
        ASSERT_TRUE(waitUntilNoJobs());
        EXPECT_EQ(notices().back().result, 0);
        EXPECT_EQ(notices().back().path, out + "/clip.mp4");
        std::filesystem::remove(out + "/clip.mp4");
    }
    // A reset disarms it.
    simcloud_media_fail_next_conversion(0);
    simcloud_media_reset();
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gNotices.clear();
    }
    ASSERT_NE(convert({card}, out), 0u);
    ASSERT_TRUE(waitForEnd(true));
    EXPECT_EQ(notices().back().result, 0);
}

// A paced conversion tells its steps no faster than the pace, and a stop
// ends it at once, leaving nothing of its MP4.
TEST_F(MediaDownloadTest, APaceHoldsAConversionBackAndAStopStillEndsIt)
{
    std::string start, end;
    ASSERT_TRUE(window(device_, 30, start, end));
    const std::string card = folder_ + "/clip.data";
    ASSERT_TRUE(simcloud_media_write_card_file(device_, 0, start, end, card));
    const std::string out = folder_ + "/out";
    ASSERT_TRUE(std::filesystem::create_directory(out));

    simcloud_media_set_conversion_pace(150);
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_NE(convert({card}, out), 0u);
    ASSERT_TRUE(waitForEnd(true));
    const auto took = std::chrono::steady_clock::now() - begun;
    EXPECT_GE(took, std::chrono::milliseconds(450));
    std::vector<unsigned> progress;
    for (const Notice& notice : notices())
        if (!notice.file)
            progress.push_back(notice.done);
    EXPECT_EQ(progress, (std::vector<unsigned> {20, 40, 60}));
    ASSERT_TRUE(waitUntilNoJobs());

    // Stopped while held back: in the middle, and after its last frame
    // (a clip of 20 frames, one step), before the file takes its name.
    // Neither leaves anything of its MP4.
    std::string shortEnd;
    ASSERT_TRUE(window(device_, 10, start, shortEnd));
    const std::string shortCard = folder_ + "/short.data";
    ASSERT_TRUE(simcloud_media_write_card_file(device_, 0, start, shortEnd, shortCard));
    simcloud_media_set_conversion_pace(60000);
    for (const std::string& input : {card, shortCard}) {
        const unsigned id = convert({input}, out);
        ASSERT_NE(id, 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto stopAt = std::chrono::steady_clock::now();
        EXPECT_EQ(ZJ_StopFormat(id), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(5));
        EXPECT_EQ(simcloud_media_running_jobs(), 0);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, (std::vector<std::string> {"clip.mp4"})) << input;
    }
}

// A face set with a broken picture keeps its count and order; only the
// chosen entry stops being a JPEG.
TEST_F(MediaDownloadTest, ABrokenFacePictureKeepsItsPlaceInTheSet)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    ASSERT_TRUE(scripted::scriptPlainDay(device_, day));
    SimcloudMediaEvent face;
    for (const auto& event : simcloud_media_cloud_events(device_, day))
        if (event.type == 100002 && !event.faceId.empty()) {
            face = event;
            break;
        }
    ASSERT_FALSE(face.faceId.empty());

    auto fetch = [&]() { return fetchPictures(device_, face.faceId, face.time, true); };

    EXPECT_EQ(fetch(), (std::vector<bool> {true, true}));
    simcloud_media_set_broken_face_picture(0);
    EXPECT_EQ(fetch(), (std::vector<bool> {false, true}));
    simcloud_media_set_broken_face_picture(1);
    EXPECT_EQ(fetch(), (std::vector<bool> {true, false}));
    simcloud_media_reset();
    ASSERT_TRUE(scripted::scriptPlainDay(device_, day)); // the reset forgot the day as well
    EXPECT_EQ(fetch(), (std::vector<bool> {true, true}));
}

// An event filed as a test gives it: its picture set (a broken picture
// keeping its place), its results in the list as given, and the face
// pictures of its results; a plain event keeps one picture.
TEST_F(MediaDownloadTest, AFiledEventGivesItsPicturesAndResults)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    SimcloudDay script;
    SimcloudDayEvent bird;
    bird.type = 200002;
    bird.timeMs = scripted::at(day, "12:00:00");
    bird.id = "bird-event";
    bird.pictures = 3;
    bird.brokenPicture = 1;
    SimcloudEventResult edge;
    edge.index = 2;
    edge.box[2] = 0.2;
    edge.box[3] = 0.3;
    edge.pictureId = "bird-cut";
    edge.identifications = {{0.9, "Robin"}, {0.7, "Sparrow"}, {0.4, "Finch"}, {0.1, "Wren"}};
    SimcloudEventResult outside = edge;
    outside.index = 7;
    outside.box[0] = 1e9;
    outside.pictureId.clear();
    bird.results = {edge, outside};
    SimcloudDayEvent plain;
    plain.timeMs = scripted::at(day, "13:00:00");
    plain.id = "plain-event";
    script.events = {bird, plain};
    ASSERT_TRUE(simcloud_media_script_day(device_, day, script));

    EXPECT_EQ(fetchPictures(device_, bird.id, day + " 12:00:00", false), (std::vector<bool> {true, false, true}));
    EXPECT_EQ(fetchPictures(device_, plain.id, day + " 13:00:00", false), (std::vector<bool> {true}));
    EXPECT_EQ(fetchPictures(device_, "bird-cut", day + " 12:00:00", true), (std::vector<bool> {true, true}));
    EXPECT_TRUE(fetchPictures(device_, "no-such-face", day + " 12:00:00", true).empty());

    const std::vector<SimcloudMediaEvent> listed = simcloud_media_cloud_events(device_, day);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].type, 200002);

    SimcloudDayEvent none = plain;
    none.pictures = 0;
    script.events = {none};
    EXPECT_FALSE(simcloud_media_script_day(device_, day, script));
    EXPECT_EQ(simcloud_media_cloud_events(device_, day).size(), 2u);
}

// A storage card's events have pictures as the cloud's do, fetched by the
// time their list gave; a time between events still fails.
TEST_F(MediaDownloadTest, CardEventsGiveTheirPictures)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    SimcloudDay script = scripted::plainDay(day);
    SimcloudDayEvent set;
    set.cloud = false;
    set.timeMs = scripted::at(day, "14:10:00");
    set.pictures = 3;
    set.brokenPicture = 2;
    script.events.push_back(set);
    ASSERT_TRUE(simcloud_media_script_day(device_, day, script));

    const struct
    {
        const char* clock;
        std::vector<bool> jpeg;
    } cases[] = {
        {"06:30:00", {true}},              // the plain day's card motion
        {"09:00:00", {true}},              // its card human event
        {"14:10:00", {true, true, false}}, // a set with a broken picture
        {"08:20:00", {true}},              // a cloud event, as before
        {"07:30:00", {}},                  // no event at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(fetchPictures(device_, "", day + " " + c.clock, false), c.jpeg) << c.clock;
}

class FreeNameTest : public TempFolderTest
{
protected:
    FreeNameTest() : TempFolderTest("simcloud-freename") {}
    // A finished file waiting for its name.
    std::string finished(const std::string& name) const
    {
        const std::string path = folder_ + "/" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file != nullptr) {
            std::fputs("made", file);
            std::fclose(file);
        }
        return path;
    }
    bool exists(const std::string& name) const
    {
        struct stat info
        {
        };
        return ::lstat((folder_ + "/" + name).c_str(), &info) == 0;
    }
};

// A set whose MP4 alone is written holds its card-file name too: a stem whose
// card file stands (even as a link to nowhere) is passed over, and the name
// held is let go once the set is named.
TEST_F(FreeNameTest, AHeldNameKeepsTheSetOffATakenStemAndIsLetGo)
{
    ASSERT_EQ(::symlink((folder_ + "/nowhere").c_str(), (folder_ + "/clip.data").c_str()), 0);
    const std::string temp = finished(".clip.mp4.tmp");
    EXPECT_EQ(simcloud::placeUnderFreeName(folder_ + "/clip", {{std::string(), ".data"}, {temp, ".mp4"}}),
              folder_ + "/clip_1");
    EXPECT_TRUE(exists("clip_1.mp4"));
    EXPECT_FALSE(exists("clip_1.data"));
    EXPECT_FALSE(exists(".clip.mp4.tmp"));
    EXPECT_FALSE(exists("clip.mp4"));
}

// A name that no suffix can make usable (too long for the file system) fails
// at once instead of trying every suffix, and leaves the finished file for
// the caller.
TEST_F(FreeNameTest, ANameTooLongFailsAtOnce)
{
    const std::string temp = finished(".long.mp4.tmp");
    const std::string stem = folder_ + "/" + std::string(300, 'n');
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(simcloud::placeUnderFreeName(stem, {{std::string(), ".data"}, {temp, ".mp4"}}), std::string());
    // Trying every suffix takes a good part of a second; one try, far less.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(100));
    EXPECT_TRUE(exists(".long.mp4.tmp"));
}

} // namespace
