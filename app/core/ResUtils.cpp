/*
 * Finds, caches and fits icon pictures, shapes pixmaps, picks the language, tests text for emoji
 * and wraps the remembered password. An icon passes through layers: the state's folder name gives
 * a path, the path a cached file, and the file a scaled copy cached under a key of its own. The
 * shaping functions build a clip path and leave the painting to one helper. Two things are shared
 * between calls: Qt's pixmap cache, and a set of object addresses guarded by its own mutex.
 */
#include "ResUtils.h"

#include "ConfigManager.h"

#include "QAESEncryption.h"
#include "Utf8.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QPixmapCache>
#include <QTextCodec>
#include <QtMath>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QtDebug>

#include <algorithm>
#include <iterator>

// Filled during static initialisation from literals alone, so it needs no other static object to
// exist first. Nothing here changes it afterwards, and getIconPath() reads it without a lock.
QMap<IconStateType, QString> ResUtils::m_IconStateName = ResUtils::getIconStateString();
QSet<void*> ResUtils::m_objectList;
QMutex ResUtils::m_objectMutex;

ResUtils::ResUtils(QObject* parent) : QObject(parent) {}

QMap<IconStateType, QString> ResUtils::getIconStateString()
{
    return {
        {Normal, QStringLiteral("Normal")},     {Hover, QStringLiteral("Hover")},
        {Pressed, QStringLiteral("Pressed")},   {Checked, QStringLiteral("Checked")},
        {Disabled, QStringLiteral("Disabled")},
    };
}

QPixmap ResUtils::getImagePixmap(const QString& name)
{
    return QPixmap(QStringLiteral(":/Image/Image/%1.png").arg(name));
}

QString ResUtils::getGifPath(const QString& name)
{
    return QStringLiteral(":/Gif/Gif/%1.gif").arg(name);
}

// A state missing from the map yields an empty folder name, hence a path that matches no normal
// icon folder, not an error.
QString ResUtils::getIconPath(const QString& name, IconStateType state)
{
    return QStringLiteral(":/Icon/Icon/%1/%2.png").arg(m_IconStateName.value(state), name);
}

namespace {

// Each icon file is read once: windows full of cards ask for the same few
// icons many times over.
QPixmap cachedPixmap(const QString& path)
{
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    // Only a successful load is cached, so a missing file is looked for again at each request and
    // the caller gets the null pixmap.
    if (pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

} // namespace

QPixmap ResUtils::getIconPixmap(const QString& name, IconStateType state)
{
    return cachedPixmap(getIconPath(name, state));
}

QPixmap ResUtils::getIconPixmapAt2x(const QString& name, IconStateType state)
{
    QString path = getIconPath(name, state);
    path.insert(path.size() - int(strlen(".png")), QLatin1String("@2x"));
    return cachedPixmap(path);
}

QPixmap ResUtils::getIconPixmap(const QString& name, IconStateType state, const QSize& size, qreal ratio)
{
    if (size.isEmpty() || ratio <= 0)
        return QPixmap();
    // Rounded up, so the picture is never a fraction of a pixel short of its place: 15 wide at
    // ratio 1.25 is 18.75, hence 19 pixels.
    const QSize pixels(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    // The ratio is part of the key because equal pixel sizes can need different pixmaps: 16 at
    // ratio 1.25 and 20 at ratio 1 are both 20 pixels, but differ in devicePixelRatio.
    const QString key =
        QStringLiteral("%1|%2x%3@%4").arg(getIconPath(name, state)).arg(pixels.width()).arg(pixels.height()).arg(ratio);
    QPixmap fitted;
    if (!QPixmapCache::find(key, &fitted)) {
        const QPixmap small = getIconPixmap(name, state);
        const QPixmap large = getIconPixmapAt2x(name, state);
        // Both dimensions must reach the target. With pictures of 16 and 32 pixels and a target of
        // 20, the small one fails and the large one is scaled down to 20. A null small picture has
        // width 0 and fails too, so the large one can stand in for it.
        const bool smallCovers = small.width() >= pixels.width() && small.height() >= pixels.height();
        const QPixmap& source = smallCovers || large.isNull() ? small : large;
        if (source.isNull())
            return QPixmap();
        // Tested again for the chosen source, since the large picture may also fall short, or the
        // small one may have been taken only because there is no large one. A source that falls
        // short keeps its own pixels.
        const bool covers = source.width() >= pixels.width() && source.height() >= pixels.height();
        fitted = source.size() == pixels || !covers
                     ? source
                     : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The source may be the very pixmap held in the cache under its file path. QPixmap is
        // implicitly shared and detaches here, so that entry keeps its own ratio.
        fitted.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, fitted);
    }
    return fitted;
}

void ResUtils::addIconPictures(QIcon& icon, const QString& name, IconStateType state, QIcon::Mode mode)
{
    // Null pictures are skipped one by one, so an icon with only one of the two files still gets
    // that one.
    for (const QPixmap& pixmap : {getIconPixmap(name, state), getIconPixmapAt2x(name, state)})
        if (!pixmap.isNull())
            icon.addPixmap(pixmap, mode, QIcon::Off);
}

QColor ResUtils::getColor(ColorType type)
{
    // Indexed directly by ColorType, so the order must follow the enum and a new colour needs an
    // entry at the same position: Color3 is entry 3, "#5A80E5". Entry 0 is a placeholder that must
    // not reach QLatin1String, which is why index 0 returns earlier.
    static const char* const table[] = {
        nullptr,   "#333333", "#FFFFFF", "#5A80E5", "#666666", "#2F65F4", "#666666", "#E54C3D", "#666666", "#333333",
        "#333333", "#FFFFFF", "#F2F2F2", "#BBBBBB", "#414141", "#F2F2F2", "#BBBBBB", "#AAAAAA", "#333333", "#333333",
        "#333333", "#5A80E5", "#2AB852", "#FF9D25", "#F48800", "#999999", "#15A13C", "#FFFFFF", "#D9D9D9", "#FFFFFF",
    };
    const int index = static_cast<int>(type);
    if (index == 0)
        return QColor();
    if (index < 0 || index >= int(sizeof(table) / sizeof(table[0])))
        return QColor(QStringLiteral("#333333"));
    return QColor(QLatin1String(table[index]));
}

int ResUtils::resolveLanguage(int stored, const QString& localeName)
{
    if (stored >= 1 && stored <= 3)
        return stored;
    // Only the start and end of the name are compared: "zh_HK" gives 3, "zh_CN" or a bare "zh"
    // gives 1, and a name of another language, such as "de_DE", gives 2.
    if (localeName.startsWith(QLatin1String("zh"))) {
        if (localeName.endsWith(QLatin1String("TW")) || localeName.endsWith(QLatin1String("HK"))
            || localeName.endsWith(QLatin1String("MO")))
            return 3;
        return 1;
    }
    return 2;
}

int ResUtils::getSystemLanguage()
{
    return resolveLanguage(ConfigManager::getInstance()->getSystemLanguage(), QLocale::system().name());
}

QLocale ResUtils::languageLocale(int language)
{
    switch (language) {
    case 2:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case 3:
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    default:
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    }
}

namespace {

// The code points of Unicode's Extended_Pictographic property (emoji-data,
// Unicode 15), merged into sorted, disjoint ranges. It takes in the blocks'
// unassigned code points, so emoji of later versions are known too.
struct CodePointRange
{
    char32_t first;
    char32_t last;
};

constexpr CodePointRange kExtendedPictographic[] = {
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049},   {0x2122, 0x2122},
    {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},   {0x231A, 0x231B},   {0x2328, 0x2328},
    {0x2388, 0x2388},   {0x23CF, 0x23CF},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},
    {0x25AA, 0x25AB},   {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FE},   {0x2600, 0x2605},
    {0x2607, 0x2612},   {0x2614, 0x2685},   {0x2690, 0x2705},   {0x2708, 0x2712},   {0x2714, 0x2714},
    {0x2716, 0x2716},   {0x271D, 0x271D},   {0x2721, 0x2721},   {0x2728, 0x2728},   {0x2733, 0x2734},
    {0x2744, 0x2744},   {0x2747, 0x2747},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2763, 0x2767},   {0x2795, 0x2797},   {0x27A1, 0x27A1},   {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},   {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},   {0x3299, 0x3299},
    {0x1F000, 0x1F0FF}, {0x1F10D, 0x1F10F}, {0x1F12F, 0x1F12F}, {0x1F16C, 0x1F171}, {0x1F17E, 0x1F17F},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1AD, 0x1F1E5}, {0x1F201, 0x1F20F}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A}, {0x1F23C, 0x1F23F}, {0x1F249, 0x1F3FA}, {0x1F400, 0x1F53D},
    {0x1F546, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F774, 0x1F77F}, {0x1F7D5, 0x1F7FF}, {0x1F80C, 0x1F80F},
    {0x1F848, 0x1F84F}, {0x1F85A, 0x1F85F}, {0x1F888, 0x1F88F}, {0x1F8AE, 0x1F8FF}, {0x1F90C, 0x1F93A},
    {0x1F93C, 0x1F945}, {0x1F947, 0x1FAFF}, {0x1FC00, 0x1FFFD},
};

// Evaluated at compile time by the static_assert below, so a range added in the wrong place stops
// the build instead of making the binary search miss code points.
constexpr bool sortedAndDisjoint()
{
    for (std::size_t i = 0; i < std::size(kExtendedPictographic); ++i) {
        if (kExtendedPictographic[i].first > kExtendedPictographic[i].last)
            return false;
        if (i > 0 && kExtendedPictographic[i - 1].last >= kExtendedPictographic[i].first)
            return false;
    }
    return true;
}
static_assert(sortedAndDisjoint(), "the look-up below needs sorted, disjoint ranges");

bool isExtendedPictographic(char32_t c)
{
    const auto* end = std::end(kExtendedPictographic);
    // Finds the first range that starts after c, so only the range before it can hold c. For
    // U+2603 that is 2600 to 2605, a match; U+2606 lands on the same range but lies past its end.
    // When c precedes the whole table there is no earlier range, and the begin test keeps it - 1
    // from being formed.
    const auto* it = std::upper_bound(std::begin(kExtendedPictographic), end, c,
                                      [](char32_t value, const CodePointRange& range) { return value < range.first; });
    return it != std::begin(kExtendedPictographic) && c <= (it - 1)->last;
}

} // namespace

bool ResUtils::isEmojiCodePoint(char32_t c)
{
    // Besides the pictographs: the parts that only make up emoji sequences
    // (skin tones, the joiner, the emoji presentation selector, the keycap,
    // the flags' regional indicators and the tag characters).
    return isExtendedPictographic(c) || (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x200D || c == 0xFE0F || c == 0x20E3
           || (c >= 0x1F1E6 && c <= 0x1F1FF) || (c >= 0xE0020 && c <= 0xE007F);
}

bool ResUtils::containsEmoji(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // Emoji above U+FFFF take two UTF-16 units: D83D DE00 is read as U+1F600, and the extra
        // increment skips the second unit. A lone surrogate is tested by its own value, which lies
        // in none of the ranges.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (isEmojiCodePoint(c))
            return true;
    }
    return false;
}

// The pointer is kept as a bare address and never dereferenced here. Adding it twice leaves one
// entry, which stays until removeDeletedObject(); until then, a new object allocated at the same
// address would also be reported as deleted.
void ResUtils::addDeletedObject(void* object)
{
    QMutexLocker locker(&m_objectMutex);
    m_objectList.insert(object);
}

bool ResUtils::isDeleted(void* object)
{
    QMutexLocker locker(&m_objectMutex);
    return m_objectList.contains(object);
}

void ResUtils::removeDeletedObject(void* object)
{
    QMutexLocker locker(&m_objectMutex);
    m_objectList.remove(object);
}

namespace {

// Draws source into (0, 0, size) on a transparent pixmap, clipped to clip.
QPixmap drawClipped(const QPixmap& source, const QSize& size, const QPainterPath& clip)
{
    QPixmap result(size);
    // A new QPixmap has undefined contents, so the area outside the clip must be cleared for the
    // cut corners to be transparent.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipPath(clip, Qt::ReplaceClip);
    painter.drawPixmap(QRect(QPoint(0, 0), size), source);
    return result;
}

// The source scaled to size with the two corners of one side (the top or the
// left) rounded: a rounded band two radii deep along that side, its inner half
// cut away, joined to a rectangle from the band's middle to the far side.
QPixmap oneSideRounded(const QPixmap& source, const QSize& size, int radius, Qt::Edge side)
{
    if (source.isNull())
        return source;
    const bool top = side == Qt::TopEdge;
    const qreal across = top ? size.width() : size.height();
    const qreal deep = top ? size.height() : size.width();
    // A rectangle given along the side (offset and length) and into the picture.
    const auto rect = [top](qreal along, qreal into, qreal length, qreal depth) {
        // Swapping the axes lets one set of steps serve both sides. For a 100 x 60 picture and
        // radius 8, the body is x 0, y 8, 100 x 52 for the top, and x 8, y 0, 92 x 60 for the
        // left.
        return top ? QRectF(along, into, length, depth) : QRectF(into, along, depth, length);
    };
    const QPixmap scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainterPath clip;
    clip.addRoundedRect(rect(0, 0, across, 2 * radius), radius, radius);
    QPainterPath innerHalf;
    innerHalf.addRect(rect(0, radius, across, radius));
    // Of the band, only the first radius is kept, with its two outer corners rounded. The other
    // two rounded corners lie in the half cut away, and the body joins on with square ones.
    clip = clip.subtracted(innerHalf);
    QPainterPath body;
    body.addRect(rect(0, radius, across, deep - radius));
    clip = clip.united(body);
    return drawClipped(scaled, size, clip);
}

} // namespace

QPixmap ResUtils::getRoundRectPixmap(QPixmap source, const QSize& size, int radius)
{
    if (source.isNull())
        return source;
    const QPixmap scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size.width(), size.height()), radius, radius);
    return drawClipped(scaled, size, clip);
}

QPixmap ResUtils::getTopRoundRectPixmap(QPixmap source, const QSize& size, int radius)
{
    return oneSideRounded(source, size, radius, Qt::TopEdge);
}

QPixmap ResUtils::getLeftRoundRectPixmap(QPixmap source, const QSize& size, int radius)
{
    return oneSideRounded(source, size, radius, Qt::LeftEdge);
}

// Takes the piece at its own scale, without stretching. Radii of half the width and height turn
// the clip into an ellipse: a 40 x 40 piece gets radius 20, a circle.
QPixmap ResUtils::cutDiagramRoundPixmap(QPixmap source, const QRect& rect)
{
    if (source.isNull()) {
        qWarning() << "空图片数据";
        return source;
    }
    const int w = rect.width();
    const int h = rect.height();
    const QPixmap piece = source.copy(rect);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), w / 2, h / 2);
    return drawClipped(piece, QSize(w, h), clip);
}

namespace {

// No cipher text of at least one block is shorter: one block is 24 Base64
// characters.
constexpr int kMinStoredPasswordLength = 20;

// An MD5 digest is 16 bytes whatever the length of the key text, exactly what AES_128 demands;
// encode() and decode() return an empty array for any other length. Changing the digest makes
// stored passwords unreadable.
QByteArray passwordKey(const QString& keyText)
{
    return QCryptographicHash::hash(keyText.toUtf8(), QCryptographicHash::Md5);
}

} // namespace

// Base64 of the UTF-8 text enciphered with AES-128 ECB and zero padding,
// keyed by the MD5 digest of the key text.
QString ResUtils::aesEncryption(const QString& keyText, const QString& text)
{
    QAESEncryption aes(QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::ZERO);
    const QByteArray cipherText = aes.encode(text.toUtf8(), passwordKey(keyText), QByteArray());
    return QString::fromLatin1(cipherText.toBase64());
}

// The reverse of aesEncryption(). Anything that does not decipher to a text
// (too short, not whole blocks, not UTF-8 after deciphering) gives an empty
// text: a garbled password in the login field helps nobody.
QString ResUtils::aesDecrypt(const QString& keyText, const QString& base64Text)
{
    const QByteArray stored = base64Text.toUtf8();
    if (stored.size() < kMinStoredPasswordLength)
        return QString();

    QAESEncryption aes(QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::ZERO);
    // Twenty characters pass the length test but decode to at most 15 bytes, which is not a whole
    // block, so decode() returns an empty array and the next test ends the call.
    QByteArray plain = aes.decode(QByteArray::fromBase64(stored), passwordKey(keyText), QByteArray());
    if (plain.isEmpty())
        return QString();
    // Zero padding: the text ends at its first zero byte.
    const int end = plain.indexOf('\0');
    // Cut before the UTF-8 check, so that only the text is judged and no padding reaches the
    // result. Text that itself held a zero character comes back shortened to the part before it.
    if (end >= 0)
        plain.truncate(end);
    // A wrong key still yields whole blocks, only of arbitrary bytes; this check is what rejects
    // most of them.
    if (!isValidUtf8(plain))
        return QString();
    return QString::fromUtf8(plain);
}
