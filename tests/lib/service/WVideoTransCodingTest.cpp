/*
 * Runs card-file conversions through a WVideoTransCoding subclass whose hooks write what they hear
 * into a journal, then compares that journal, the job's flags and the output folder with what each
 * scenario must leave. Inputs are cut from a demo device's recordings, or are made-up paths when
 * simcloud is told to refuse or drop the request. Notices come from simcloud's own conversion, or
 * are fired by hand through simcloud_callbacks() with the id read back from the last request.
 * Faults and early answers are armed before the start call, because they act on the next request.
 */
#include "SdkSession.h"
#include "WVideoDownloadTestSupport.h"
#include "WVideoTransCoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// MP4 conversion of storage-card files on simcloud.

using downloadtest::Journal;
using downloadtest::TempFolder;

namespace {

// Each hook becomes one line of text, so the order of the journal entries is the order in which
// the hooks ran.
class JournalTransCoding : public WVideoTransCoding
{
public:
    explicit JournalTransCoding(std::shared_ptr<Journal> journal) : m_journal(std::move(journal)) {}
    void onProgressChange() override
    {
        // The counts are read through the getters inside the hook, so the base class must store
        // them before it calls: a notice of 2 and 5 has to read "progress 2/5".
        m_journal->add("progress " + std::to_string(getTransProgress()) + "/" + std::to_string(getTransTotal()));
    }
    void onFileFinish(std::string path) override { m_journal->add("file " + path); }
    void onFinished() override { m_journal->add("finish"); }
    void onTransFailed() override { m_journal->add("failed"); }

private:
    // Shared with the fixture, so the entries can still be read after the job is destroyed.
    std::shared_ptr<Journal> m_journal;
};

class TransCoding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can rely
        // on the device and both folders.
        ASSERT_TRUE(SdkSession::instance().loginDemo());
        simcloud_reset();
        m_device = demoDeviceId(
            [](const Json::Value& device) { return device.isMember("storageCard") && !device.isMember("status"); });
        ASSERT_FALSE(m_device.empty());
        ASSERT_FALSE(m_inputs.path().empty());
        ASSERT_FALSE(m_outputs.path().empty());
    }

    // A storage-card file of `seconds` of a recorded day.
    std::string cardFile(const std::string& name, long long seconds)
    {
        // Walks the day's recorded spans and writes the file from the first one that is long
        // enough and can be written.
        const std::string day = downloadtest::recordedDay(m_device);
        for (const auto& span : simcloud_media_record_spans(m_device, false, day)) {
            // Rounds the start up to a whole second: 12345 becomes 13000, while 12000 stays.
            // Rounding down would begin before the recording does.
            const long long from = (span.startMs + 999) / 1000 * 1000;
            // Measured from the rounded start. A span from 12345 to 72500 lasts 60155 ms, but only
            // 59500 remain after 13000, so a request for 60 seconds moves on to the next span.
            if (span.endMs - from >= seconds * 1000) {
                const std::string path = m_inputs.path() + "/" + name;
                if (simcloud_media_write_card_file(m_device, 0, downloadtest::timeText(from),
                                                   downloadtest::timeText(from + seconds * 1000), path))
                    return path;
            }
        }
        // Empty when no span was long enough or no write succeeded.
        return std::string();
    }

    // The request id of the last conversion request.
    static unsigned lastRequestId()
    {
        // The first recorded argument is the id as decimal text. 0 stands for no request at all.
        const auto requests = simcloud_requests("ZJ_FormatTfcardMediaListToMp4");
        return requests.empty() ? 0u : static_cast<unsigned>(std::stoul(requests.back().args[0]));
    }

    std::string m_device;
    // Inputs and outputs have separate folders, so a listing of the outputs shows just what
    // conversions left there.
    TempFolder m_inputs;
    TempFolder m_outputs;
    std::shared_ptr<Journal> m_journal = std::make_shared<Journal>();
};

} // namespace

TEST_F(TransCoding, ACardFileBecomesAnMp4AndTheOwnerHearsTheFinish)
{
    const std::string input = cardFile("card-0001.sctf", 60);
    ASSERT_FALSE(input.empty());
    JournalTransCoding job(m_journal);
    // The output takes its name from the input: card-0001.sctf gives card-0001.mp4 in the given
    // folder.
    ASSERT_TRUE(job.videoTransCodingToMap4({input}, m_outputs.path()));
    EXPECT_TRUE(job.isTransCoding());
    // A second start is refused while the job still holds its first conversion.
    EXPECT_FALSE(job.videoTransCodingToMap4({input}, m_outputs.path()));
    ASSERT_TRUE(m_journal->waitForEntry("finish"));

    const std::string output = m_outputs.path() + "/card-0001.mp4";
    const auto entries = m_journal->entries();
    // Only the last three entries are fixed; the number of progress notices before them is left
    // open.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[entries.size() - 3], "progress 120/120");
    EXPECT_EQ(entries[entries.size() - 2], "file " + output);
    EXPECT_EQ(entries.back(), "finish");
    // Accepts 59000 to 61000 ms.
    EXPECT_NEAR(downloadtest::mp4DurationMs(output), 60000, 1000);
    EXPECT_EQ(m_outputs.names(), std::vector<std::string> {"card-0001.mp4"});
    EXPECT_EQ(job.getFilePathList(), std::vector<std::string> {output});
    EXPECT_TRUE(job.isTransFinished());
    EXPECT_FALSE(job.isTransFailed());

    // Finished jobs are released without asking the SDK.
    EXPECT_TRUE(job.isTransCoding());
    // A finish leaves isTransCoding true until this call, whereas a failure clears it without one,
    // as the corrupt inputs below show.
    job.stopTrans();
    EXPECT_FALSE(job.isTransCoding());
    EXPECT_TRUE(simcloud_requests("ZJ_StopFormat").empty());
}

namespace {

struct CorruptCase
{
    // Also the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Makes the input from a whole card file's bytes; empty: no file at all.
    std::function<std::string(const std::string& whole)> make;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os)
{
    *os << c.name;
}

// TransCoding already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TransCodingCorrupt : public TransCoding, public ::testing::WithParamInterface<CorruptCase>
{
};

} // namespace

TEST_P(TransCodingCorrupt, FailsWithoutWritingAFile)
{
    const std::string whole = cardFile("whole.sctf", 5);
    ASSERT_FALSE(whole.empty());
    std::ifstream in(whole, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string input = m_inputs.path() + "/broken.sctf";
    const std::string content = GetParam().make(bytes);
    // "Empty" and "Missing" both make an empty string, so the name decides: the first writes a
    // file of zero bytes, the second leaves the path without a file. The temporary stream closes
    // at the end of the statement, so the bytes are on disk before the conversion starts.
    if (GetParam().name != std::string("Missing"))
        std::ofstream(input, std::ios::binary) << content;

    JournalTransCoding job(m_journal);
    // Even a missing input is accepted here; the failure arrives later as a notice.
    ASSERT_TRUE(job.videoTransCodingToMap4({input}, m_outputs.path()));
    ASSERT_TRUE(m_journal->waitForEntry("failed"));
    EXPECT_EQ(m_journal->entries(), std::vector<std::string> {"failed"});
    EXPECT_TRUE(job.isTransFailed());
    EXPECT_FALSE(job.isTransCoding());
    EXPECT_TRUE(m_outputs.names().empty());

    // A failed job takes a new start; the flag stays.
    const std::string good = cardFile("good.sctf", 2);
    ASSERT_TRUE(job.videoTransCodingToMap4({good}, m_outputs.path()));
    ASSERT_TRUE(m_journal->waitForEntry("finish"));
    // So isTransFailed does not describe the latest conversion, which has just succeeded.
    EXPECT_TRUE(job.isTransFailed());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TransCodingCorrupt,
    ::testing::Values(CorruptCase {"Garbage", [](const std::string&) { return std::string(4096, '\x5a'); }},
                      CorruptCase {"Empty", [](const std::string&) { return std::string(); }},
                      CorruptCase {"CutInAFrame",
                                   [](const std::string& whole) { return whole.substr(0, whole.size() - 7); }},
                      CorruptCase {"HeaderOnly", [](const std::string& whole) { return whole.substr(0, 32); }},
                      CorruptCase {"Missing", [](const std::string&) { return std::string(); }}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

TEST_F(TransCoding, ARefusedStartRegistersNothing)
{
    // The next request returns -2 and nothing is converted, so the input path need not exist.
    simcloud_fail_next("ZJ_FormatTfcardMediaListToMp4", -2);
    JournalTransCoding job(m_journal);
    EXPECT_FALSE(job.videoTransCodingToMap4({"/nowhere.sctf"}, m_outputs.path()));
    EXPECT_FALSE(job.isTransCoding());
    const unsigned id = lastRequestId();
    // A refused request is still recorded with its id, which lets the test fire a notice for it.
    ASSERT_NE(id, 0u);
    simcloud_callbacks().downMediaProgress(id, 1, 1);
    EXPECT_TRUE(m_journal->entries().empty());
    // Nothing held: the stop asks nothing.
    job.stopTrans();
    EXPECT_TRUE(simcloud_requests("ZJ_StopFormat").empty());
}

namespace {

// Notices fired at a conversion by hand, and what its owner then hears.
struct NoticeCase
{
    const char* name;
    // Calls the callbacks directly. The journal is compared straight afterwards without waiting,
    // so a notice must be handled within the call.
    std::function<void(const SimcloudCallbacks&, unsigned id)> fire;
    // The whole expected journal, in order; one entry too many fails the case.
    std::vector<std::string> heard;
    bool failed;
    bool finished;
};

void PrintTo(const NoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class TransCodingNotices : public TransCoding, public ::testing::WithParamInterface<NoticeCase>
{
};

// The file callback takes a mutable pointer, but these are string literals: the receiver may only
// read them.
unsigned char* path(const char* text)
{
    return reinterpret_cast<unsigned char*>(const_cast<char*>(text));
}

} // namespace

// The file notice ends a conversion: code 0 with its file, -1 as a failure;
// other codes are ignored, and progress alone (even a final one) ends nothing.
TEST_P(TransCodingNotices, EndOnTheFileNotice)
{
    // The dropped request still counts as started but gets no answer, so the notices fired by hand
    // are the only ones the job hears.
    simcloud_drop_next("ZJ_FormatTfcardMediaListToMp4");
    JournalTransCoding job(m_journal);
    ASSERT_TRUE(job.videoTransCodingToMap4({"/in.sctf"}, m_outputs.path()));
    GetParam().fire(simcloud_callbacks(), lastRequestId());
    EXPECT_EQ(m_journal->entries(), GetParam().heard);
    EXPECT_EQ(job.isTransFailed(), GetParam().failed);
    EXPECT_EQ(job.isTransFinished(), GetParam().finished);
}

INSTANTIATE_TEST_SUITE_P(Fired, TransCodingNotices,
                         ::testing::Values(NoticeCase {"FinalProgressThenFile",
                                                       [](const SimcloudCallbacks& cb, unsigned id) {
                                                           cb.downMediaProgress(id, 0, 0);
                                                           cb.downFile(id, nullptr, -2);
                                                           cb.downMediaProgress(id, 5, 5);
                                                           cb.downFile(id, path("/out/a.mp4"), 0);
                                                           // The conversion ended with the line before, so this
                                                           // file, the 6/6 and the late -1 add no entries and
                                                           // leave the failed flag false.
                                                           cb.downFile(id, path("/out/b.mp4"), 0);
                                                           cb.downMediaProgress(id, 6, 6);
                                                           cb.downFile(id, nullptr, -1);
                                                       },
                                                       {"progress 0/0", "progress 5/5", "file /out/a.mp4", "finish"},
                                                       false,
                                                       true},
                                           NoticeCase {"FileWithoutFinalProgress",
                                                       [](const SimcloudCallbacks& cb, unsigned id) {
                                                           // isTransFinished follows the progress heard, not
                                                           // the finish: it stays false at 2 of 5, because the
                                                           // 5/5 comes after the end and is ignored.
                                                           cb.downMediaProgress(id, 2, 5);
                                                           cb.downFile(id, path("/out/a.mp4"), 0);
                                                           cb.downMediaProgress(id, 5, 5);
                                                       },
                                                       {"progress 2/5", "file /out/a.mp4", "finish"},
                                                       false,
                                                       false},
                                           NoticeCase {"FinalProgressOnly",
                                                       [](const SimcloudCallbacks& cb, unsigned id) {
                                                           // The opposite case: 5 of 5 makes isTransFinished
                                                           // true although no "finish" is heard.
                                                           cb.downMediaProgress(id, 5, 5);
                                                           cb.downMediaProgress(id, 5, 5);
                                                       },
                                                       {"progress 5/5", "progress 5/5"},
                                                       false,
                                                       true},
                                           NoticeCase {"Failure",
                                                       [](const SimcloudCallbacks& cb, unsigned id) {
                                                           cb.downMediaProgress(id, 1, 5);
                                                           cb.downFile(id, nullptr, -1);
                                                           cb.downFile(id, path("/out/a.mp4"), 0);
                                                       },
                                                       {"progress 1/5", "failed"},
                                                       true,
                                                       false}),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

// Armed to answer before its request returns, simcloud converts the whole
// file before the start call is back: the registration must already wait.
TEST_F(TransCoding, AnAnswerBeforeTheStartReturnsFinishesTheJob)
{
    const std::string input = cardFile("early.sctf", 5);
    ASSERT_FALSE(input.empty());
    simcloud_answer_before_return_next("ZJ_FormatTfcardMediaListToMp4");
    JournalTransCoding job(m_journal);
    ASSERT_TRUE(job.videoTransCodingToMap4({input}, m_outputs.path()));
    // Read without waiting, since all notices came in during the start call.
    const auto entries = m_journal->entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back(), "finish");
    EXPECT_TRUE(job.isTransFinished());
    EXPECT_EQ(job.getFilePathList(), std::vector<std::string> {m_outputs.path() + "/early.mp4"});
    job.stopTrans();
    EXPECT_FALSE(job.isTransCoding());
    EXPECT_TRUE(simcloud_requests("ZJ_StopFormat").empty());
}

TEST_F(TransCoding, StoppingOrDestroyingARunningJobStopsTheConversion)
{
    simcloud_drop_next("ZJ_FormatTfcardMediaListToMp4");
    JournalTransCoding stopped(m_journal);
    ASSERT_TRUE(stopped.videoTransCodingToMap4({"/in.sctf"}, m_outputs.path()));
    // Kept so that a notice for the stopped conversion can be fired after the job has let go of
    // it.
    const unsigned id = lastRequestId();
    stopped.stopTrans();
    EXPECT_FALSE(stopped.isTransCoding());
    simcloud_callbacks().downMediaProgress(id, 1, 1);
    EXPECT_TRUE(m_journal->entries().empty());

    // Destroyed while simcloud is converting.
    const std::string input = cardFile("long.sctf", 600);
    ASSERT_FALSE(input.empty());
    auto destroyed = std::make_unique<JournalTransCoding>(m_journal);
    ASSERT_TRUE(destroyed->videoTransCodingToMap4({input}, m_outputs.path()));
    destroyed.reset();
    // One stop request from stopTrans and one from the destructor.
    EXPECT_EQ(simcloud_requests("ZJ_StopFormat").size(), 2u);
    // Stopping does not wait for the conversion to end, so the folder is checked only once no job
    // is running.
    EXPECT_TRUE(waitUntil([] { return simcloud_media_running_jobs() == 0; }));
    EXPECT_TRUE(m_outputs.names().empty());
}
