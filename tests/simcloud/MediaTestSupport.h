// Helpers of the media tests: answer sinks for the media callbacks, a
// decoder over the itrd_* calls and a frame puller.
#ifndef SIMCLOUD_TESTS_MEDIATESTSUPPORT_H
#define SIMCLOUD_TESTS_MEDIATESTSUPPORT_H

#include "ScriptedDays.h"
#include "client_sdk.h"
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mediatest {

constexpr int kBoundMs = 10000;

struct SliceInfo
{
    std::string start;
    unsigned int seconds = 0;
};

// One recognition result of a listed event.
struct ResultInfo
{
    int index = 0;
    double box[4] = {0, 0, 0, 0};
    std::string faceId;
    std::string name;
    std::vector<double> scores; // of its identifications, in list order
    int labelCount = 0;
    std::vector<std::string> english; // the English label of each identification
};

struct EventInfo
{
    std::vector<ResultInfo> results;
    int type = 0;
    std::string id;
    std::string time;
    int reconCount = 0;
    double boxX = 0, boxY = 0, boxW = 0, boxH = 0;
    std::string personName;
    int identificationCount = 0;
    int labelCount = 0;
};

// One answer of a list request, converted during the callback.
struct Answer
{
    int code = 0;
    std::vector<std::string> texts;
    std::vector<SliceInfo> slices;
    std::vector<EventInfo> events;
    std::vector<unsigned char> bytes;
};

// Collects answers by request id, and play-status pushes, from SDK threads.
class Sink
{
public:
    static Sink& instance()
    {
        static Sink* const sink = new Sink;
        return *sink;
    }

    void put(unsigned int id, Answer answer)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[id] = std::move(answer);
        changed_.notify_all();
    }

    bool wait(unsigned int id, Answer& answer, int timeoutMs = kBoundMs)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return answers_.count(id) != 0; })) {
            return false;
        }
        answer = answers_[id];
        answers_.erase(id);
        return true;
    }

    struct PlayStatus
    {
        unsigned int stream;
        int type;
        int status;
    };

    void putStatus(PlayStatus status)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        statuses_.push_back(status);
        changed_.notify_all();
    }

    bool waitStatus(unsigned int stream, PlayStatus& found, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            for (const PlayStatus& status : statuses_) {
                if (status.stream == stream) {
                    found = status;
                    return true;
                }
            }
            return false;
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<unsigned int, Answer> answers_;
    std::vector<PlayStatus> statuses_;
};

inline std::vector<std::string> textsOf(stru_COS_LIST* list)
{
    std::vector<std::string> texts;
    stru_COS_LIST_ITERATOR it {};
    for (void* e = Cos_ListLoopHead(list, &it); e != nullptr; e = Cos_ListLoopNext(list, &it)) {
        texts.push_back(static_cast<const char*>(e));
    }
    return texts;
}

inline int onCalendar(unsigned int id, stru_COS_LIST* list, int result)
{
    Answer answer;
    answer.code = result;
    answer.texts = textsOf(list);
    Sink::instance().put(id, answer);
    return 0;
}

inline int onSlices(unsigned int id, stru_COS_LIST* list, int result)
{
    Answer answer;
    answer.code = result;
    stru_COS_LIST_ITERATOR it {};
    for (void* e = Cos_ListLoopHead(list, &it); e != nullptr; e = Cos_ListLoopNext(list, &it)) {
        auto* node = static_cast<stru_ZJ_MEDIA_SLICE_NODE*>(e);
        answer.slices.push_back({node->acStartTime, node->uiDuration});
    }
    Sink::instance().put(id, answer);
    return 0;
}

inline int onEvents(unsigned int id, stru_COS_LIST* list, int result)
{
    Answer answer;
    answer.code = result;
    stru_COS_LIST_ITERATOR it {};
    for (void* e = Cos_ListLoopHead(list, &it); e != nullptr; e = Cos_ListLoopNext(list, &it)) {
        // Read by offsets, as the library does.
        const auto* bytes = static_cast<const unsigned char*>(e);
        EventInfo info;
        std::memcpy(&info.type, bytes + 4, sizeof(int));
        info.id = reinterpret_cast<const char*>(bytes + 84);
        if (info.id.empty()) {
            info.id = reinterpret_cast<const char*>(bytes + 148);
        }
        info.time = reinterpret_cast<const char*>(bytes + 212);
        auto* recons = reinterpret_cast<const stru_COS_LIST*>(bytes + 552);
        stru_COS_LIST_ITERATOR rit {};
        for (void* r = Cos_ListLoopHead(recons, &rit); r != nullptr; r = Cos_ListLoopNext(recons, &rit)) {
            const auto* recon = static_cast<const unsigned char*>(r);
            ++info.reconCount;
            ResultInfo result;
            std::memcpy(&result.index, recon, sizeof(int));
            std::memcpy(result.box, recon + 8, sizeof(result.box));
            result.faceId = reinterpret_cast<const char*>(recon + 40);
            result.name = reinterpret_cast<const char*>(recon + 168);
            std::memcpy(&info.boxX, recon + 8, 8);
            std::memcpy(&info.boxY, recon + 16, 8);
            std::memcpy(&info.boxW, recon + 24, 8);
            std::memcpy(&info.boxH, recon + 32, 8);
            info.personName = reinterpret_cast<const char*>(recon + 168);
            auto* ids = reinterpret_cast<const stru_COS_LIST*>(recon + 296);
            stru_COS_LIST_ITERATOR iit {};
            for (void* i = Cos_ListLoopHead(ids, &iit); i != nullptr; i = Cos_ListLoopNext(ids, &iit)) {
                ++info.identificationCount;
                double score = 0;
                std::memcpy(&score, i, sizeof(score));
                result.scores.push_back(score);
                auto* labels = reinterpret_cast<const stru_COS_LIST*>(static_cast<const unsigned char*>(i) + 8);
                stru_COS_LIST_ITERATOR lit {};
                for (void* l = Cos_ListLoopHead(labels, &lit); l != nullptr; l = Cos_ListLoopNext(labels, &lit)) {
                    ++info.labelCount;
                    ++result.labelCount;
                    int language = 0;
                    std::memcpy(&language, l, sizeof(language));
                    if (language == 2) {
                        result.english.push_back(static_cast<const char*>(l) + 4);
                    }
                }
            }
            info.results.push_back(result);
        }
        answer.events.push_back(info);
    }
    Sink::instance().put(id, answer);
    return 0;
}

inline int onCommon(unsigned int id, int result)
{
    Answer answer;
    answer.code = result;
    Sink::instance().put(id, answer);
    return 0;
}

inline int onJpeg(unsigned int id, unsigned char* data, unsigned int length, int result)
{
    Answer answer;
    answer.code = result;
    if (data != nullptr) {
        answer.bytes.assign(data, data + length);
    }
    Sink::instance().put(id, answer);
    return 0;
}

inline int onFileList(unsigned int id, stru_COS_LIST* list, int result)
{
    Answer answer;
    answer.code = result;
    stru_COS_LIST_ITERATOR it {};
    for (void* e = Cos_ListLoopHead(list, &it); e != nullptr; e = Cos_ListLoopNext(list, &it)) {
        answer.texts.push_back(static_cast<const stru_ZJ_JPG_NODE*>(e)->acName);
    }
    Sink::instance().put(id, answer);
    return 0;
}

inline int onPlayStatus(unsigned int stream, enum_ZJ_VOD_TYPE type, int status)
{
    Sink::instance().putStatus({stream, static_cast<int>(type), status});
    return 0;
}

inline void installCallbacks()
{
    ZJ_SetEventCbFuncs(onCalendar, onEvents, nullptr, nullptr);
    ZJ_SetMediaAxisInfCbFuncs(onCalendar, onSlices, nullptr);
    ZJ_SetDeviceCommonRspFun(onCommon);
    ZJ_SetReqAliveJpgStatusCbFunc(onJpeg);
    ZJ_SetPlayMediaStatusCbFunc(onPlayStatus);
    ZJ_SetGetFileInfCbFuncs(nullptr, onFileList);
}

// A decoded picture's facts.
struct Picture
{
    int width = 0;
    int height = 0;
    long long strip = -1;
};

// Decodes coded units with the itrd_* decoder: kind 1 H.264, 3 HEVC.
class Decoder
{
public:
    explicit Decoder(int kind = 1) : decoder_(itrd_Ffmpeg_Video_DecoderAlloc(kind)) {}
    ~Decoder() { itrd_Ffmpeg_Video_DecoderFree(decoder_); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    bool valid() const { return decoder_ != nullptr; }

    // True with a picture.
    bool decode(const unsigned char* data, int length, Picture& picture)
    {
        unsigned char* planes[3] = {nullptr, nullptr, nullptr};
        int strides[3] = {0, 0, 0};
        int width = 0;
        int height = 0;
        int extra = 0;
        if (itrd_Ffmpeg_Video_DecodeFrame(decoder_, data, length, planes, strides, &width, &height, &extra) != 0
            || width == 0 || height == 0) {
            return false;
        }
        picture.width = width;
        picture.height = height;
        picture.strip = simcloud_media_read_strip(planes[0], width, height, strides[0]);
        return true;
    }

private:
    void* decoder_;
};

struct Frame
{
    std::vector<unsigned char> data;
    int type = 0;
    unsigned int timestamp = 0;
    std::chrono::steady_clock::time_point at;
    // When the call that brought it began: a stream makes its frames inside
    // the calls, so a stream's first frame was due then.
    std::chrono::steady_clock::time_point asked;
};

// One fetch: true with the frame in `frame` when one came.
inline bool fetchOne(uint64_t handle, int camera, Frame& frame)
{
    unsigned char* data = nullptr;
    int length = 0;
    unsigned int info = 0;
    frame.asked = std::chrono::steady_clock::now();
    if (ZJ_GetVideoFrameEx(handle, &data, &length, &frame.type, &frame.timestamp, &info, 1.0, camera) != 0
        || data == nullptr) {
        return false;
    }
    frame.data.assign(data, data + length);
    frame.at = std::chrono::steady_clock::now();
    return true;
}

// Polls like a player for `span`, or until `enough` frames came: fetch, and
// sleep 10 ms when nothing came.
inline std::vector<Frame> pull(uint64_t handle, int camera, std::chrono::milliseconds span,
                               size_t enough = std::numeric_limits<size_t>::max())
{
    std::vector<Frame> frames;
    const auto end = std::chrono::steady_clock::now() + span;
    while (frames.size() < enough && std::chrono::steady_clock::now() < end) {
        Frame frame;
        if (fetchOne(handle, camera, frame)) {
            frames.push_back(std::move(frame));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return frames;
}

// Fetches until a call finds no frame, adding what came to `frames`, the
// newest last. Gives the moment of that call: a stream makes every frame due
// by then inside it.
inline std::chrono::steady_clock::time_point drain(uint64_t handle, int camera, std::vector<Frame>& frames)
{
    Frame frame;
    while (fetchOne(handle, camera, frame)) {
        frames.push_back(frame);
    }
    return frame.asked;
}

// What a player polling at its pace got between two moments it found the
// stream empty. A stream makes a frame when it is due, inside the call that
// asks for one; so the frames in between are those due in between, give or
// take one, unless the calls stopped for longer than the stream queues.
struct PacedPoll
{
    std::vector<Frame> before; // taken up to the first moment
    std::vector<Frame> frames; // taken after it, up to the second
    double wallMs = 0;         // between the two moments
    double longestWaitMs = 0;  // the longest time between two calls in between
};

// Polls for `warmUp`, empties the stream, then polls for `span` and empties
// it again.
inline PacedPoll pollPaced(uint64_t handle, int camera, std::chrono::milliseconds warmUp,
                           std::chrono::milliseconds span)
{
    const auto ms = [](std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    PacedPoll poll;
    poll.before = pull(handle, camera, warmUp);
    const auto from = drain(handle, camera, poll.before);
    auto lastCall = from;
    while (std::chrono::steady_clock::now() < from + span) {
        Frame frame;
        const bool came = fetchOne(handle, camera, frame);
        poll.longestWaitMs = std::max(poll.longestWaitMs, ms(frame.asked - lastCall));
        lastCall = frame.asked;
        if (came) {
            poll.frames.push_back(std::move(frame));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    const auto to = drain(handle, camera, poll.frames);
    poll.longestWaitMs = std::max(poll.longestWaitMs, ms(to - lastCall));
    poll.wallMs = ms(to - from);
    return poll;
}

// The first frame within the bound, or false.
inline bool firstFrame(uint64_t handle, int camera, Frame& frame, int boundMs = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (std::chrono::steady_clock::now() < end) {
        unsigned char* data = nullptr;
        int length = 0;
        unsigned int info = 0;
        if (ZJ_GetVideoFrameEx(handle, &data, &length, &frame.type, &frame.timestamp, &info, 1.0, camera) == 0
            && data != nullptr) {
            frame.data.assign(data, data + length);
            frame.at = std::chrono::steady_clock::now();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Parses "yyyy-MM-dd HH:mm:ss" as local time.
inline long long parseLocal(const std::string& text)
{
    std::tm tm {};
    if (sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
               &tm.tm_sec)
        != 6) {
        return -1;
    }
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    return static_cast<long long>(mktime(&tm)) * 1000;
}

// Every instant that the local time "yyyy-MM-dd HH:mm:ss" names, earliest
// first: two in the hour that repeats when the clocks go back, none in the
// hour that they skip.
inline std::vector<long long> instantsOf(const std::string& text)
{
    std::vector<long long> instants;
    for (int dst : {1, 0}) {
        std::tm tm {};
        if (sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                   &tm.tm_sec)
            != 6) {
            return {};
        }
        tm.tm_year -= 1900;
        tm.tm_mon -= 1;
        tm.tm_isdst = dst;
        const long long ms = static_cast<long long>(mktime(&tm)) * 1000;
        const time_t back = static_cast<time_t>(ms / 1000);
        std::tm again {};
        localtime_r(&back, &again);
        char shown[32];
        strftime(shown, sizeof(shown), "%Y-%m-%d %H:%M:%S", &again);
        if (text == shown && std::find(instants.begin(), instants.end(), ms) == instants.end()) {
            instants.push_back(ms);
        }
    }
    std::sort(instants.begin(), instants.end());
    return instants;
}

inline std::string localText(long long epochMs)
{
    const time_t seconds = static_cast<time_t>(epochMs / 1000);
    std::tm tm {};
    localtime_r(&seconds, &tm);
    char text[32];
    strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// The slices of yesterday, scripted as the plain day (ScriptedDays.h) for
// `device`, as the slice list gives them.
inline std::vector<SliceInfo> newestSlices(const std::string& device, bool cloud)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    if (!scripted::scriptPlainDay(device, day)) {
        return {};
    }
    const unsigned int listId = static_cast<unsigned int>(ZJ_GetOneReqId());
    const int listed = cloud ? ZJ_GetCloudMediaSliceList(listId, device.c_str(), 0, day.c_str())
                             : ZJ_GetPeerRecordSliceList(listId, device.c_str(), 0, (day + " 00:00:00").c_str(), 200);
    Answer slices;
    if (listed != 0 || !Sink::instance().wait(listId, slices) || slices.code != 0) {
        return {};
    }
    return slices.slices;
}

// Opens live streams that the end of the test stops, with the media
// settings reset around each test.
class LiveStreamFixture : public ::testing::Test
{
protected:
    void SetUp() override { simcloud_media_reset(); }
    void TearDown() override
    {
        for (uint64_t handle : handles_) {
            ZJ_StopStream(handle);
        }
        simcloud_media_reset();
    }
    uint64_t live(const std::string& device, int codeStream, int withAudio = 1)
    {
        const uint64_t handle = ZJ_CreatLiveStream(device.c_str(), withAudio, 0, codeStream);
        if (handle != 0) {
            handles_.push_back(handle);
        }
        return handle;
    }
    std::vector<uint64_t> handles_;
};

} // namespace mediatest

#endif // SIMCLOUD_TESTS_MEDIATESTSUPPORT_H
