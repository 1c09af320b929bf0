#ifndef SIMCLOUD_MEDIA_DOWNLOADMEDIA_H
#define SIMCLOUD_MEDIA_DOWNLOADMEDIA_H

#include "MediaDevices.h"
#include "Timeline.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace simcloud {

// Downloaded recordings are made faster than real time: small pictures at a
// low frame rate, a key frame every second.
constexpr int kDownloadWidth = 320;
constexpr int kDownloadHeight = 180;
constexpr int kDownloadFps = 2;

// One coded frame of a download or a storage-card file.
struct CodedFrame
{
    std::vector<std::uint8_t> unit;
    bool key = false;
    long long epochMs = 0;
};

// The recorded stretches of `source` that overlap [fromMs, toMs), cut to it;
// stretches shorter than a second are left out.
std::vector<RecordSlice> recordedParts(const std::string& deviceId, const MediaDeviceProfile& profile,
                                       RecordSource source, long long fromMs, long long toMs);

// Encodes the recording of one camera over [fromMs, toMs) and hands each
// frame to `sink`, which returns false to stop. False when stopped or when
// the encoder failed.
bool encodeRecording(const MediaDeviceProfile& profile, int camera, long long fromMs, long long toMs,
                     const std::function<bool(const CodedFrame&)>& sink);

// Storage-card files (format in simcloud_media_control.h).
struct CardFile
{
    int width = 0;
    int height = 0;
    int fps = 0;
    int camera = 0;
    std::vector<CodedFrame> frames;
};
// The 32-byte header of a storage-card file whose first frame is at `firstMs`.
std::vector<std::uint8_t> cardFileHeader(int width, int height, int fps, int camera, long long firstMs);
// Appends one frame as the file holds it; false (nothing appended) for a
// unit that is empty or above the format's 4 MiB.
bool appendCardFrame(const CodedFrame& frame, std::vector<std::uint8_t>& out);
// False for anything but a whole storage-card file.
bool readCardFile(const std::vector<std::uint8_t>& bytes, CardFile& file);

// Writes `bytes` to `path` through a temporary file, fsync and rename; the
// file is private to its owner (an event picture of the cache).
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The whole file, or false (also for files above `limit` bytes).
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::uint64_t limit);

// Milliseconds of recording a download writes per millisecond of wall
// time; 0 for as fast as it can.
void setDownloadPace(double pace);
double downloadPace();

// Milliseconds a conversion spends on each of its progress steps; 0 for as
// fast as it can.
void setConversionPace(int msPerStep);
int conversionPace();
// Arms the next accepted conversion to fail after `frames` frames (-1:
// disarmed); takeConversionFailure hands the armed count to one conversion
// and disarms.
void setConversionFailure(int frames);
int takeConversionFailure();

// The index of the face picture that fetches make broken, or -1.
void setBrokenFacePicture(int index);
int brokenFacePicture();

// A picture container of JPEGs (layout in client_sdk_media.h), each entry
// with its kind word.
std::vector<std::uint8_t> pictureContainer(const std::vector<std::vector<std::uint8_t>>& pictures,
                                           const std::vector<std::uint32_t>& kinds);

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_DOWNLOADMEDIA_H
