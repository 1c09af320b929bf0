#ifndef SIMCLOUD_MEDIA_PICTURE_H
#define SIMCLOUD_MEDIA_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

namespace simcloud {

// Where the three planes of an I420 picture lie.
struct PlanesI420
{
    std::uint8_t* data[3] = {nullptr, nullptr, nullptr};
    int stride[3] = {0, 0, 0};
};

// A person box in percent of the picture (all 0: none).
struct PersonBox
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// What one generated picture shows.
struct PictureContent
{
    std::string deviceName;
    int camera = 0;
    int codeStream = 0;    // 0 main, 1 sub
    bool recorded = false; // a recording: "REC" instead of "LIVE"
    long long epochMs = 0; // the moment shown by the clock and the strip
    PersonBox box;
};

// Draws the generated picture of one camera stream: a coloured background
// of the device's own, a square that moves with time, the texts (device name,
// camera, stream, local clock with milliseconds), an outlined person box and
// the time strip. The background is computed once per canvas. A busy
// canvas draws a fine texture instead, drifting with time under a grain that
// changes with every picture: the load of a camera facing foliage or rain.
class PictureCanvas
{
public:
    PictureCanvas(int width, int height, std::uint64_t seed, bool busy = false);

    int width() const { return width_; }
    int height() const { return height_; }

    void draw(const PictureContent& content, const PlanesI420& out) const;

private:
    void drawText(const PlanesI420& out, int x, int y, int scale, const std::string& text) const;
    void drawBackground(const PlanesI420& out) const;
    void drawTexture(const PlanesI420& out, long long epochMs) const;

    int width_;
    int height_;
    std::vector<std::uint8_t> background_; // packed I420
    bool busy_ = false;
    std::vector<std::uint8_t> texture_; // busy: kTextureSide squared, tiled
    std::vector<std::uint8_t> grain_;   // busy: signed offsets, tiled
    std::uint8_t squareU_ = 128;
    std::uint8_t squareV_ = 128;
};

// The time strip (see simcloud_media_control.h).
void writeTimeStrip(const PlanesI420& out, int width, int height, long long epochMs);
long long readTimeStrip(const std::uint8_t* luma, int width, int height, int stride);

// Local time text "yyyy-MM-dd HH:mm:ss" of epoch milliseconds.
std::string localTimeText(long long epochMs);

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_PICTURE_H
