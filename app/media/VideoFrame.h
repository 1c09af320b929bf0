#pragma once

#include <QMetaType>
#include <QSharedPointer>

// One set of I420 planes as the player allocated them (new[], stride =
// width), shared by every holder: the model while the player still writes
// into the set, and each view that received it. The planes are freed once,
// by the last holder to let go, on whichever thread that is. The pixels are
// never copied.
//
// The player reuses one set while the picture size stays the same, so the
// same object stands for successive pictures; a new set (a new Y pointer)
// means a new object.
class VideoFrame
{
public:
    VideoFrame(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height)
        : m_y(y), m_u(u), m_v(v), m_width(width), m_height(height)
    {
    }
    ~VideoFrame()
    {
        delete[] m_y;
        delete[] m_u;
        delete[] m_v;
    }
    VideoFrame(const VideoFrame&) = delete;
    VideoFrame& operator=(const VideoFrame&) = delete;

    const unsigned char* y() const { return m_y; }
    const unsigned char* u() const { return m_u; }
    const unsigned char* v() const { return m_v; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // All three planes are there and the size is drawable.
    bool isDrawable() const { return m_y && m_u && m_v && m_width > 1 && m_height > 1; }

private:
    unsigned char* m_y;
    unsigned char* m_u;
    unsigned char* m_v;
    int m_width;
    int m_height;
};

using VideoFrameRef = QSharedPointer<VideoFrame>;
Q_DECLARE_METATYPE(VideoFrameRef)
