// simcloud_media_control.h - drives simcloud's media from tests and tools:
// device media states, stopping a device's data, the talk audio a device
// received, reading the time strip of a decoded picture, recording spans and
// storage-card files. Included at the end of simcloud_control.h. Any thread;
// nothing here waits for the dispatcher.
//
// Pictures are encoded live, frame by frame, so the clock text and the time
// strip of every picture show the moment that picture stands for: the wall
// time for live streams, the recorded time for recordings.
//
// The time strip: 48 blocks along the top edge of the picture, each W/64
// pixels wide and W/40 high (W the picture width), the first starting at
// x = 8 * W/64. A block is black (Y 16) for a 0 bit and white (Y 235) for a
// 1 bit, most significant bit first. Bits 47..4 hold the moment in
// milliseconds since the epoch (UTC), bits 3..0 the sum of the eleven
// 4-bit groups of that value, modulo 16.
#ifndef SIMCLOUD_MEDIA_CONTROL_H
#define SIMCLOUD_MEDIA_CONTROL_H

#include <string>
#include <utility>
#include <vector>

// A device's media state, as the device lookup gives it or as a test sets it.
enum class SimcloudMediaState { Online, Sleeping, Offline };

// Overrides the state the device lookup gives for `deviceId`: a sleeping or
// offline device gets no new stream, snapshot or talk channel, and its open
// streams run dry until it is online again.
void simcloud_media_set_device_state(const std::string& deviceId, SimcloudMediaState state);
// Drops the override: the lookup decides again.
void simcloud_media_clear_device_state(const std::string& deviceId);

// Stops (true) or restarts (false) the data of every stream of `deviceId`,
// live and recorded, present and future. While stopped, streams are created
// as usual but every fetch finds no frame; on restart, video resumes at a
// key frame.
void simcloud_media_set_data_stopped(const std::string& deviceId, bool stopped);

// Sound frames of `bytes` code bytes (instead of 320, 40 ms) from every
// stream from now on; 0 restores the usual size. For players that must bound
// what they copy.
void simcloud_media_set_audio_frame_bytes(int bytes);

// Busy pictures (true) for every stream made from now on: a fine texture
// drifting under a grain that changes with every picture, coded near
// 500 kbit/s on sub streams (640x360) and 2 Mbit/s on main streams, which
// are then 1920x1080. For benchmarks: the usual pictures are nearly flat and
// decode in next to no time, which a camera's pictures do not. Busy pictures
// are coded once per encoding, size and rate, into a loop of two seconds
// (a key frame each second) that every busy stream repeats with its own
// timestamps; their texts and time strip show when the loop was made, so
// they say nothing of a frame's moment. The first busy stream of a kind
// makes its loop on its first fetch, which takes a few seconds. Sizes do
// not change in this mode.
void simcloud_media_set_busy_pictures(bool busy);

// Looped live pictures (true) for every live stream made from now on: each
// device's usual pictures are coded once per camera, stream, encoding, size
// and rate into a loop of two seconds (a key frame each second) that its
// live streams repeat with their own timestamps; their texts and time strip
// show when the loop was made, so they say nothing of a frame's moment. For
// tests that play many live streams and read no picture's moment: coding
// 25 streams live takes most of a processor. Streams of recordings are
// coded as before; a local recording of a looped stream keeps its loop.
void simcloud_media_set_looped_live_pictures(bool looped);

// Streams of `deviceId` made from now on change their picture size every
// `periodMs` milliseconds of stream time (0 or less: never): the usual size,
// then 4/3 as tall at the same width, then 3/4 of the usual in both (even
// sizes). Each size starts with a key frame, and the video description
// gives the size of the picture fetched last. A local recording keeps the
// pictures of the usual size only.
void simcloud_media_set_resize_period(const std::string& deviceId, int periodMs);

// The video encoding of `deviceId`'s streams as the world file sets it
// (media.video): 1 JPEG pictures, 2 H.264, 4 HEVC; 2 for a device the world
// does not know.
int simcloud_media_video_encoding(const std::string& deviceId);

// CPU time, in nanoseconds since the process began, that simcloud spent
// making and encoding stream frames, on the threads that fetched them and on
// the threads of coders that code on their own (HEVC): what a player's own
// cost is told apart from.
long long simcloud_media_production_cpu_ns();

// Forgets state overrides, stopped data, the sound frame size, busy and
// looped live pictures, size changes, received talk audio, the download pace,
// the days set by simcloud_media_script_day and the live notices filed as
// cloud events. Streams stay open; deleted cloud events stay deleted.
void simcloud_media_reset();

// The talk audio `deviceId` received through ZJ_WriteAudioFrame while its
// talk channel was open, as sent (in the format of the last
// ZJ_SetAudioParameter), at most the last 4 MiB.
std::vector<unsigned char> simcloud_media_talk_audio(const std::string& deviceId);
// The talk format last set: encoding, sample rate, channels, sample bits
// (all 0 until set).
std::vector<unsigned int> simcloud_media_talk_format();

// The number of streams (live and recorded) open now.
int simcloud_media_open_streams();

// Reads the time strip from a decoded luma plane: the moment in milliseconds
// since the epoch, or -1 when the plane is too small or the check bits do not
// match.
long long simcloud_media_read_strip(const unsigned char* luma, int width, int height, int stride);

// Milliseconds since the epoch of local midnight of the day holding `epochMs`:
// what a stream timestamp counts from (the day the stream started on).
long long simcloud_media_local_midnight_ms(long long epochMs);

// One stretch of recording of a day, in milliseconds since the epoch.
struct SimcloudRecordSpan
{
    long long startMs = 0;
    long long endMs = 0;
};
// The recordings of `deviceId` on the local day "yyyy-MM-dd" from its
// storage card (cloud false) or from the cloud; empty for an unknown day.
std::vector<SimcloudRecordSpan> simcloud_media_record_spans(const std::string& deviceId, bool cloud,
                                                            const std::string& day);

// One cloud event of a day, as its lists give it.
struct SimcloudMediaEvent
{
    int type = 0;
    std::string id;
    std::string time;   // "yyyy-MM-dd HH:mm:ss", local
    std::string faceId; // face events
    int pictures = 1;   // its picture set
};
// The cloud events of `deviceId` on the local day "yyyy-MM-dd". Seeded days
// draw their events from the kinds the world file lists for the device
// (worlds/README.md); bird events (200002) have 2 or 3 pictures, other seeded
// events now and then 3. Live notices (simcloud_fire_event, the paced
// notices, trickles) are filed as cloud events of the day they happen on,
// with the notice's id and face, their pictures and a clip from 5 s before
// to 30 s after, as every cloud event has.
std::vector<SimcloudMediaEvent> simcloud_media_cloud_events(const std::string& deviceId, const std::string& day);

// One recognition result of a scripted event, passed on as given (any
// index and box, also ones no picture has).
struct SimcloudEventResult
{
    int index = 0;                // bird events: the event picture that shows the bird
    double box[4] = {0, 0, 0, 0}; // x, y, w, h as fractions of the picture
    std::string pictureId;        // the face (AI picture) id; face pictures are fetched by it
    std::string name;             // the recognised person's name
    // Score (0..1) and English label; the lists give them as listed.
    std::vector<std::pair<double, std::string>> identifications;
};

// One event of a scripted day.
struct SimcloudDayEvent
{
    bool cloud = true;    // in the cloud's event lists; false: the storage card's
    int type = 100000;    // 100000 motion, 100001 human, 100002 face, 200002 bird, 100100 / 103401 / 103700 calls
    long long timeMs = 0; // milliseconds since the epoch
    int camera = 0;
    std::string id; // empty: made of the source, the day, the device and the event's place in the day
    // The event's picture set (1 to 9, each 640x360, the time strip showing
    // the event time plus the picture's place in seconds); `brokenPicture`
    // (0-based, -1 none) is bytes that are no JPEG, the set keeping its count.
    int pictures = 1;
    int brokenPicture = -1;
    // Empty: the results the event's type seeds (a box for human and face
    // events, a face and its identifications for face events, one to four
    // birds on the event's pictures for bird events).
    std::vector<SimcloudEventResult> results;
};
// What a device recorded on one day.
struct SimcloudDay
{
    std::vector<SimcloudRecordSpan> card;
    std::vector<SimcloudRecordSpan> cloud;
    std::vector<SimcloudDayEvent> events;
};
// Scripts the local day `day` ("yyyy-MM-dd") of `deviceId`: from now on its
// calendars, slice and event lists, picture lists, recorded streams, seeks,
// downloads and storage-card files show exactly these recordings and events
// in place of the ones seeded from the device and the date. A scripted day
// is kept whatever the date is today: no retention drops it, the present
// does not cut it, and calendars list it when it has something of theirs.
// Spans are sorted by their start, and spans that overlap or touch become
// one; events are sorted by their time. An empty script makes a day without
// recordings. False, changing nothing, when `day` is no day, a span is empty
// or reaches outside the day, or an event lies outside it. Scripting a day
// again replaces it. The world file can script days as well (see
// worlds/README.md); a day scripted here overrides the world's.
bool simcloud_media_script_day(const std::string& deviceId, const std::string& day, const SimcloudDay& script);
// Forgets every day set by simcloud_media_script_day (simcloud_media_reset
// does too); the world's scripted days stay.
void simcloud_media_clear_days();

// Storage-card files: what a device writes on its card, as a user copies it
// to the computer or as ZJ_DownRecordStreamByTime leaves it beside each MP4
// file (same name, ".data"), and what ZJ_FormatTfcardMediaListToMp4 reads.
// All numbers little-endian.
//
//   header, 32 bytes:
//     +0  8  "SCTFREC1"
//     +8  4  version, 1
//     +12 2  width          +14 2  height
//     +16 2  frame rate     +18 2  camera
//     +20 8  epoch ms of the first frame (signed)
//     +28 4  0
//   then frames back to back up to the end of the file, each:
//     +0  1  type, 1 (H.264 access unit)
//     +1  1  flags, bit 0 set for a key frame
//     +2  2  0
//     +4  4  length of the unit in bytes, 1 to 4 MiB
//     +8  8  epoch ms of the frame (signed, never decreasing)
//     +16 .. the access unit (Annex-B, SPS and PPS before every key frame)
//
// A whole file has at least one frame, begins with a key frame and ends
// exactly after a frame; anything else is corrupt.
//
// Writes the storage-card recording of camera `camera` between the local
// times `start` and `end` ("yyyy-MM-dd HH:mm:ss") as one storage-card file
// at `path` (atomically), the way the device's storage-card download
// produces its frames (320x180, 2 frames a second). False when there is no
// recording in the range or the file cannot be written.
bool simcloud_media_write_card_file(const std::string& deviceId, int camera, const std::string& start,
                                    const std::string& end, const std::string& path);

// Recording downloads (ZJ_DownRecordStreamByTime, ZJ_DownCloudStreamByTime)
// report their progress and total in milliseconds of recording. By default
// they run as fast as they can encode; `pace` above 0 holds every download,
// running or to come, to `pace` milliseconds of recording per millisecond
// of wall time (60: a minute each second), so that a 10-minute download at
// 60 takes about 10 s. 0 or less, and simcloud_media_reset, lift the pace.
void simcloud_media_set_download_pace(double pace);

// Conversions (ZJ_FormatTfcardMediaListToMp4) report their progress and
// total in frames, a progress step every 20 frames and the last one at the
// end. By default they run as fast as they can; `msPerStep` above 0 holds
// every conversion, running or to come, to that many milliseconds per step
// (a 120-frame file takes six steps). 0 or less, and simcloud_media_reset,
// lift the pace.
//
// Each MP4 file is written under a temporary name of its own conversion and
// appears complete; an MP4 file already there is never replaced: the new one
// takes `<stem>_1.mp4`, `<stem>_2.mp4`, ... and the finished-file notice
// names it.
void simcloud_media_set_conversion_pace(int msPerStep);
// The next conversion accepted fails after writing `frames` frames (0: before
// any): it removes what it wrote of that MP4 file and ends with the failure
// notice of its input file, after the progress steps it reached. Once only;
// -1, and simcloud_media_reset, disarm it.
void simcloud_media_fail_next_conversion(int frames);

// Downloads, conversions and picture fetches running now.
int simcloud_media_running_jobs();

// Face-picture sets fetched from now on (ZJ_DownOneCloudFaceFile) carry, in
// place of their picture at `index` (0 the face, 1 the whole picture), bytes
// that are no JPEG; the set keeps its count and order. -1, and
// simcloud_media_reset, restore whole sets.
void simcloud_media_set_broken_face_picture(int index);

// From now on every stream's video description (ZJ_GetVideoDescribe) gives
// this encoding, width and height, whatever the frames are; all three 0
// restore the streams' own. For players that must not trust a description.
// Not undone by simcloud_media_reset.
void simcloud_media_set_video_describe(unsigned int encoding, unsigned int width, unsigned int height);

#endif // SIMCLOUD_MEDIA_CONTROL_H
