/*
 * Runs WVideoDownload jobs against simcloud and compares the notices they give, the files they
 * leave and the requests they send. Most tests pick a stretch that is really recorded, start a job
 * into a temporary folder and wait on a journal that the job's notices fill from other threads.
 * Others hold simcloud's own notices back and fire chosen ones under a known request id. A
 * successful start holds the job until stopDownload, even after its end was notified, so the tests
 * stop it or destroy it.
 */
#include "SdkSession.h"
#include "WVideoDownloadPrivate.h"
#include "WVideoDownloadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Recording downloads from the storage card and the cloud on simcloud.

using downloadtest::Journal;
using downloadtest::startsWith;
using downloadtest::TempFolder;

namespace {

// A download job that writes down what it was told.
class JournalDownload : public WVideoDownload
{
public:
    JournalDownload(const std::string& deviceId, win::PlayStreamType type, std::shared_ptr<Journal> journal)
        : WVideoDownload(deviceId, type), m_journal(std::move(journal))
    {
    }
    void onDownloadProgressChange() override
    {
        // The numbers are read back from the job inside the notice, so an entry is right only if
        // the job updates its counters before it notifies.
        m_journal->add("progress " + std::to_string(getDownLoadProgress()) + "/" + std::to_string(getDownLoadTotal()));
    }
    void onDownloadFileFinish(std::string path) override { m_journal->add("file " + path); }
    void onDownloadFinish() override { m_journal->add("finish"); }
    void onDownloadFailed(int code) override { m_journal->add("failed " + std::to_string(code)); }

private:
    // Ownership is shared with the fixture, so the entries can still be read after the job is
    // destroyed.
    std::shared_ptr<Journal> m_journal;
};

std::string onlineCardDevice()
{
    return demoDeviceId([](const Json::Value& device) {
        // A device without a faceAi entry is passed over, as jsoncpp turns a missing value into
        // false.
        return device.isMember("storageCard") && !device.isMember("status") && device["faceAi"].asBool();
    });
}

std::vector<std::string> filesOf(const std::vector<std::string>& entries)
{
    std::vector<std::string> files;
    for (const auto& entry : entries)
        if (startsWith(entry, "file "))
            files.push_back(entry.substr(5));
    return files;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size is checked first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A stretch of a recorded day at least `seconds` long, as local time texts
// (whole seconds inside the recording).
bool recordedWindow(const std::string& deviceId, bool cloud, long long seconds, std::string& start, std::string& end)
{
    const std::string day = downloadtest::recordedDay(deviceId);
    for (const auto& span : simcloud_media_record_spans(deviceId, cloud, day)) {
        // The start is rounded up and the end down, so the window never leaves the recording. A
        // span from 1200 to 5900 ms gives 2000 to 5000, which is enough for 3 seconds but not for
        // 4.
        const long long from = (span.startMs + 999) / 1000 * 1000;
        const long long to = span.endMs / 1000 * 1000;
        if (to - from >= seconds * 1000) {
            start = downloadtest::timeText(from);
            end = downloadtest::timeText(from + seconds * 1000);
            return true;
        }
    }
    // No span was long enough, and start and end are left as they were, so callers must check the
    // result before using them.
    return false;
}

class VideoDownload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SdkSession::instance().loginDemo());
        simcloud_reset();
        m_device = onlineCardDevice();
        ASSERT_FALSE(m_device.empty());
        ASSERT_FALSE(m_folder.path().empty());
    }

    std::string m_device;
    // The jobs are locals of the test bodies, so they are destroyed before the fixture removes
    // this folder.
    TempFolder m_folder;
    std::shared_ptr<Journal> m_journal = std::make_shared<Journal>();
};

struct SourceCase
{
    const char* name;
    win::PlayStreamType type;
    // Selects the recording to search and also decides whether card files are expected beside the
    // MP4 files.
    bool cloud;
    const char* function;
    long long seconds;
};

// GoogleTest finds this function by its name and uses it to print the parameter in messages.
void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << c.name;
}

class VideoDownloadSource : public VideoDownload, public ::testing::WithParamInterface<SourceCase>
{
};

} // namespace

TEST_P(VideoDownloadSource, ARangeBecomesMp4FilesOfItsLengthBeforeTheFinish)
{
    const SourceCase& source = GetParam();
    std::string start, end;
    ASSERT_TRUE(recordedWindow(m_device, source.cloud, source.seconds, start, end));

    JournalDownload download(m_device, source.type, m_journal);
    ASSERT_TRUE(download.startDownloadStreamByTime(start, end, m_folder.path()));
    EXPECT_TRUE(download.isDownloading());
    ASSERT_TRUE(m_journal->waitForEntry("finish"));

    const auto requests = simcloud_requests(source.function);
    ASSERT_EQ(requests.size(), 1u);
    // The "0" does not come from this test: the start without a leading number supplies it. The
    // times and the folder must arrive exactly as given.
    EXPECT_EQ(requests[0].args, (std::vector<std::string> {m_device, "0", start, end, m_folder.path()}));

    const auto entries = m_journal->entries();
    // The least possible run is one progress, one file and the finish. This also keeps the index
    // of the last but one entry valid.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_TRUE(startsWith(entries[0], "progress ")) << entries[0];
    EXPECT_EQ(entries.back(), "finish");
    // The last progress reaches the total, and every file came before it.
    const std::string last = entries[entries.size() - 2];
    // The progress that completes the download is notified before the finish, so the entry just
    // ahead of "finish" must show the total twice.
    EXPECT_EQ(last, "progress " + std::to_string(download.getDownLoadTotal()) + "/"
                        + std::to_string(download.getDownLoadTotal()));
    EXPECT_TRUE(download.isDownloadFinished());

    const auto files = filesOf(entries);
    ASSERT_FALSE(files.empty());
    long long total = 0;
    for (const auto& file : files) {
        EXPECT_EQ(file.rfind(m_folder.path() + "/", 0), 0u) << file;
        const long long duration = downloadtest::mp4DurationMs(file);
        EXPECT_GT(duration, 0) << file;
        total += duration;
    }
    // The range may be split over several files, so their lengths are added up. For the 120 second
    // case the sum must lie between 119000 and 121000 ms.
    EXPECT_NEAR(total, source.seconds * 1000, 1000);
    // Beside each file from a storage card lies the card file of the same
    // stretch, not notified; nothing half written is left.
    std::vector<std::string> expected;
    for (const auto& file : files) {
        const std::string name = file.substr(m_folder.path().size() + 1);
        expected.push_back(name);
        if (!source.cloud)
            expected.push_back(name.substr(0, name.size() - 4) + ".data");
    }
    // The folder's names come back sorted, so the expected ones are sorted too. Comparing the
    // whole list also catches leftovers, which a search for single names would miss.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m_folder.names(), expected);

    // Finished but held: a new start waits for the stop.
    EXPECT_TRUE(download.isDownloading());
    EXPECT_FALSE(download.startDownloadStreamByTime(start, end, m_folder.path()));
    EXPECT_TRUE(download.stopDownload());
    EXPECT_FALSE(download.isDownloading());
    EXPECT_EQ(simcloud_media_running_jobs(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, VideoDownloadSource,
    ::testing::Values(SourceCase {"StorageCard", win::PlayStreamTfCard, false, "ZJ_DownRecordStreamByTime", 120},
                      SourceCase {"Cloud", win::PlayStreamCloud, true, "ZJ_DownCloudStreamByTime", 20}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

TEST_F(VideoDownload, StoppingMidwayEndsTheNoticesAndLeavesNoFile)
{
    std::string start, end;
    // Forty minutes are asked for so that the download is still running when the stop comes.
    ASSERT_TRUE(recordedWindow(m_device, false, 40 * 60, start, end));
    JournalDownload download(m_device, win::PlayStreamTfCard, m_journal);
    ASSERT_TRUE(download.startDownloadStreamByTime(start, end, m_folder.path()));
    ASSERT_TRUE(m_journal->waitForEntry("progress "));
    // Midway, the MP4 and card files being written are not yet under their
    // names.
    for (const auto& name : m_folder.names())
        EXPECT_TRUE(!endsWith(name, ".mp4") && !endsWith(name, ".data")) << name;

    EXPECT_TRUE(download.stopDownload());
    // The count is taken after the stop has returned. A notice already under way may still be
    // added while stopDownload runs, but none after it.
    const size_t told = m_journal->entries().size();
    EXPECT_FALSE(download.isDownloading());
    // A stop releases the job without making it count as finished, so the two queries answer
    // different questions.
    EXPECT_FALSE(download.isDownloadFinished());
    EXPECT_EQ(simcloud_media_running_jobs(), 0);
    // Stopped means stopped: the job's thread is gone, so nothing can follow.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(m_journal->entries().size(), told);
    EXPECT_TRUE(m_folder.names().empty());
    // Progress and total stay as the last notice left them.
    EXPECT_GT(download.getDownLoadTotal(), 0);
}

TEST_F(VideoDownload, DestroyingTheJobStopsTheDownload)
{
    std::string start, end;
    ASSERT_TRUE(recordedWindow(m_device, false, 40 * 60, start, end));
    auto download = std::make_unique<JournalDownload>(m_device, win::PlayStreamTfCard, m_journal);
    ASSERT_TRUE(download->startDownloadStreamByTime(start, end, m_folder.path()));
    ASSERT_TRUE(m_journal->waitForEntry("progress "));
    // No stop is called here. The destructor has to send the one ZJ_StopStream request and wait
    // for the job to end, since the checks below follow at once.
    download.reset();
    EXPECT_EQ(simcloud_requests("ZJ_StopStream").size(), 1u);
    EXPECT_EQ(simcloud_media_running_jobs(), 0);
    EXPECT_TRUE(m_folder.names().empty());
}

TEST_F(VideoDownload, AStopFromTheJobsOwnNoticeReturns)
{
    std::string start, end;
    ASSERT_TRUE(recordedWindow(m_device, false, 40 * 60, start, end));
    struct StopOnProgress : JournalDownload
    {
        using JournalDownload::JournalDownload;
        void onDownloadProgressChange() override
        {
            JournalDownload::onDownloadProgressChange();
            // This stop runs on the thread that delivers the notice. If stopDownload waited for
            // that thread to end, it would wait for itself and never return.
            stopped = stopDownload();
        }
        // Atomic because the notice thread writes it while the test thread polls it.
        std::atomic<bool> stopped {false};
    };
    StopOnProgress download(m_device, win::PlayStreamTfCard, m_journal);
    ASSERT_TRUE(download.startDownloadStreamByTime(start, end, m_folder.path()));
    ASSERT_TRUE(waitUntil([&] { return download.stopped.load(); }));
    // The job can end only after its notice has returned, so its end is polled for here instead of
    // being expected at once.
    EXPECT_TRUE(waitUntil([] { return simcloud_media_running_jobs() == 0; }));
    EXPECT_FALSE(download.isDownloading());
}

TEST_F(VideoDownload, RefusedStartsHoldNothing)
{
    JournalDownload download(m_device, win::PlayStreamTfCard, m_journal);
    // Nothing recorded in the range, and a folder that is not there.
    EXPECT_FALSE(download.startDownloadStreamByTime("2001-01-01 00:00:00", "2001-01-01 01:00:00", m_folder.path()));
    std::string start, end;
    ASSERT_TRUE(recordedWindow(m_device, false, 60, start, end));
    EXPECT_FALSE(download.startDownloadStreamByTime(start, end, m_folder.path() + "/missing"));
    // The third refusal comes from the SDK itself, with a valid range and folder, so it shows that
    // a failed request does not leave the job held.
    simcloud_fail_next("ZJ_DownRecordStreamByTime", -2);
    EXPECT_FALSE(download.startDownloadStreamByTime(start, end, m_folder.path()));
    EXPECT_FALSE(download.isDownloading());
    // With nothing held, a stop is a no-op that asks the SDK nothing.
    EXPECT_TRUE(download.stopDownload());
    EXPECT_TRUE(simcloud_requests("ZJ_StopStream").empty());
}

// Notices fired straight at the library, for a download whose own notices
// simcloud holds back.
namespace {

struct ProgressCase
{
    const char* name;
    // Failed-file notices before the progress.
    std::vector<int> failedFiles;
    unsigned progress;
    unsigned total;
    // The notice that ends the download; empty: none.
    const char* ending;
    // The expected isDownloadFinished, which is separate from the ending: a job can end with
    // "finish" and not count as finished, or end failed and count as finished.
    bool finished;
};

void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << c.name;
}

class VideoDownloadProgress : public VideoDownload, public ::testing::WithParamInterface<ProgressCase>
{
};

} // namespace

TEST_P(VideoDownloadProgress, TheEndFollowsTheProgressAndTheFailedFiles)
{
    const ProgressCase& c = GetParam();
    std::string start, end;
    ASSERT_TRUE(recordedWindow(m_device, false, 60, start, end));
    // The dropped start succeeds but brings no notices of its own, so the journal holds just what
    // this test fires.
    simcloud_drop_next("ZJ_DownRecordStreamByTime");
    // The next request gets the number after this one, which is how the test knows the id 700001
    // without reading it from anywhere.
    simcloud_set_last_request_id(700000);
    JournalDownload download(m_device, win::PlayStreamTfCard, m_journal);
    ASSERT_TRUE(download.startDownloadStreamByTime(start, end, m_folder.path()));
    const unsigned id = 700001;

    const auto callbacks = simcloud_callbacks();
    // The path is passed on as text, so no such file has to exist.
    callbacks.downFile(id, reinterpret_cast<unsigned char*>(const_cast<char*>("/tmp/a.mp4")), 0);
    for (int code : c.failedFiles)
        callbacks.downFile(id, nullptr, code);
    callbacks.downMediaProgress(id, c.progress, c.total);
    // Once ended, the job hears nothing more.
    callbacks.downMediaProgress(id, 1, 2);

    std::vector<std::string> expected = {"file /tmp/a.mp4",
                                         "progress " + std::to_string(c.progress) + "/" + std::to_string(c.total)};
    // The extra progress above tells the two outcomes apart. If the job has ended, its ending is
    // the third entry and "1/2" is not heard; if not, "progress 1/2" takes that place.
    expected.push_back(*c.ending ? std::string(c.ending) : std::string("progress 1/2"));
    EXPECT_EQ(m_journal->entries(), expected);
    EXPECT_EQ(download.isDownloadFinished(), c.finished);
    // The end of a download does not release the job, so it counts as downloading until the stop
    // below.
    EXPECT_TRUE(download.isDownloading());
    EXPECT_TRUE(download.stopDownload());
}

// A download ends once its progress is no longer below its total, so 0/0, 7/5 and 5/5 end while
// 4/5 goes on. Just 5/5 counts as finished. A failed file changes the ending but does not bring it
// forward: after -3 at 4/5 nothing is told yet.
INSTANTIATE_TEST_SUITE_P(
    Progress, VideoDownloadProgress,
    ::testing::Values(ProgressCase {"ZeroOfZero", {}, 0, 0, "finish", false},
                      ProgressCase {"PastTheTotal", {}, 7, 5, "finish", false},
                      ProgressCase {"AtTheTotal", {}, 5, 5, "finish", true},
                      ProgressCase {"BelowTheTotal", {}, 4, 5, "", false},
                      // The first failure is the one told.
                      ProgressCase {"AtTheTotalAfterFailedFiles", {-3, -7}, 5, 5, "failed -3", true},
                      ProgressCase {"BelowTheTotalAfterAFailedFile", {-3}, 4, 5, "", false}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

// The folder goes while its file is being written: simcloud fails the file
// and sends its last progress, and the job ends failed, never finished.
TEST_F(VideoDownload, AFolderRemovedMidwayEndsTheDownloadFailed)
{
    std::string start, end;
    ASSERT_TRUE(recordedWindow(m_device, false, 120, start, end));
    // Two minutes of recording in about four seconds.
    simcloud_media_set_download_pace(30);
    // A shared_ptr runs its deleter even for a null pointer, so this resets the pace on leaving
    // the test, also through a failed ASSERT. It is declared before the job and therefore runs
    // after the job is destroyed.
    const std::shared_ptr<void> unpace(nullptr, [](void*) { simcloud_media_set_download_pace(0); });
    JournalDownload download(m_device, win::PlayStreamTfCard, m_journal);
    ASSERT_TRUE(download.startDownloadStreamByTime(start, end, m_folder.path()));
    // The first progress shows that the download is under way, so the folder is removed during the
    // work and not before it.
    ASSERT_TRUE(m_journal->waitForEntry("progress "));
    std::error_code error;
    std::filesystem::remove_all(m_folder.path(), error);
    ASSERT_FALSE(error);

    ASSERT_TRUE(m_journal->waitForEntry("failed "));
    const auto entries = m_journal->entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "finish"), 0);
    EXPECT_TRUE(filesOf(entries).empty());
    EXPECT_TRUE(startsWith(entries.back(), "failed ")) << entries.back();
    EXPECT_NE(entries.back(), "failed 0");
    // The progress reaches the total although no file was completed, so equal counters alone do
    // not prove success.
    EXPECT_EQ(download.getDownLoadProgress(), download.getDownLoadTotal());
    EXPECT_TRUE(download.stopDownload());
    EXPECT_EQ(simcloud_media_running_jobs(), 0);
}

TEST_F(VideoDownload, AStartAfterAStopKeepsTheEarlierFilesAndCounts)
{
    std::string start, end;
    ASSERT_TRUE(recordedWindow(m_device, false, 60, start, end));
    // Both starts of this test are held back, so the counters change through the fired notices
    // alone.
    simcloud_drop_next("ZJ_DownRecordStreamByTime", 2);
    simcloud_set_last_request_id(710000);
    // The job under test is the private object, driven directly so that its file list can be read.
    // It keeps no notices itself but passes them to this owner, which is declared first and so
    // outlives it.
    JournalDownload owner(m_device, win::PlayStreamTfCard, m_journal);
    WVideoDownloadPrivate job(&owner, m_device, win::PlayStreamTfCard);
    ASSERT_TRUE(job.startDownloadStreamByTime(0, start, end, m_folder.path()));
    const auto callbacks = simcloud_callbacks();
    callbacks.downFile(710001, reinterpret_cast<unsigned char*>(const_cast<char*>("/tmp/first.mp4")), 0);
    callbacks.downMediaProgress(710001, 2, 9);
    EXPECT_TRUE(job.stopDownload());

    ASSERT_TRUE(job.startDownloadStreamByTime(start, end, m_folder.path()));
    // The second start does not reset anything: 2 of 9 and the first file remain until new notices
    // arrive.
    EXPECT_EQ(job.getDownLoadProgress(), 2);
    EXPECT_EQ(job.getDownLoadTotal(), 9);
    EXPECT_EQ(job.getFilePathList(), std::vector<std::string> {"/tmp/first.mp4"});
    // The first download's notices no longer reach the job.
    callbacks.downMediaProgress(710001, 9, 9);
    EXPECT_EQ(job.getDownLoadProgress(), 2);
    // The file and the first download's one progress; nothing since.
    EXPECT_EQ(m_journal->entries().size(), 2u);
}
