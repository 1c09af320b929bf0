// Recording downloads, MP4 conversion of storage-card files and event
// pictures. Each accepted request runs as a DownloadJob: a thread of its own
// that writes the files and delivers download progress and finished-file
// notices in the order the library needs (a download's every file before its
// last progress; a conversion's last progress before its last file), a few
// milliseconds after the request returned. A storage-card
// download also leaves, beside each MP4 file, the same stretch as the card
// file the device holds (".data"), which conversion takes; only the MP4
// files are notified. A download comes over the network: while the client is
// off it, nothing arrives (the job pauses, and goes on once the client is
// back). A conversion runs on the client's own machine, and the network
// touches none of its notices.

#include "client_sdk.h"

#include "ApiHelpers.h"
#include "CApiGuard.h"
#include "CallbackRegistry.h"
#include "CardFileWriter.h"
#include "DownloadJobs.h"
#include "DownloadLeftovers.h"
#include "DownloadMedia.h"
#include "Encoders.h"
#include "FreeName.h"
#include "MediaDevices.h"
#include "Mp4Recorder.h"
#include "Picture.h"
#include "PictureCache.h"
#include "Request.h"
#include "RequestIds.h"
#include "RequestLog.h"
#include "Settings.h"
#include "Timeline.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using simcloud::callbacks;
using simcloud::CodedFrame;
using simcloud::DownloadJob;
using simcloud::DownloadJobs;
using simcloud::guarded;
using simcloud::MediaDeviceProfile;
using simcloud::RecordSlice;
using simcloud::RecordSource;
using simcloud::Request;
using simcloud::RequestLog;
using simcloud::textOf;
using simcloud::Timeline;

namespace {

// The first notice comes this long after the request returned.
constexpr int kFirstNoticeMs = 10;
// Progress notices of a download at most every this many milliseconds of
// recording.
constexpr unsigned kProgressStepMs = 10000;
constexpr unsigned kProgressStepFrames = 20;
constexpr std::uint64_t kCardFileLimit = 512ull << 20;

// Adds the job and lets it begin its notices kFirstNoticeMs after the request
// returns (plus an injected delay). A request armed to answer before it
// returns runs the job to its end first, when its notices are keyed by the
// request id the caller already holds.
void startJob(const Request& request, const std::shared_ptr<DownloadJob>& job, bool keyedByRequestId)
{
    const bool early = keyedByRequestId && request.answersBeforeReturn();
    const int delay = early
                          ? 0
                          : kFirstNoticeMs
                                + (request.fault().kind == simcloud::Fault::Kind::Delay ? request.fault().delayMs : 0);
    DownloadJobs::instance().add(job);
    job->launch(delay);
    job->release();
    if (early) {
        job->waitFinished();
    }
}

// How often a notice held for a client off the network looks whether it is
// back.
constexpr int kHeldLookMs = 50;

// Whether the job's notices reach the client now. A download comes over the
// network: while the client is off it (or the SDK stopped) nothing of it
// arrives. A conversion runs on the client's own machine and needs no
// network: only a stopped SDK holds its notices.
bool reachable(const DownloadJob& job)
{
    const simcloud::Settings& settings = simcloud::Settings::instance();
    return job.kind() == DownloadJob::Kind::Conversion ? !settings.stopped() : settings.delivering();
}

// A step of progress: while the job's notices cannot reach the client it is
// lost, as the cloud's pushes are; a later step tells more.
void sendProgress(DownloadJob& job, unsigned done, unsigned total)
{
    if (!reachable(job)) {
        return;
    }
    job.notify([&] {
        const auto installed = simcloud::CallbackRegistry::instance().installed();
        if (installed.downMediaProgress != nullptr) {
            installed.downMediaProgress(job.key(), done, total);
        }
    });
}

// Runs `deliver` with the installed callbacks once the client can be reached:
// a notice that tells a file or the end of a job is never lost to an outage.
// While the client cannot be reached (reachable) the job waits, on its own
// thread, until it can, and then delivers; a stop of the job ends the wait
// and nothing comes (false). One under way as the client goes off is
// delivered.
template <typename Deliver>
bool deliverHeld(DownloadJob& job, Deliver deliver)
{
    while (!reachable(job)) {
        if (!job.pause(kHeldLookMs)) {
            return false;
        }
    }
    return job.notify([&] { deliver(simcloud::CallbackRegistry::instance().installed()); });
}

// Waits while the client is off the network: a download receives nothing
// then, and goes on where it was once the client is back. Adds the time
// waited to `waited`; false when the job was stopped meanwhile.
bool waitForNetwork(DownloadJob& job, std::chrono::steady_clock::duration& waited)
{
    const auto from = std::chrono::steady_clock::now();
    while (!reachable(job)) {
        if (!job.pause(kHeldLookMs)) {
            return false;
        }
    }
    waited += std::chrono::steady_clock::now() - from;
    return !job.stopping();
}

// The last step of progress: a download's or a conversion's end.
void sendLastProgress(DownloadJob& job, unsigned total)
{
    deliverHeld(job, [&](const SimcloudCallbacks& installed) {
        if (installed.downMediaProgress != nullptr) {
            installed.downMediaProgress(job.key(), total, total);
        }
    });
}

bool sendFile(DownloadJob& job, const std::string& path, int result)
{
    return deliverHeld(job, [&](const SimcloudCallbacks& installed) {
        if (installed.downFile != nullptr) {
            installed.downFile(
                job.key(), path.empty() ? nullptr : reinterpret_cast<unsigned char*>(const_cast<char*>(path.c_str())),
                result);
        }
    });
}

bool stillOnDisk(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0;
}

bool isFolder(const std::string& folder)
{
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

// "yyyyMMddHHmmss" of epoch milliseconds, local.
std::string compactTime(long long epochMs)
{
    std::string text = simcloud::localTimeText(epochMs);
    std::string compact;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            compact.push_back(c);
        }
    }
    return compact;
}

// Keeps a device id usable as part of a file name.
std::string fileSafe(const std::string& text)
{
    std::string safe;
    for (char c : text) {
        safe.push_back(c == '/' || c == '\0' ? '_' : c);
    }
    return safe;
}

// Writes coded frames as an MP4 file under a temporary name of its own (the
// recorder's part file, renamed to `temp` once complete). finish() completes
// it there; commit() also names it `path`, or the first free
// `<stem>_1.mp4`, `<stem>_2.mp4`, ... (placeUnderFreeName), told by
// committedPath(): a file already there is never replaced. Jobs that may
// write the same `path` at once give each their own `temp`.
class Mp4Output
{
public:
    Mp4Output(std::string path, std::string temp) : path_(std::move(path)), temp_(std::move(temp)) {}
    ~Mp4Output() { abandon(); }

    bool open(int width, int height, int fps)
    {
        recorder_ = simcloud::Mp4Recorder::create(temp_, width, height, fps);
        return recorder_ != nullptr;
    }
    void write(const CodedFrame& frame) { recorder_->write(frame.unit, frame.key, frame.epochMs); }
    // No write failed, and the file being written is still there.
    bool writing() const { return recorder_ && !recorder_->failed(); }
    bool finish()
    {
        const bool finished = recorder_ && recorder_->finish();
        recorder_.reset();
        if (!finished) {
            std::remove(temp_.c_str());
        }
        return finished;
    }
    bool commit()
    {
        if (!finish()) {
            return false;
        }
        const std::filesystem::path wanted(path_);
        const std::string stem = simcloud::placeUnderFreeName((wanted.parent_path() / wanted.stem()).string(),
                                                              {{temp_, wanted.extension().string()}});
        if (stem.empty()) {
            std::remove(temp_.c_str());
            return false;
        }
        committed_ = stem + wanted.extension().string();
        return true;
    }
    void abandon()
    {
        if (recorder_) {
            recorder_.reset();
            std::remove(temp_.c_str());
        }
    }
    const std::string& temp() const { return temp_; }
    const std::string& committedPath() const { return committed_; }

private:
    std::string path_;
    std::string temp_;
    std::string committed_;
    std::unique_ptr<simcloud::Mp4Recorder> recorder_;
};

struct DownloadPlan
{
    std::string deviceId;
    MediaDeviceProfile profile;
    int camera = 0;
    std::vector<RecordSlice> parts;
    std::string folder;
    bool cardFiles = false;
    bool silent = false;
};

// Holds a download back to the pace set by simcloud_media_set_download_pace:
// `doneMs` of recording may be written once doneMs / pace milliseconds have
// passed since `begun`. False when the job was stopped meanwhile.
bool keepPace(DownloadJob& job, std::chrono::steady_clock::time_point begun, long long doneMs)
{
    const double pace = simcloud::downloadPace();
    if (pace <= 0) {
        return !job.stopping();
    }
    const auto due = begun + std::chrono::milliseconds(static_cast<long long>(static_cast<double>(doneMs) / pace));
    for (auto now = std::chrono::steady_clock::now(); now < due; now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        if (!job.pause(static_cast<int>(std::min<long long>(left + 1, 50)))) {
            return false;
        }
    }
    return !job.stopping();
}

// Progress and total in milliseconds of recording.
void runDownload(DownloadJob& job, const DownloadPlan& plan)
{
    if (plan.silent) {
        return;
    }
    unsigned total = 0;
    for (const RecordSlice& part : plan.parts) {
        total += static_cast<unsigned>(part.endMs - part.startMs);
    }
    const auto begun = std::chrono::steady_clock::now();
    // The time spent off the network, which moves the pace on.
    std::chrono::steady_clock::duration waited {};
    unsigned done = 0;
    for (std::size_t index = 0; index < plan.parts.size(); ++index) {
        const RecordSlice& part = plan.parts[index];
        const std::string stem = plan.folder + "/" + fileSafe(plan.deviceId) + "_" + std::to_string(plan.camera) + "_"
                                 + compactTime(part.startMs);
        // Temporary names of this job: another job of the same start, of
        // this program or another, may be writing into the same folder.
        const std::string temp = plan.folder + "/" + simcloud::jobTempName(simcloud::kDownloadTemp, job.key(), index);
        Mp4Output output(stem + ".mp4", temp + ".mp4.tmp");
        simcloud::CardFileWriter card(stem + ".data", temp + ".data.tmp");
        bool ok = output.open(simcloud::kDownloadWidth, simcloud::kDownloadHeight, simcloud::kDownloadFps)
                  && (!plan.cardFiles
                      || card.open(simcloud::kDownloadWidth, simcloud::kDownloadHeight, simcloud::kDownloadFps,
                                   plan.camera));
        unsigned reported = done;
        const unsigned base = done;
        if (ok) {
            ok = simcloud::encodeRecording(
                plan.profile, plan.camera, part.startMs, part.endMs, [&](const CodedFrame& frame) {
                    const unsigned ms = base + static_cast<unsigned>(frame.epochMs - part.startMs);
                    if (!waitForNetwork(job, waited) || !keepPace(job, begun + waited, ms)) {
                        return false;
                    }
                    output.write(frame);
                    if (plan.cardFiles) {
                        card.write(frame);
                    }
                    // A failed write or a folder removed fails the stretch
                    // now, not when its last frame is due.
                    if (!output.writing() || (plan.cardFiles && (card.failed() || !stillOnDisk(card.partPath())))) {
                        return false;
                    }
                    // Never the last progress before the last file.
                    const unsigned shown = ms < total ? ms : total - 1;
                    if (shown >= reported + kProgressStepMs) {
                        reported = shown;
                        sendProgress(job, shown, total);
                    }
                    return true;
                });
        }
        if (job.stopping()) {
            return;
        }
        done = base + static_cast<unsigned>(part.endMs - part.startMs);
        // The stretch's last frame stands for up to one frame's time: the
        // stretch ends when its whole span is due.
        if (ok && (!waitForNetwork(job, waited) || !keepPace(job, begun + waited, done))) {
            return;
        }
        // Both files of a stretch or neither, under one free stem: the MP4
        // and the card file it was made with keep the same suffix, and a
        // stem taken by either file of an earlier download (or the user's
        // own) is passed over. The notice names the MP4 as written.
        std::string placed;
        if (ok && output.finish() && (!plan.cardFiles || card.finish())) {
            placed = simcloud::placeUnderFreeName(
                stem, {{plan.cardFiles ? card.partPath() : std::string(), ".data"}, {output.temp(), ".mp4"}});
        }
        if (!placed.empty()) {
            if (!sendFile(job, placed + ".mp4", 0)) {
                // Stopped before the client was told of the file (its
                // notice held by an outage): it was never handed over, and
                // nothing of it stays.
                std::remove((placed + ".mp4").c_str());
                if (plan.cardFiles) {
                    std::remove((placed + ".data").c_str());
                }
                return;
            }
        } else {
            output.abandon();
            card.abandon();
            std::remove(output.temp().c_str());
            std::remove(card.partPath().c_str());
            sendFile(job, std::string(), ZJ_MEDIA_ERR_STATE);
        }
        if (done < total) {
            sendProgress(job, done, total);
        }
    }
    sendLastProgress(job, total);
}

std::uint64_t startDownload(const char* function, const char* pcDeviceId, int iCamera, const char* pcStartTime,
                            const char* pcEndTime, const char* pcFolder, RecordSource source)
{
    const Request request(function,
                          {RequestLog::text(pcDeviceId), std::to_string(iCamera), RequestLog::text(pcStartTime),
                           RequestLog::text(pcEndTime), RequestLog::text(pcFolder)});
    if (request.refusal() != 0) {
        return 0;
    }
    DownloadPlan plan;
    long long fromMs = 0;
    long long toMs = 0;
    if (!simcloud::mediaDeviceProfile(textOf(pcDeviceId), plan.profile) || pcStartTime == nullptr
        || pcEndTime == nullptr || !Timeline::parseDayTime(pcStartTime, fromMs)
        || !Timeline::parseDayTime(pcEndTime, toMs) || toMs <= fromMs || iCamera < 0
        || iCamera >= plan.profile.cameraCount || !isFolder(textOf(pcFolder))) {
        return 0;
    }
    if ((source == RecordSource::Card && plan.profile.state != SimcloudMediaState::Online)
        || !simcloud::mediaDeviceSeen(pcDeviceId)) {
        return 0;
    }
    plan.deviceId = pcDeviceId;
    plan.camera = iCamera;
    plan.folder = pcFolder;
    plan.cardFiles = source == RecordSource::Card;
    plan.parts = simcloud::recordedParts(plan.deviceId, plan.profile, source, fromMs, toMs);
    if (plan.parts.empty()) {
        return 0;
    }
    plan.silent = request.fault().kind == simcloud::Fault::Kind::Drop;
    // What a killed process's downloads left in the folder goes first.
    simcloud::removeDownloadLeftovers(plan.folder);
    const auto key = static_cast<std::uint32_t>(simcloud::RequestIds::next());
    startJob(request,
             std::make_shared<DownloadJob>(DownloadJob::Kind::Download, key,
                                           [plan](DownloadJob& self) { runDownload(self, plan); }),
             false);
    return key;
}

// Conversion ---------------------------------------------------------------

std::vector<std::string> takePaths(stru_COS_LIST* list)
{
    std::vector<std::string> paths;
    if (list == nullptr) {
        return paths;
    }
    stru_COS_LIST_ITERATOR iterator {};
    for (void* element = Cos_ListLoopHead(list, &iterator); element != nullptr;
         element = Cos_ListLoopNext(list, &iterator)) {
        auto* node = static_cast<stru_ZJ_FILE_PATH_NODE*>(element);
        paths.emplace_back(node->acPath, strnlen(node->acPath, sizeof(node->acPath)));
        Cos_list_NodeRmv(list, &node->stNode);
        std::free(node);
    }
    std::free(list);
    return paths;
}

std::string mp4NameFor(const std::string& folder, const std::string& input)
{
    const std::filesystem::path path(input);
    std::string stem = path.stem().string();
    if (stem.empty()) {
        stem = "converted";
    }
    return folder + "/" + stem + ".mp4";
}

// What one accepted conversion does.
struct ConversionPlan
{
    std::vector<std::string> inputs;
    std::string folder;
    bool silent = false;
    // Fails after this many frames (-1: never).
    int failAfter = -1;
};

// Holds a conversion back to the pace of simcloud_media_set_conversion_pace:
// step `steps` may be told once steps x pace milliseconds have passed since
// `begun`. False when the job was stopped meanwhile.
bool keepConversionPace(DownloadJob& job, std::chrono::steady_clock::time_point begun, unsigned steps)
{
    const int pace = simcloud::conversionPace();
    if (pace <= 0) {
        return !job.stopping();
    }
    const auto due = begun + std::chrono::milliseconds(static_cast<long long>(steps) * pace);
    for (auto now = std::chrono::steady_clock::now(); now < due; now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        if (!job.pause(static_cast<int>(std::min<long long>(left + 1, 50)))) {
            return false;
        }
    }
    return !job.stopping();
}

// Progress and total in frames. Each MP4 file is written under a temporary
// name of this job and takes a free name when complete, so an earlier MP4
// of the same stem stays; a failure leaves nothing of the file it was
// writing.
void runConversion(DownloadJob& job, const ConversionPlan& plan)
{
    if (plan.silent) {
        return;
    }
    const std::vector<std::string>& inputs = plan.inputs;
    std::vector<simcloud::CardFile> files(inputs.size());
    unsigned total = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::vector<std::uint8_t> bytes;
        if (!simcloud::readWholeFile(inputs[i], bytes, kCardFileLimit) || !simcloud::readCardFile(bytes, files[i])) {
            sendFile(job, inputs[i], -1);
            return;
        }
        total += static_cast<unsigned>(files[i].frames.size());
    }
    const auto begun = std::chrono::steady_clock::now();
    unsigned steps = 0;
    unsigned done = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string path = mp4NameFor(plan.folder, inputs[i]);
        // Named with the process id, as downloads are: what a killed run
        // left is told from what another running program writes.
        const std::string temp = plan.folder + "/" + simcloud::jobTempName(simcloud::kConversionTemp, job.key(), i)
                                 + ".tmp";
        Mp4Output output(path, temp);
        if (!output.open(files[i].width, files[i].height, files[i].fps)) {
            sendFile(job, inputs[i], -1);
            return;
        }
        for (const CodedFrame& frame : files[i].frames) {
            if (job.stopping()) {
                return;
            }
            if (plan.failAfter >= 0 && done >= static_cast<unsigned>(plan.failAfter)) {
                output.abandon();
                sendFile(job, inputs[i], -1);
                return;
            }
            output.write(frame);
            ++done;
            if (done % kProgressStepFrames == 0 && done < total) {
                if (!keepConversionPace(job, begun, ++steps)) {
                    return;
                }
                sendProgress(job, done, total);
            }
        }
        // The last file waits out its pace before it takes its name: a stop
        // meanwhile leaves nothing of it, as a stop while writing does.
        const bool last = i + 1 == inputs.size();
        if (last && !keepConversionPace(job, begun, ++steps)) {
            return;
        }
        if (!output.commit()) {
            sendFile(job, inputs[i], -1);
            return;
        }
        // The notice of the last file ends a conversion, so its final
        // progress comes just before.
        if (last) {
            sendLastProgress(job, total);
        }
        sendFile(job, output.committedPath(), 0);
    }
}

// Pictures -----------------------------------------------------------------

std::string pictureFolder()
{
    std::string cache = simcloud::Settings::instance().cachePath();
    std::error_code error;
    if (cache.empty()) {
        cache = std::filesystem::temp_directory_path(error).string();
    }
    const std::string folder = cache + "/simcloud-pictures";
    // The event pictures are the user's own: the folder is theirs alone.
    std::filesystem::create_directories(cache, error);
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

std::vector<std::uint8_t> eventPicture(const MediaDeviceProfile& profile, const simcloud::MediaEvent& event, int width,
                                       int height)
{
    const simcloud::PictureCanvas canvas(width, height, profile.seed + static_cast<std::uint64_t>(event.camera));
    simcloud::PictureContent content;
    content.deviceName = profile.name;
    content.camera = event.camera;
    content.recorded = true;
    content.epochMs = event.timeMs;
    content.box = event.box;
    return simcloud::encodeJpeg(canvas, content);
}

struct PicturePlan
{
    std::string deviceId;
    MediaDeviceProfile profile;
    std::string pictureId;
    long long timeMs = 0;
    bool face = false;
    bool silent = false;
};

void runPicture(DownloadJob& job, const PicturePlan& plan)
{
    if (plan.silent) {
        return;
    }
    // The time as the lists wrote it: in the hour the clocks repeat, the
    // text names either pass, and the event is the one listed under it.
    const std::string listed = simcloud::localTimeText(plan.timeMs);
    // The cloud's events first, then the storage card's: a card event's
    // picture is fetched the same way, by the time its list gave.
    const simcloud::MediaEvent* found = nullptr;
    std::vector<simcloud::MediaEvent> events;
    for (const RecordSource source : {RecordSource::Cloud, RecordSource::Card}) {
        events = Timeline::events(plan.deviceId, plan.profile, source, Timeline::localMidnight(plan.timeMs));
        for (const auto& event : events) {
            const bool match = plan.face ? event.hasFace(plan.pictureId)
                                         : simcloud::localTimeText(event.timeMs) == listed;
            if (match) {
                found = &event;
                break;
            }
        }
        if (found != nullptr) {
            break;
        }
    }
    if (found == nullptr) {
        sendFile(job, std::string(), ZJ_MEDIA_ERR_ARGUMENT);
        return;
    }
    std::vector<std::uint8_t> bytes;
    // The folder is shared by every program that runs simcloud; request ids
    // are one program's own.
    std::string path = pictureFolder() + "/" + std::to_string(::getpid()) + "-" + std::to_string(job.key());
    if (plan.face) {
        std::vector<std::vector<std::uint8_t>> pictures = {eventPicture(plan.profile, *found, 160, 160),
                                                           eventPicture(plan.profile, *found, 640, 360)};
        const int broken = simcloud::brokenFacePicture();
        if (broken >= 0 && broken < static_cast<int>(pictures.size()) && !pictures[broken].empty()) {
            // Same length, but the JPEG start marker is gone.
            std::fill(pictures[broken].begin(), pictures[broken].end(), std::uint8_t {0x5A});
        }
        if (!pictures[0].empty() && !pictures[1].empty()) {
            bytes = simcloud::pictureContainer(pictures, {1, 2});
        }
        path += ".pic";
    } else if (found->pictures <= 1 && found->brokenPicture != 0) {
        bytes = eventPicture(plan.profile, *found, 640, 360);
        path += ".jpg";
    } else {
        // A set: each picture a second after the one before.
        std::vector<std::vector<std::uint8_t>> pictures;
        std::vector<std::uint32_t> kinds;
        for (int i = 0; i < found->pictures; ++i) {
            simcloud::MediaEvent moment = *found;
            moment.timeMs += 1000LL * i;
            pictures.push_back(eventPicture(plan.profile, moment, 640, 360));
            if (i == found->brokenPicture && !pictures.back().empty()) {
                std::fill(pictures.back().begin(), pictures.back().end(), std::uint8_t {0x5A});
            }
            kinds.push_back(2);
        }
        const bool whole = std::all_of(pictures.begin(), pictures.end(), [](const auto& p) { return !p.empty(); });
        if (whole) {
            bytes = simcloud::pictureContainer(pictures, kinds);
        }
        path += ".pic";
    }
    if (job.stopping()) {
        return;
    }
    if (bytes.empty() || !simcloud::writeFileAtomically(path, bytes)) {
        sendFile(job, std::string(), ZJ_MEDIA_ERR_STATE);
    } else {
        // The folder is a cache of bounded size: the oldest pictures go.
        simcloud::prunePictureCache(std::filesystem::path(path).parent_path().string(),
                                    std::filesystem::file_time_type::clock::now());
        sendFile(job, path, 0);
    }
}

int startPicture(const char* function, unsigned int uiReqId, const char* pcDeviceId, const char* pcPictureId,
                 const char* pcTime, bool face)
{
    const Request request(function, {std::to_string(uiReqId), RequestLog::text(pcDeviceId),
                                     RequestLog::text(pcPictureId), RequestLog::text(pcTime)});
    if (request.refusal() != 0) {
        return request.refusal();
    }
    PicturePlan plan;
    if (uiReqId == 0 || !simcloud::mediaDeviceProfile(textOf(pcDeviceId), plan.profile) || pcTime == nullptr
        || !Timeline::parseDayTime(pcTime, plan.timeMs) || (face && textOf(pcPictureId).empty())) {
        return ZJ_MEDIA_ERR_ARGUMENT;
    }
    plan.deviceId = pcDeviceId;
    plan.pictureId = textOf(pcPictureId);
    plan.face = face;
    plan.silent = request.fault().kind == simcloud::Fault::Kind::Drop;
    startJob(request,
             std::make_shared<DownloadJob>(DownloadJob::Kind::Picture, uiReqId,
                                           [plan](DownloadJob& self) {
                                               runPicture(self, plan);
                                               DownloadJobs::instance().forget(&self);
                                           }),
             true);
    return ZJ_MEDIA_OK;
}

} // namespace

extern "C" {

uint64_t ZJ_DownRecordStreamByTime(const char* pcDeviceId, int iCamera, const char* pcStartTime, const char* pcEndTime,
                                   const char* pcFolder)
{
    return guarded<uint64_t>(0, [&] {
        return startDownload("ZJ_DownRecordStreamByTime", pcDeviceId, iCamera, pcStartTime, pcEndTime, pcFolder,
                             RecordSource::Card);
    });
}

uint64_t ZJ_DownCloudStreamByTime(const char* pcDeviceId, int iCamera, const char* pcStartTime, const char* pcEndTime,
                                  const char* pcFolder)
{
    return guarded<uint64_t>(0, [&] {
        return startDownload("ZJ_DownCloudStreamByTime", pcDeviceId, iCamera, pcStartTime, pcEndTime, pcFolder,
                             RecordSource::Cloud);
    });
}

int ZJ_FormatTfcardMediaListToMp4(unsigned int uiReqId, stru_COS_LIST* pstFileList, const char* pcFolder)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        std::vector<std::string> inputs = takePaths(pstFileList);
        std::string joined;
        for (const std::string& input : inputs) {
            joined += (joined.empty() ? "" : "|") + input;
        }
        const Request request("ZJ_FormatTfcardMediaListToMp4",
                              {std::to_string(uiReqId), joined, RequestLog::text(pcFolder)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        const std::string folder = textOf(pcFolder);
        if (uiReqId == 0 || inputs.empty() || !isFolder(folder)) {
            return ZJ_MEDIA_ERR_ARGUMENT;
        }
        // What a killed process's conversions left in the folder goes first.
        simcloud::removeDownloadLeftovers(folder);
        ConversionPlan plan;
        plan.inputs = std::move(inputs);
        plan.folder = folder;
        plan.silent = request.fault().kind == simcloud::Fault::Kind::Drop;
        plan.failAfter = plan.silent ? -1 : simcloud::takeConversionFailure();
        startJob(request,
                 std::make_shared<DownloadJob>(DownloadJob::Kind::Conversion, uiReqId,
                                               [plan](DownloadJob& self) {
                                                   runConversion(self, plan);
                                                   DownloadJobs::instance().forget(&self);
                                               }),
                 true);
        return ZJ_MEDIA_OK;
    });
}

int ZJ_StopFormat(unsigned int uiReqId)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("ZJ_StopFormat", {std::to_string(uiReqId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        return DownloadJobs::instance().stop(DownloadJob::Kind::Conversion, uiReqId) ? ZJ_MEDIA_OK
                                                                                     : ZJ_MEDIA_ERR_ARGUMENT;
    });
}

int ZJ_DownOneCloudFaceFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcPictureId, const char* pcTime)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        return startPicture("ZJ_DownOneCloudFaceFile", uiReqId, pcDeviceId, pcPictureId, pcTime, true);
    });
}

int ZJ_DownOneCloudJpgFile(unsigned int uiReqId, const char* pcDeviceId, const char* pcPictureId, const char* pcTime)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        return startPicture("ZJ_DownOneCloudJpgFile", uiReqId, pcDeviceId, pcPictureId, pcTime, false);
    });
}

int ZJ_CancleDownCloudJpgFile(unsigned int uiReqId)
{
    return guarded<int>(ZJ_MEDIA_ERR_ARGUMENT, [&] {
        const Request request("ZJ_CancleDownCloudJpgFile", {std::to_string(uiReqId)});
        if (request.refusal() != 0) {
            return request.refusal();
        }
        return DownloadJobs::instance().stop(DownloadJob::Kind::Picture, uiReqId) ? ZJ_MEDIA_OK : ZJ_MEDIA_ERR_ARGUMENT;
    });
}

} // extern "C"

// Control side -----------------------------------------------------------

namespace simcloud {

namespace {
std::atomic<int> gBrokenFacePicture {-1};
std::atomic<double> gDownloadPace {0};
std::atomic<int> gConversionPace {0};
std::atomic<int> gConversionFailure {-1};
} // namespace

void setConversionPace(int msPerStep)
{
    gConversionPace = msPerStep > 0 ? msPerStep : 0;
}

int conversionPace()
{
    return gConversionPace.load();
}

void setConversionFailure(int frames)
{
    gConversionFailure = frames < 0 ? -1 : frames;
}

int takeConversionFailure()
{
    return gConversionFailure.exchange(-1);
}

void setDownloadPace(double pace)
{
    gDownloadPace = pace > 0 ? pace : 0;
}

double downloadPace()
{
    return gDownloadPace.load();
}

void setBrokenFacePicture(int index)
{
    gBrokenFacePicture = index;
}

int brokenFacePicture()
{
    return gBrokenFacePicture.load();
}

bool stopDownloadStream(std::uint64_t handle)
{
    return handle <= 0xFFFFFFFFull
           && DownloadJobs::instance().stop(DownloadJob::Kind::Download, static_cast<std::uint32_t>(handle));
}

} // namespace simcloud

std::vector<SimcloudRecordSpan> simcloud_media_record_spans(const std::string& deviceId, bool cloud,
                                                            const std::string& day)
{
    std::vector<SimcloudRecordSpan> spans;
    MediaDeviceProfile profile;
    long long midnight = 0;
    if (!simcloud::mediaDeviceProfile(deviceId, profile) || !Timeline::parseDay(day, midnight)) {
        return spans;
    }
    for (const RecordSlice& slice :
         Timeline::slices(deviceId, profile, cloud ? RecordSource::Cloud : RecordSource::Card, midnight)) {
        spans.push_back({slice.startMs, slice.endMs});
    }
    return spans;
}

std::vector<SimcloudMediaEvent> simcloud_media_cloud_events(const std::string& deviceId, const std::string& day)
{
    std::vector<SimcloudMediaEvent> events;
    MediaDeviceProfile profile;
    long long midnight = 0;
    if (!simcloud::mediaDeviceProfile(deviceId, profile) || !Timeline::parseDay(day, midnight)) {
        return events;
    }
    for (const auto& event : Timeline::events(deviceId, profile, RecordSource::Cloud, midnight)) {
        events.push_back({event.type, event.id, simcloud::localTimeText(event.timeMs), event.faceId, event.pictures});
    }
    return events;
}

bool simcloud_media_write_card_file(const std::string& deviceId, int camera, const std::string& start,
                                    const std::string& end, const std::string& path)
{
    MediaDeviceProfile profile;
    long long fromMs = 0;
    long long toMs = 0;
    if (!simcloud::mediaDeviceProfile(deviceId, profile) || !Timeline::parseDayTime(start, fromMs)
        || !Timeline::parseDayTime(end, toMs) || camera < 0 || camera >= profile.cameraCount) {
        return false;
    }
    const auto parts = simcloud::recordedParts(deviceId, profile, RecordSource::Card, fromMs, toMs);
    if (parts.empty()) {
        return false;
    }
    simcloud::CardFileWriter file(path);
    if (!file.open(simcloud::kDownloadWidth, simcloud::kDownloadHeight, simcloud::kDownloadFps, camera)) {
        return false;
    }
    for (const RecordSlice& part : parts) {
        const bool ok = simcloud::encodeRecording(profile, camera, part.startMs, part.endMs,
                                                  [&](const CodedFrame& frame) {
                                                      file.write(frame);
                                                      return true;
                                                  });
        if (!ok) {
            return false;
        }
    }
    return file.commit();
}

int simcloud_media_running_jobs()
{
    return simcloud::DownloadJobs::instance().running();
}

void simcloud_media_set_broken_face_picture(int index)
{
    simcloud::setBrokenFacePicture(index < 0 ? -1 : index);
}

void simcloud_media_set_download_pace(double pace)
{
    simcloud::setDownloadPace(pace);
}

void simcloud_media_set_conversion_pace(int msPerStep)
{
    simcloud::setConversionPace(msPerStep);
}

void simcloud_media_fail_next_conversion(int frames)
{
    simcloud::setConversionFailure(frames);
}
