#pragma once

#include "PlaybackTestSupport.h"

#include "GalleryAccount.h"

#include <QCoreApplication>
#include <QTranslator>

#include <functional>

// The playback sheets' account (PlaybackTestSupport.h's world), and a
// language switch for the rows drawn in Chinese.
namespace PlaybackGallery {

inline std::unique_ptr<GalleryAccount> account()
{
    auto session = std::make_unique<GalleryAccount>(Playback::world(), QString::fromLatin1(Playback::kMobile));
    QTest::qWaitFor(
        [] {
            DeviceInfo* card = DeviceManager::getInstance()->getDeviceInfo(Playback::kCardCam);
            return card && card->hasTfCard();
        },
        10000);
    return session;
}

// Runs `draw` with the simplified Chinese catalogue in force over the
// gallery's English one: widgets made inside read their texts in Chinese.
inline void inChinese(const std::function<void()>& draw)
{
    QTranslator chinese;
    const bool loaded = chinese.load(QStringLiteral(":/Trans/Translation/language_zh_CN.qm"));
    if (loaded)
        QCoreApplication::installTranslator(&chinese);
    draw();
    if (loaded)
        QCoreApplication::removeTranslator(&chinese);
}

} // namespace PlaybackGallery
