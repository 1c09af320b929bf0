// simcloud_media_control.h - drives simcloud's media from tests and tools:
// device media states, stopping a device's data, the talk audio a device
// received, and reading the time strip of a decoded picture. Included at the
// end of simcloud_control.h. Any thread; nothing here waits for the
// dispatcher.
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

// Forgets state overrides, stopped data, the sound frame size and received
// talk audio. Streams stay
// open; deleted cloud events stay deleted.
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

#endif  // SIMCLOUD_MEDIA_CONTROL_H
