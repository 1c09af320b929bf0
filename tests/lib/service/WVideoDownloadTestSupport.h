// Helpers of the download, conversion and picture tests: a folder of the
// test's own, local time texts, an MP4 probe and a recorder of notices.
#ifndef TESTS_WVIDEODOWNLOADTESTSUPPORT_H
#define TESTS_WVIDEODOWNLOADTESTSUPPORT_H

#include "ScriptedDays.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace downloadtest {

// A fresh folder, removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wardeye-dl-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    const std::string& path() const { return m_path; }
    // Names of the files in the folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_path, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
};

inline std::string localText(long long epochMs, const char* format)
{
    const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof(text), format, &local);
    return text;
}

// "yyyy-MM-dd HH:mm:ss" of epoch ms (whole seconds, rounded down).
inline std::string timeText(long long epochMs)
{
    return localText(epochMs, "%Y-%m-%d %H:%M:%S");
}

// Yesterday, scripted as the plain day (see ScriptedDays.h) for `deviceId`;
// empty when simcloud refused the script.
inline std::string recordedDay(const std::string& deviceId)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    return scripted::scriptPlainDay(deviceId, day) ? day : std::string();
}

// The duration in ms of the file's video as libavformat reads it, -1 when it
// does not open as a video file.
inline long long mp4DurationMs(const std::string& path)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    long long duration = -1;
    if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams == 1
        && format->streams[0]->codecpar->codec_id == AV_CODEC_ID_H264 && format->duration > 0)
        duration = format->duration / 1000;
    avformat_close_input(&format);
    return duration;
}

// What a job was told, in order, from SDK threads.
class Journal
{
public:
    void add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(entry);
        m_changed.notify_all();
    }
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& condition, int boundMs = 20000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(boundMs), [&] { return condition(m_entries); });
    }
    bool waitForEntry(const std::string& prefix, int boundMs = 20000)
    {
        return waitFor(
            [&](const std::vector<std::string>& entries) {
                for (const auto& entry : entries)
                    if (entry.compare(0, prefix.size(), prefix) == 0)
                        return true;
                return false;
            },
            boundMs);
    }
    std::vector<std::string> entries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_entries;
};

inline bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace downloadtest

#endif
