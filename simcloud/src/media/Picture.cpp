/*
 * Paints pictures straight into the caller's I420 planes. draw() lays down the stored gradient or
 * the drifting texture, then the square, the box, the texts and last the time strip; everything
 * above the background goes through fillRect(), which clips. The constructor fills the lasting
 * buffers once and drawing leaves them unchanged, so a canvas gives the same pixels for the same
 * content and time zone. writeTimeStrip() and readTimeStrip() share block sizes, bit order and
 * check digit, so a change to one must reach the other.
 */
#include "Picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace simcloud {

namespace {

// The ends of limited-range luma; readTimeStrip() splits ones from zeros at their middle, 125.
constexpr std::uint8_t kBlack = 16;
constexpr std::uint8_t kWhite = 235;
// 44 bits of time and 4 of check. With a margin of 8 blocks on both sides they make the 64 blocks
// that stripBlockWidth() divides by.
constexpr int kStripBits = 48;
constexpr int kStripMarginBlocks = 8;
constexpr int kTextureSide = 256; // a power of two: tiles by masking
// Also a power of two, since the grain index wraps by masking.
constexpr int kGrainSize = 1 << 16;
// How fast the busy texture drifts, in pixels a second.
constexpr int kDriftX = 60;
constexpr int kDriftY = 25;

// xorshift64: a fixed sequence per seed, whatever the platform.
std::uint64_t nextRandom(std::uint64_t& state)
{
    // A zero state would stay zero for good, which is why the constructor starts from `seed | 1`.
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// A 5x7 bitmap font: each glyph is seven rows, bit 4 the leftmost column.
struct Glyph
{
    char c;
    std::uint8_t rows[7];
};

// The '?' entry must stay last: glyphOf() falls back on the last one.
constexpr Glyph kFont[] = {
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
};

const Glyph& glyphOf(char c)
{
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    for (const Glyph& glyph : kFont) {
        if (glyph.c == c) {
            return glyph;
        }
    }
    return kFont[sizeof(kFont) / sizeof(kFont[0]) - 1]; // '?'
}

// One drawable character per code point: bytes of a UTF-8 sequence after
// the first are skipped, and anything the font lacks shows as '?'.
std::string printable(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        // Continuation bytes have the form 10xxxxxx. A two-byte letter such as C3 A9 yields one
        // '?' for C3 and nothing for A9.
        if ((c & 0xC0) == 0x80) {
            continue;
        }
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

// Takes luma pixels and clips to the picture, so callers may pass rectangles partly or wholly
// outside. The default chroma of 128 is neutral, which wipes the background's colour under texts,
// box and strip.
void fillRect(const PlanesI420& out, int width, int height, int x, int y, int w, int h, std::uint8_t luma,
              std::uint8_t u = 128, std::uint8_t v = 128)
{
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(width, x + w);
    const int y1 = std::min(height, y + h);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    for (int row = y0; row < y1; ++row) {
        std::memset(out.data[0] + row * out.stride[0] + x0, luma, static_cast<size_t>(x1 - x0));
    }
    // Chroma has half the resolution and is rounded outwards: luma columns 3 to 5 set chroma
    // columns 1 and 2, so an odd edge also tints the neighbouring pixel.
    for (int row = y0 / 2; row < (y1 + 1) / 2; ++row) {
        std::memset(out.data[1] + row * out.stride[1] + x0 / 2, u, static_cast<size_t>((x1 + 1) / 2 - x0 / 2));
        std::memset(out.data[2] + row * out.stride[2] + x0 / 2, v, static_cast<size_t>((x1 + 1) / 2 - x0 / 2));
    }
}

int stripBlockWidth(int width)
{
    // A picture 1280 wide has blocks of 20 by 32 pixels; below 64 the width is 0 and no strip is
    // drawn.
    return width / 64;
}

int stripBlockHeight(int width)
{
    return width / 40;
}

// Check digit: the sum of the eleven hex digits of a 44-bit value, modulo 16. 0x123 gives 6, and
// 0xFF gives 30, so 14.
std::uint64_t nibbleSum(std::uint64_t value)
{
    std::uint64_t sum = 0;
    for (int i = 0; i < 11; ++i) {
        sum += (value >> (4 * i)) & 0xF;
    }
    return sum & 0xF;
}

} // namespace

std::string localTimeText(long long epochMs)
{
    // Rounds down before 1970 as well: -1 ms becomes second -1, which fits the 999 ms that draw()
    // prints beside it. Plain division would give second 0.
    const std::time_t seconds = static_cast<std::time_t>(epochMs >= 0 ? epochMs / 1000 : (epochMs - 999) / 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

PictureCanvas::PictureCanvas(int width, int height, std::uint64_t seed, bool busy)
    : width_(width),
      height_(height),
      background_(static_cast<size_t>(width) * height + 2 * static_cast<size_t>(width / 2) * (height / 2)),
      busy_(busy)
{
    if (busy) {
        std::uint64_t state = seed | 1;
        texture_.resize(static_cast<size_t>(kTextureSide) * kTextureSide);
        for (std::uint8_t& texel : texture_) {
            // Texels lie in 40..215, so with the grain of -6..6 the luma stays in 34..221 and
            // cannot wrap around a byte.
            texel = static_cast<std::uint8_t>(40 + nextRandom(state) % 176);
        }
        grain_.resize(kGrainSize);
        for (std::uint8_t& grain : grain_) {
            grain = static_cast<std::uint8_t>(nextRandom(state) % 13); // 0..12, taken as -6..6
        }
    }
    // A soft diagonal gradient in a colour of the device's own.
    const int baseU = 96 + static_cast<int>(seed % 64);
    const int baseV = 96 + static_cast<int>((seed >> 8) % 64);
    // Mirrors the background's chroma about the middle, 100 becoming 155, so that the square tends
    // to stand out from it.
    squareU_ = static_cast<std::uint8_t>(255 - baseU);
    squareV_ = static_cast<std::uint8_t>(255 - baseV);
    std::uint8_t* luma = background_.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Runs from 60 in the top left corner to at most 139 in the bottom right.
            luma[y * width + x] = static_cast<std::uint8_t>(60 + (x + y) * 80 / (width + height));
        }
    }
    // The planes lie end to end without padding, in the order Y, U, V that drawBackground() walks
    // through.
    std::uint8_t* u = luma + static_cast<size_t>(width) * height;
    std::uint8_t* v = u + static_cast<size_t>(width / 2) * (height / 2);
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            u[y * (width / 2) + x] = static_cast<std::uint8_t>(baseU + x * 24 / width);
            v[y * (width / 2) + x] = static_cast<std::uint8_t>(baseV + y * 24 / height);
        }
    }
}

void PictureCanvas::drawText(const PlanesI420& out, int x, int y, int scale, const std::string& text) const
{
    const std::string shown = printable(text);
    // Five columns and one of spacing. The band adds one scale step at the left, above and below:
    // three characters at scale 2 get 38 by 18 pixels. Long text is cut at the picture's edge, not
    // wrapped.
    const int advance = 6 * scale;
    // A dark band behind the text keeps it readable on any background.
    fillRect(out, width_, height_, x - scale, y - scale, static_cast<int>(shown.size()) * advance + scale, 9 * scale,
             32);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Glyph& glyph = glyphOf(shown[i]);
        const int left = x + static_cast<int>(i) * advance;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if ((glyph.rows[row] >> (4 - column) & 1) != 0) {
                    fillRect(out, width_, height_, left + column * scale, y + row * scale, scale, scale, kWhite);
                }
            }
        }
    }
}

void PictureCanvas::drawBackground(const PlanesI420& out) const
{
    const std::uint8_t* source = background_.data();
    // Row by row, because the target's stride may be larger than the packed width.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(out.data[0] + y * out.stride[0], source + y * width_, static_cast<size_t>(width_));
    }
    source += static_cast<size_t>(width_) * height_;
    for (int plane = 1; plane < 3; ++plane) {
        for (int y = 0; y < height_ / 2; ++y) {
            std::memcpy(out.data[plane] + y * out.stride[plane], source + y * (width_ / 2),
                        static_cast<size_t>(width_ / 2));
        }
        source += static_cast<size_t>(width_ / 2) * (height_ / 2);
    }
}

void PictureCanvas::drawTexture(const PlanesI420& out, long long epochMs) const
{
    // Milliseconds within the day, never negative even for times before 1970. That keeps the drift
    // small enough for an int and the masked indexes below valid.
    const long long ms = ((epochMs % 86400000LL) + 86400000LL) % 86400000LL;
    const int dx = static_cast<int>(ms * kDriftX / 1000);
    const int dy = static_cast<int>(ms * kDriftY / 1000);
    // A new stretch of grain for every picture.
    std::uint64_t salt = static_cast<std::uint64_t>(epochMs) * 0x9E3779B97F4A7C15ULL;
    const int grainStart = static_cast<int>(nextRandom(salt) % kGrainSize);
    constexpr int kMask = kTextureSide - 1;
    int g = grainStart;
    for (int y = 0; y < height_; ++y) {
        // Masking repeats the texture: row 250 with a drift of 10 reads row 4.
        const std::uint8_t* row = texture_.data() + ((y + dy) & kMask) * kTextureSide;
        std::uint8_t* luma = out.data[0] + y * out.stride[0];
        for (int x = 0; x < width_; ++x) {
            luma[x] = static_cast<std::uint8_t>(row[(x + dx) & kMask] + grain_[g] - 6);
            // The grain runs on from row to row instead of restarting, so it does not line up in
            // columns.
            g = (g + 1) & (kGrainSize - 1);
        }
    }
    for (int plane = 1; plane < 3; ++plane) {
        // V reads half a texture further down than U, so the two planes do not carry the same
        // pattern. Both drift at half the luma's speed, as their samples are twice as large, and
        // the colour moves along with the brightness.
        const int shift = plane == 1 ? 0 : kTextureSide / 2;
        for (int y = 0; y < height_ / 2; ++y) {
            const std::uint8_t* row = texture_.data() + ((y + dy / 2 + shift) & kMask) * kTextureSide;
            std::uint8_t* chroma = out.data[plane] + y * out.stride[plane];
            for (int x = 0; x < width_ / 2; ++x) {
                // Gives 106..149, muted colours around the neutral 128.
                chroma[x] = static_cast<std::uint8_t>(96 + row[(x + dx / 2) & kMask] / 4);
            }
        }
    }
}

void PictureCanvas::draw(const PictureContent& content, const PlanesI420& out) const
{
    if (busy_) {
        drawTexture(out, content.epochMs);
    } else {
        drawBackground(out);
    }

    // The square crosses the picture and back in 8 s.
    const int side = height_ / 6;
    // At 1280 by 720 the side is 120 and the travel 1160: 2000 ms into the cycle the square stands
    // at 580, and at 6000 ms it is there again on its way back.
    const int travel = width_ - side;
    const long long phase = ((content.epochMs % 8000) + 8000) % 8000;
    const int offset = static_cast<int>(phase < 4000 ? phase * travel / 4000 : (8000 - phase) * travel / 4000);
    fillRect(out, width_, height_, offset, height_ / 2, side, side, 200, squareU_, squareV_);

    if (!content.box.empty()) {
        const int bx = content.box.x * width_ / 100;
        const int by = content.box.y * height_ / 100;
        const int bw = content.box.width * width_ / 100;
        const int bh = content.box.height * height_ / 100;
        const int line = std::max(2, width_ / 320);
        // Four thin rectangles, so that what lies inside the box stays visible.
        fillRect(out, width_, height_, bx, by, bw, line, kWhite);
        fillRect(out, width_, height_, bx, by + bh - line, bw, line, kWhite);
        fillRect(out, width_, height_, bx, by, line, bh, kWhite);
        fillRect(out, width_, height_, bx + bw - line, by, line, bh, kWhite);
    }

    const int scale = std::max(1, width_ / 320);
    const int left = 4 * scale;
    // Starts the texts below the strip, at row 56 for a width of 1280. Lines are 10 steps apart
    // and bands 9 high, which leaves a gap of one step.
    int top = stripBlockHeight(width_) + 6 * scale;
    drawText(out, left, top, scale, content.deviceName);
    top += 10 * scale;
    char line[64];
    std::snprintf(line, sizeof(line), "CAM %d  %s  %s", content.camera, content.codeStream == 0 ? "MAIN" : "SUB",
                  content.recorded ? "REC" : "LIVE");
    drawText(out, left, top, scale, line);
    top += 10 * scale;
    const long long millis = ((content.epochMs % 1000) + 1000) % 1000;
    std::snprintf(line, sizeof(line), "%s.%03lld", localTimeText(content.epochMs).c_str(), millis);
    drawText(out, left, top, scale, line);

    // Last, because a person box near the top would otherwise paint over the strip and spoil its
    // bits.
    writeTimeStrip(out, width_, height_, content.epochMs);
}

void writeTimeStrip(const PlanesI420& out, int width, int height, long long epochMs)
{
    const int blockWidth = stripBlockWidth(width);
    const int blockHeight = std::min(height, stripBlockHeight(width));
    if (blockWidth < 1 || blockHeight < 1) {
        return;
    }
    // 44 bits of milliseconds last for about 557 years from 1970; higher bits are dropped.
    const std::uint64_t value = static_cast<std::uint64_t>(epochMs) & ((1ULL << 44) - 1);
    // The check digit takes the low four bits: 0x123 becomes 0x1236. The highest bit is drawn
    // leftmost, and the reader shifts bits in from the left in the same order.
    const std::uint64_t bits = value << 4 | nibbleSum(value);
    for (int i = 0; i < kStripBits; ++i) {
        const bool one = ((bits >> (kStripBits - 1 - i)) & 1) != 0;
        fillRect(out, width, height, (kStripMarginBlocks + i) * blockWidth, 0, blockWidth, blockHeight,
                 one ? kWhite : kBlack);
    }
}

long long readTimeStrip(const std::uint8_t* luma, int width, int height, int stride)
{
    const int blockWidth = stripBlockWidth(width);
    const int blockHeight = stripBlockHeight(width);
    // Stricter than the writer: blocks need 4 pixels each way to have a middle to sample, so a
    // picture must be at least 256 wide. The -1 stands for unusable input as well as for a failed
    // check.
    if (luma == nullptr || blockWidth < 4 || blockHeight < 4 || height < blockHeight || stride < width) {
        return -1;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < kStripBits; ++i) {
        // The middle of each block, away from the edges that coding blurs.
        const int x0 = (kStripMarginBlocks + i) * blockWidth + blockWidth / 4;
        // Of a block 20 by 32, columns 5 to 14 and rows 8 to 23 are averaged.
        const int x1 = (kStripMarginBlocks + i) * blockWidth + blockWidth - blockWidth / 4;
        long sum = 0;
        long count = 0;
        for (int y = blockHeight / 4; y < blockHeight - blockHeight / 4; ++y) {
            for (int x = x0; x < x1; ++x) {
                sum += luma[y * stride + x];
                ++count;
            }
        }
        // Compares the mean with the middle luma without dividing.
        bits = bits << 1 | (sum > count * ((kBlack + kWhite) / 2) ? 1 : 0);
    }
    const std::uint64_t value = bits >> 4;
    // A single misread bit is always caught, since it shifts a digit by 1, 2, 4 or 8 and never by
    // a full 16.
    if ((bits & 0xF) != nibbleSum(value)) {
        return -1;
    }
    return static_cast<long long>(value);
}

} // namespace simcloud
