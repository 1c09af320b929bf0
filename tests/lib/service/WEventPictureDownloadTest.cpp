/*
 * Drives event picture downloads through simcloud and checks what the receiver hears, then gives
 * picture files and raw bytes straight to the reader. The download tests share a fixture that logs
 * in, resets simcloud and picks a device; a picture object writes its answers as text into a
 * journal, and tests wait on the journal where an answer comes later than the request. Simcloud's
 * fail, drop, delay and early-answer switches act on a coming request, so they are set before it
 * is sent. The file and container tests need no session and free the returned buffers themselves.
 */
#include "SdkSession.h"
#include "WEventPictureDownloadParser.h"
#include "WEventPictureDownloadPrivate.h"
#include "WVideoDownloadTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <locale>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Event pictures on simcloud, and the reading of picture files.

using downloadtest::Journal;
using downloadtest::TempFolder;

namespace {

// Keeps the pictures' first bytes and sizes, as a receiver copies them.
class JournalPicture final : public WEventPictureDownload
{
public:
    explicit JournalPicture(std::shared_ptr<Journal> journal) : m_journal(std::move(journal)) {}
    void onRequestFailed() override { m_journal->add("failed"); }
    // One line holds the id, the number of pictures and a word for each, such as "finished k 2
    // jpeg jpeg", so a single comparison covers count, order and kind.
    void onRequestFinished(const std::string& pictureId, std::vector<win::ImageDataInfo> pictures) override
    {
        std::string entry = "finished " + pictureId + " " + std::to_string(pictures.size());
        for (const auto& picture : pictures) {
            // The size is tested first, so the two bytes are read only if they exist. Without the
            // casts, a signed char holding 0xFF would compare as -1 and never match.
            const bool jpeg = picture.size > 2 && static_cast<unsigned char>(picture.data[0]) == 0xFF
                              && static_cast<unsigned char>(picture.data[1]) == 0xD8;
            entry += jpeg ? " jpeg" : " other";
        }
        m_journal->add(entry);
    }

private:
    // Shared with the test, which still reads the entries after the picture object is destroyed.
    std::shared_ptr<Journal> m_journal;
};

class EventPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SdkSession::instance().loginDemo());
        simcloud_reset();
        // Face events need a device with the faceAi flag. An empty id means there is none, and the
        // fatal check then keeps the test body from running.
        m_device = demoDeviceId([](const Json::Value& device) { return device["faceAi"].asBool(); });
        ASSERT_FALSE(m_device.empty());
    }

    // Takes the first fitting event of the recorded day: for a face, type 100002 with a face id,
    // otherwise an event with exactly one picture. The output is written only when true is
    // returned.
    bool findEvent(bool face, SimcloudMediaEvent& found)
    {
        for (const auto& event : simcloud_media_cloud_events(m_device, downloadtest::recordedDay(m_device)))
            if (face ? event.type == 100002 && !event.faceId.empty() : event.pictures == 1) {
                found = event;
                return true;
            }
        return false;
    }

    // The request id is the first recorded argument, kept as text. The newest request counts, so
    // call this right after the request in question; 0 means none was recorded.
    static unsigned lastRequestId(const char* function)
    {
        const auto requests = simcloud_requests(function);
        return requests.empty() ? 0u : static_cast<unsigned>(std::stoul(requests.back().args[0]));
    }

    std::string m_device;
    std::shared_ptr<Journal> m_journal = std::make_shared<Journal>();
};

} // namespace

TEST_F(EventPicture, AFaceEventGivesTheJpegsOfItsContainer)
{
    SimcloudMediaEvent event;
    ASSERT_TRUE(findEvent(true, event));
    JournalPicture picture(m_journal);
    picture.downAlarmPicture(m_device, event.faceId, event.time, true);
    EXPECT_TRUE(picture.isDowning());
    ASSERT_TRUE(m_journal->waitFor([](const std::vector<std::string>& entries) { return !entries.empty(); }));
    EXPECT_EQ(m_journal->entries(), std::vector<std::string> {"finished " + event.faceId + " 2 jpeg jpeg"});
    EXPECT_FALSE(picture.isDowning());
    const auto requests = simcloud_requests("ZJ_DownOneCloudFaceFile");
    ASSERT_EQ(requests.size(), 1u);
    // The request id is chosen at run time, so the expected list borrows it from the request
    // itself; the comparison checks the three arguments after it.
    EXPECT_EQ(requests[0].args, (std::vector<std::string> {requests[0].args[0], m_device, event.faceId, event.time}));
}

TEST_F(EventPicture, ASnapshotGivesOneJpegUnderTheCallersKey)
{
    SimcloudMediaEvent event;
    ASSERT_TRUE(findEvent(false, event));
    JournalPicture picture(m_journal);
    picture.downAlarmPicture(m_device, "my-key", event.time, false);
    ASSERT_TRUE(m_journal->waitFor([](const std::vector<std::string>& entries) { return !entries.empty(); }));
    EXPECT_EQ(m_journal->entries(), std::vector<std::string> {"finished my-key 1 jpeg"});
    const auto requests = simcloud_requests("ZJ_DownOneCloudJpgFile");
    ASSERT_EQ(requests.size(), 1u);
    // The caller's key is not sent: its place is empty in the request, and "my-key" comes back
    // only in the answer.
    EXPECT_EQ(requests[0].args, (std::vector<std::string> {requests[0].args[0], m_device, "", event.time}));
}

TEST_F(EventPicture, FailuresReachTheOwner)
{
    JournalPicture picture(m_journal);
    // Refused: said at once, on this thread, and nothing stays registered.
    simcloud_fail_next("ZJ_DownOneCloudJpgFile", -2);
    picture.downAlarmPicture(m_device, "k", "2001-01-01 00:00:00", false);
    EXPECT_EQ(m_journal->entries(), std::vector<std::string> {"failed"});
    EXPECT_FALSE(picture.isDowning());
    // A late failing notice under the refused request's id must find no one to tell, so the
    // journal stays at one entry.
    simcloud_callbacks().downFile(lastRequestId("ZJ_DownOneCloudJpgFile"), nullptr, -1);
    EXPECT_EQ(m_journal->entries().size(), 1u);

    // Accepted, but no event at that time.
    picture.downAlarmPicture(m_device, "k", "2001-01-01 00:00:00", false);
    // This failure comes as an answer and not from the call itself, so it has to be waited for.
    ASSERT_TRUE(m_journal->waitFor([](const std::vector<std::string>& entries) { return entries.size() == 2; }));
    EXPECT_EQ(m_journal->entries().back(), "failed");
    EXPECT_FALSE(picture.isDowning());
}

// Answered before the request's call returns, for either kind of picture:
// the answer is heard once, and the request is not left held.
TEST_F(EventPicture, AnAnswerBeforeTheCallReturnsEndsTheRequest)
{
    for (const bool face : {true, false}) {
        SimcloudMediaEvent event;
        ASSERT_TRUE(findEvent(face, event));
        // A fresh journal for each round keeps the expected count at 1 for both kinds.
        auto journal = std::make_shared<Journal>();
        JournalPicture picture(journal);
        simcloud_answer_before_return_next(face ? "ZJ_DownOneCloudFaceFile" : "ZJ_DownOneCloudJpgFile");
        picture.downAlarmPicture(m_device, face ? event.faceId : "key", event.time, face);
        // No waiting here: the answer has already come inside the call above.
        EXPECT_EQ(journal->entries().size(), 1u) << face;
        EXPECT_FALSE(picture.isDowning()) << face;
        EXPECT_FALSE(picture.cancelDown()) << face;
    }
}

TEST_F(EventPicture, CancelWithdrawsThePendingRequest)
{
    JournalPicture picture(m_journal);
    EXPECT_FALSE(picture.cancelDown());
    EXPECT_TRUE(simcloud_requests("ZJ_CancleDownCloudJpgFile").empty());

    SimcloudMediaEvent event;
    ASSERT_TRUE(findEvent(true, event));
    // The 200 ms delay holds the answer back long enough for the cancel to come first.
    simcloud_delay_next("ZJ_DownOneCloudFaceFile", 200);
    picture.downAlarmPicture(m_device, event.faceId, event.time, true);
    EXPECT_TRUE(picture.cancelDown());
    EXPECT_FALSE(picture.isDowning());
    EXPECT_EQ(simcloud_requests("ZJ_CancleDownCloudJpgFile").size(), 1u);
    // The journal is read only after the job has ended; an empty journal before that would merely
    // show that the answer was not due yet.
    EXPECT_TRUE(waitUntil([] { return simcloud_media_running_jobs() == 0; }));
    EXPECT_TRUE(m_journal->entries().empty());
}

TEST_F(EventPicture, ANoticeEndsOnlyItsOwnRequest)
{
    TempFolder folder;
    const std::string file = folder.path() + "/one.jpg";
    // The length 13 is four marker bytes and nine of text. The temporary stream closes at the end
    // of the statement, so the file is complete before it is read.
    std::ofstream(file, std::ios::binary) << std::string("\xFF\xD8\xFF\xE0 not much", 13);

    // Both requests stay unanswered, which lets the test send the notices itself, one id at a
    // time.
    simcloud_drop_next("ZJ_DownOneCloudJpgFile", 2);
    JournalPicture picture(m_journal);
    picture.downAlarmPicture(m_device, "first", "2001-01-01 00:00:00", false);
    const unsigned first = lastRequestId("ZJ_DownOneCloudJpgFile");
    picture.downAlarmPicture(m_device, "second", "2001-01-01 00:00:00", false);
    const unsigned second = lastRequestId("ZJ_DownOneCloudJpgFile");

    const auto callbacks = simcloud_callbacks();
    // The notice carries the path of a file, not the picture's bytes; the casts only fit the
    // callback's parameter type.
    callbacks.downFile(first, reinterpret_cast<unsigned char*>(const_cast<char*>(file.c_str())), 0);
    EXPECT_EQ(m_journal->entries(), std::vector<std::string> {"finished first 1 jpeg"});
    // The newer request is still pending, and still answered.
    EXPECT_TRUE(picture.isDowning());
    callbacks.downFile(second, reinterpret_cast<unsigned char*>(const_cast<char*>(file.c_str())), 0);
    EXPECT_EQ(m_journal->entries().back(), "finished second 1 jpeg");
    EXPECT_FALSE(picture.isDowning());
    // Each was answered once.
    callbacks.downFile(first, nullptr, -1);
    EXPECT_EQ(m_journal->entries().size(), 2u);
}

TEST_F(EventPicture, DestroyingAPendingJobKeepsLaterNoticesAway)
{
    SimcloudMediaEvent event;
    ASSERT_TRUE(findEvent(false, event));
    auto picture = std::make_unique<JournalPicture>(m_journal);
    picture->downAlarmPicture(m_device, "gone", event.time, false);
    picture.reset();
    // As with the cancel, the job must be over before an empty journal proves anything.
    EXPECT_TRUE(waitUntil([] { return simcloud_media_running_jobs() == 0; }));
    EXPECT_TRUE(m_journal->entries().empty());
}

TEST(EventPictureFile, APathInAnotherScriptOpensWithoutTouchingTheLocale)
{
    TempFolder folder;
    const std::string file = folder.path() + "/\xE5\x9B\xBE\xE7\x89\x87.pic";
    // The explicit length is needed because the literal starts with a zero byte, which would
    // otherwise end the string at once. The last two bytes are the picture, and the 2 before them
    // is its length.
    const std::string container("\x00\x01\x00\x01\x00\x00\x00\x02\xAB\xCD", 10);
    std::ofstream(file, std::ios::binary) << container;
    const std::string before = std::locale().name();
    auto pictures = WEventPictureDownloadPrivate::loadPictureData(file);
    EXPECT_EQ(std::locale().name(), before);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(std::string(pictures[0].data, pictures[0].size), "\xAB\xCD");
    // The buffers belong to the caller and are released with free, not delete.
    for (auto& picture : pictures)
        std::free(picture.data);
    EXPECT_TRUE(WEventPictureDownloadPrivate::loadPictureData(folder.path() + "/missing.pic").empty());
}

namespace {

struct ContainerCase
{
    const char* name;
    std::string bytes;
    std::vector<int> sizes;
};

// Must stay in the namespace of the type, where googletest finds it by argument lookup.
void PrintTo(const ContainerCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes ints because 0xFF in a list of signed chars would be a narrowing error. Zero bytes are
// kept.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

class PictureContainer : public ::testing::TestWithParam<ContainerCase>
{
};

} // namespace

TEST_P(PictureContainer, KeepsThePicturesThatLieWhollyInTheFile)
{
    const ContainerCase& c = GetParam();
    // A copy on the heap of exactly its size, so that a read past it shows.
    std::vector<char> data(c.bytes.begin(), c.bytes.end());
    auto pictures = WEventPictureDownloadPrivate::parsePic(data.empty() ? nullptr : data.data(),
                                                           static_cast<int>(data.size()));
    std::vector<int> sizes;
    for (auto& picture : pictures) {
        sizes.push_back(picture.size);
        std::free(picture.data);
    }
    EXPECT_EQ(sizes, c.sizes);
}

// The cases fit this layout, high byte first: two bytes for the entry header's length in 4-byte
// units, two for the number of entries, then each header, opening with a 4-byte picture length,
// and its picture. In TwoEntries the header is 2 * 4 = 8 bytes, so the pictures lie at offsets 12
// to 14 and 23 to 27. SecondPictureCut has two of those last five bytes and keeps only the first
// picture. OnePicture has no such head and comes back whole.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureContainer,
    ::testing::Values(ContainerCase {"OnePicture", bytes({0xFF, 0xD8, 0xFF, 0xD9, 1}), {5}},
                      ContainerCase {
                          "TwoEntries",
                          bytes({0, 2, 0, 2, 0, 0, 0, 3, 9, 9, 9, 9, 1, 2, 3, 0, 0, 0, 5, 9, 9, 9, 9, 1, 2, 3, 4, 5}),
                          {3, 5}},
                      ContainerCase {"NoEntries", bytes({0, 2, 0, 0}), {}},
                      ContainerCase {"SecondPictureCut",
                                     bytes({0, 2, 0, 2, 0, 0, 0, 3, 9, 9, 9, 9, 1, 2, 3, 0, 0, 0, 5, 9, 9, 9, 9, 1, 2}),
                                     {3}},
                      ContainerCase {"SecondHeaderCut", bytes({0, 1, 0, 2, 0, 0, 0, 1, 7, 0, 0}), {1}},
                      ContainerCase {"CountPastTheEntries", bytes({0, 1, 0xFF, 0xFF, 0, 0, 0, 1, 7}), {1}},
                      ContainerCase {"HugeLength", bytes({0, 1, 0, 1, 0xFF, 0xFF, 0xFF, 0xF0, 1, 2}), {}},
                      ContainerCase {"NegativeHeader", bytes({0, 0xFE, 0, 1, 0, 0, 0, 1, 7}), {}},
                      ContainerCase {"ZeroHeader", bytes({0, 0, 0, 1, 0, 0, 0, 1, 7}), {}},
                      ContainerCase {"HugeHeader", bytes({0, 0x7F, 0, 1, 0, 0, 0, 1, 7}), {}},
                      ContainerCase {"ShorterThanItsHead", bytes({0, 1, 0}), {}},
                      ContainerCase {"Empty", std::string(), {}}),
    [](const ::testing::TestParamInfo<ContainerCase>& info) { return info.param.name; });
