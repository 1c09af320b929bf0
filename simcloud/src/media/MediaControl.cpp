// The media part of the control surface; see simcloud_media_control.h.

#include "simcloud_media_control.h"

#include "DownloadMedia.h"
#include "MediaDevices.h"
#include "MediaStream.h"
#include "Picture.h"
#include "Talk.h"
#include "Timeline.h"

// The pointer is only read during the call: the table stores a copy of the state.
void simcloud_media_set_device_state(const std::string& deviceId, SimcloudMediaState state)
{
    simcloud::setMediaStateOverride(deviceId, &state);
}

void simcloud_media_clear_device_state(const std::string& deviceId)
{
    simcloud::setMediaStateOverride(deviceId, nullptr);
}

void simcloud_media_set_data_stopped(const std::string& deviceId, bool stopped)
{
    simcloud::setMediaDataStopped(deviceId, stopped);
}

// Zero or less brings back the usual 320 bytes, 40 ms of sound.
void simcloud_media_set_audio_frame_bytes(int bytes)
{
    simcloud::setAudioFrameBytes(bytes);
}

// A stream reads this switch once, when it is made, so streams already open keep their kind of
// picture.
void simcloud_media_set_looped_live_pictures(bool looped)
{
    simcloud::setLoopedLivePictures(looped);
}

void simcloud_media_set_busy_pictures(bool busy)
{
    simcloud::setBusyPictures(busy);
}

// Like the picture switches, the period is taken up only by streams made afterwards; zero or less
// removes it.
void simcloud_media_set_resize_period(const std::string& deviceId, int periodMs)
{
    simcloud::setMediaResizePeriod(deviceId, periodMs);
}

// The profile lookup fails only for an empty id, which is then reported as H.264.
int simcloud_media_video_encoding(const std::string& deviceId)
{
    simcloud::MediaDeviceProfile profile;
    return simcloud::mediaDeviceProfile(deviceId, profile) ? profile.videoEncoding : ZJ_VIDEO_ENC_H264;
}

long long simcloud_media_production_cpu_ns()
{
    return simcloud::productionCpuNanoseconds();
}

// Open streams are not stopped, and a device lookup installed by setMediaDeviceLookup stays in
// place.
void simcloud_media_reset()
{
    simcloud::setAudioFrameBytes(0);
    simcloud::setBusyPictures(false);
    simcloud::setLoopedLivePictures(false);
    simcloud::resetMediaDevices();
    simcloud::Talk::instance().reset();
    simcloud::setBrokenFacePicture(-1);
    simcloud::setDownloadPace(0);
    simcloud::setConversionPace(0);
    simcloud::setConversionFailure(-1);
    simcloud::Timeline::clearScriptedDays();
    simcloud::Timeline::clearFiledEvents();
}

bool simcloud_media_script_day(const std::string& deviceId, const std::string& day, const SimcloudDay& script)
{
    return simcloud::Timeline::scriptDay(deviceId, day, script);
}

void simcloud_media_clear_days()
{
    simcloud::Timeline::clearScriptedDays();
}

std::vector<unsigned char> simcloud_media_talk_audio(const std::string& deviceId)
{
    return simcloud::Talk::instance().received(deviceId);
}

// The order is fixed: encoding type, sample rate, channels, bits per sample.
std::vector<unsigned int> simcloud_media_talk_format()
{
    const stru_ZJ_AUDIO_PARAM format = simcloud::Talk::instance().format();
    return {format.uiEncType, format.uiSampleRate, format.uiChannel, format.uiSampleBits};
}

// Counts registered streams; one taken out of the registry no longer counts, even while somebody
// still holds it.
int simcloud_media_open_streams()
{
    return simcloud::StreamRegistry::instance().count();
}

long long simcloud_media_read_strip(const unsigned char* luma, int width, int height, int stride)
{
    return simcloud::readTimeStrip(luma, width, height, stride);
}

long long simcloud_media_local_midnight_ms(long long epochMs)
{
    return simcloud::Timeline::localMidnight(epochMs);
}
