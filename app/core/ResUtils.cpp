#include "ResUtils.h"

#include "ConfigManager.h"

#include "QAESEncryption.h"
#include "Utf8.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QPixmapCache>
#include <QTextCodec>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QtDebug>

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

QString ResUtils::getIconPath(const QString& name, IconStateType state)
{
    return QStringLiteral(":/Icon/Icon/%1/%2.png").arg(m_IconStateName.value(state), name);
}

QPixmap ResUtils::getIconPixmap(const QString& name, IconStateType state)
{
    // Each icon file is read once: windows full of cards ask for the same
    // few icons many times over.
    const QString path = getIconPath(name, state);
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    if (pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QColor ResUtils::getColor(ColorType type)
{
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

bool ResUtils::isEmojiCharacter(const QChar& c)
{
    const ushort u = c.unicode();
    return u == 0x0000 || u == 0x0009 || u == 0x000A || u == 0x000D || u == 0x00A9 || u == 0x00AE || u == 0x203C
           || u == 0x2049 || (u >= 0x2122 && u <= 0x3299);
}

bool ResUtils::isEmojiCharacter(const QChar& high, const QChar& low)
{
    const ushort h = high.unicode();
    const ushort l = low.unicode();
    if (h == 0xD83C)
        return l >= 0xDD00 && l <= 0xDFFF;
    if (h == 0xD83D)
        return l >= 0xDC00 && l <= 0xDFFF;
    return false;
}

bool ResUtils::containsEmoji(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (isEmojiCharacter(text.at(i)))
            return true;
        if (i > 0 && isEmojiCharacter(text.at(i - 1), text.at(i)))
            return true;
    }
    return false;
}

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
        return top ? QRectF(along, into, length, depth) : QRectF(into, along, depth, length);
    };
    const QPixmap scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainterPath clip;
    clip.addRoundedRect(rect(0, 0, across, 2 * radius), radius, radius);
    QPainterPath innerHalf;
    innerHalf.addRect(rect(0, radius, across, radius));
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
    QByteArray plain = aes.decode(QByteArray::fromBase64(stored), passwordKey(keyText), QByteArray());
    if (plain.isEmpty())
        return QString();
    // Zero padding: the text ends at its first zero byte.
    const int end = plain.indexOf('\0');
    if (end >= 0)
        plain.truncate(end);
    if (!isValidUtf8(plain))
        return QString();
    return QString::fromUtf8(plain);
}
