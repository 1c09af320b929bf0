#pragma once

#include <QChar>
#include <QColor>
#include <QIcon>
#include <QLocale>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>

// Icon states; each one is also the name of a folder of the icon resources.
// Only Normal, Hover and Disabled have pictures: Pressed and Checked give
// null pixmaps.
enum IconStateType : int {
    Normal = 0,
    Hover = 1,
    Pressed = 2,
    Checked = 3,
    Disabled = 4,
};

// Palette index for ResUtils::getColor. ColorNone (0) is "no colour": an
// invalid QColor, which colour setters read as "leave unchanged".
enum ColorType : int {
    ColorNone = 0,
    Color1,
    Color2,
    Color3,
    Color4,
    Color5,
    Color6,
    Color7,
    Color8,
    Color9,
    Color10,
    Color11,
    Color12,
    Color13,
    Color14,
    Color15,
    Color16,
    Color17,
    Color18,
    Color19,
    Color20,
    Color21,
    Color22,
    Color23,
    Color24,
    Color25,
    Color26,
    Color27,
    Color28,
    Color29,
};

// Shared resources, palette, language choice, emoji test, pixmap shaping and
// the deleted-object registry. All members are static.
class ResUtils : public QObject
{
    Q_OBJECT

public:
    explicit ResUtils(QObject* parent = nullptr);

    // Resource paths and pictures. A missing resource gives a null pixmap,
    // silently. Pixmaps belong to the GUI thread; the path functions may run
    // anywhere.
    static QPixmap getImagePixmap(const QString& name);
    static QString getGifPath(const QString& name);
    static QString getIconPath(const QString& name, IconStateType state);
    static QPixmap getIconPixmap(const QString& name, IconStateType state);
    // The resources hold each icon drawn at its size and at twice it
    // ("NAME@2x.png"), for screens of twice the density.
    static QPixmap getIconPixmapAt2x(const QString& name, IconStateType state);
    // The icon's picture for a place of `size` device-independent pixels on
    // a screen of pixel ratio `ratio`: of its two pictures, the smallest that
    // covers the place in device pixels, scaled down to it, with
    // devicePixelRatio `ratio`, so it is `size` device-independent pixels.
    // When neither covers the place, the larger one as it is (smaller than
    // the place: drawn into it, it is scaled up). Null when the icon has no
    // picture in that state.
    static QPixmap getIconPixmap(const QString& name, IconStateType state, const QSize& size, qreal ratio);
    // Adds the icon's two pictures of `state` to `icon` as its pixmaps of
    // `mode`: QIcon draws the smallest that covers its place at the screen's
    // density and scales it down, never up. Nothing when the icon has no
    // picture in that state.
    static void addIconPictures(QIcon& icon, const QString& name, IconStateType state, QIcon::Mode mode);

    // Fixed palette; ColorNone gives an invalid colour, values outside the
    // table give #333333.
    static QColor getColor(ColorType type);

    // 1 simplified Chinese, 2 English, 3 traditional Chinese: the stored
    // choice when it is 1 to 3, else resolved from the system locale.
    // The remembered password's envelope: Base64 of the UTF-8 text enciphered
    // with AES-128 ECB and zero padding, keyed by the MD5 digest of keyText.
    // aesDecrypt gives an empty text for anything that does not decipher.
    static QString aesEncryption(const QString& keyText, const QString& text);
    static QString aesDecrypt(const QString& keyText, const QString& base64Text);

    static int getSystemLanguage();
    // The locale that formats dates, days and numbers in a language (1 to 3
    // as above; anything else is simplified Chinese).
    static QLocale languageLocale(int language);
    // The rule behind getSystemLanguage, for a given stored value and locale
    // name such as "zh_HK".
    static int resolveLanguage(int stored, const QString& localeName);

    // Emoji: Unicode's Extended_Pictographic code points, and the code
    // points that only occur inside emoji sequences (skin tones U+1F3FB to
    // U+1F3FF, U+200D, U+FE0F, U+20E3, the regional indicators and the tag
    // characters). Letters of every script, kana and CJK included, are not.
    static bool isEmojiCodePoint(char32_t c);
    // Whether the text holds an emoji code point (surrogate pairs read as one).
    static bool containsEmoji(const QString& text);

    // Deleted-object registry: addresses of destroyed objects whose answers
    // may still arrive on SDK threads. All three take the registry lock and
    // may be called from any thread.
    static void addDeletedObject(void* object);
    static bool isDeleted(void* object);
    static void removeDeletedObject(void* object);

    // Pixmap shaping (GUI thread). A null source is returned unchanged.
    static QPixmap getRoundRectPixmap(QPixmap source, const QSize& size, int radius);
    static QPixmap getTopRoundRectPixmap(QPixmap source, const QSize& size, int radius);
    static QPixmap getLeftRoundRectPixmap(QPixmap source, const QSize& size, int radius);
    static QPixmap cutDiagramRoundPixmap(QPixmap source, const QRect& rect);

    // Folder name of each icon state.
    static QMap<IconStateType, QString> getIconStateString();

    static QMap<IconStateType, QString> m_IconStateName;

private:
    static QSet<void*> m_objectList;
    static QMutex m_objectMutex;
};
