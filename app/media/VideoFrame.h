#pragma once

#include "win_media_types.h"

#include <QMetaType>
#include <QSharedPointer>

#include <utility>

// One decoded I420 picture as the views draw it (strides: width for Y,
// width / 2 for U and V), with the moment it shows. It holds the player's
// planes without copying them: while any VideoFrame of the picture lives,
// the player writes nothing into them. The last holder to let go, on
// whichever thread, hands the planes back to the player (or frees them, if
// the player has let them go).
//
// Every picture is a new object; the player hands the same planes out again
// once nobody holds them, so the Y pointer tells nothing of the picture. The
// model numbers its pictures from 1 in the order they come: a view that sees
// a gap knows how many pictures it never got (0: not numbered).
class VideoFrame
{
public:
    explicit VideoFrame(win::VideoPictureRef picture, quint64 sequence = 0)
        : m_picture(std::move(picture)), m_sequence(sequence)
    {
    }
    VideoFrame(const VideoFrame&) = delete;
    VideoFrame& operator=(const VideoFrame&) = delete;

    const unsigned char* y() const { return m_picture ? m_picture->Y : nullptr; }
    const unsigned char* u() const { return m_picture ? m_picture->U : nullptr; }
    const unsigned char* v() const { return m_picture ? m_picture->V : nullptr; }
    int width() const { return m_picture ? static_cast<int>(m_picture->width) : 0; }
    int height() const { return m_picture ? static_cast<int>(m_picture->height) : 0; }
    // The moment the picture shows: seconds, and the milliseconds after them.
    long time() const { return m_picture ? static_cast<long>(m_picture->time) : 0; }
    int milliseconds() const { return m_picture ? static_cast<int>(m_picture->milliseconds) : 0; }
    quint64 sequence() const { return m_sequence; }
    // All three planes are there and the size is drawable.
    bool isDrawable() const { return y() && u() && v() && width() > 1 && height() > 1; }

private:
    const win::VideoPictureRef m_picture;
    const quint64 m_sequence;
};

using VideoFrameRef = QSharedPointer<VideoFrame>;
Q_DECLARE_METATYPE(VideoFrameRef)
