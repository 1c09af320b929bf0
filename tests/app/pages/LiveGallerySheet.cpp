// The live grid on the demo account, as a new user sees it: cameras playing,
// one offline, the battery camera asleep with its wake-up button, and a
// stream that timed out with its Keep Playing button.
#include "GallerySheet.h"

#include "ConfigManager.h"
#include "DeviceManager.h"
#include "MetaTypes.h"
#include "PlayView.h"
#include "ReviewPlayCardWidget.h"
#include "ReviewPlayView.h"
#include "SdkManager.h"
#include "simcloud_control.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

namespace {

class DemoAccount
{
public:
    DemoAccount()
    {
        MetaTypes::registerAll();
        simcloud_set_live_events(false);
        simcloud_load_demo_world();
        SdkManager* sdk = SdkManager::getInstance();
        sdk->initSdk();
        QEventLoop loop;
        QObject::connect(sdk, &SdkManager::sendThirdLoginFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        sdk->userLogin(QStringLiteral("13800000001"), QStringLiteral("Wardeye#2026"));
        loop.exec();
        simcloud_wait_idle(5000);
        QTest::qWait(500);
    }

    ~DemoAccount()
    {
        DeviceManager::clear();
        SdkManager::getInstance()->destroySdk();
        simcloud_wait_idle(5000);
        QCoreApplication::sendPostedEvents();
    }
};

// A grid of `mode` panes with the given cameras in order; waits until every
// card that may play shows its picture. `timedOut` gets the ended-stream
// report once it plays.
ReviewPlayView* grid(SplitScreenMode mode, const QStringList& cameras, const QSize& size,
                     const QString& timedOut = QString())
{
    ConfigManager::getInstance()->setReviewSplitScreenMode(mode);
    auto* view = new ReviewPlayView();
    view->setStyleSheet(QStringLiteral("background:#1E1E1E"));
    view->resize(size);
    view->onSplitModeChange(mode, -1);
    view->show();
    const QList<ReviewPlayCardWidget*> cards = view->getCardList();
    for (int i = 0; i < cameras.size() && i < cards.size(); ++i)
        cards.at(i)->setPlayDevice(cameras.at(i));
    QTest::qWaitFor(
        [&] {
            for (ReviewPlayCardWidget* card : cards) {
                if (card->getMaskState() == PlayMask::LoadingLive && !card->getPlayView()->isVisible())
                    return false;
            }
            return true;
        },
        20000);
    if (ReviewPlayCardWidget* card = view->findCard(timedOut))
        card->onPlayStateChange(timedOut, win::PlayRecordEnded);
    // Pictures on every playing card.
    QTest::qWait(1500);
    return view;
}

QStringList demoCameras()
{
    QStringList ids;
    for (DeviceInfo* device : DeviceManager::getInstance()->getDeviceInfoList())
        ids.append(device->getDeviceId());
    return ids;
}

} // namespace

WARDEYE_GALLERY_SHEET(ReviewPlayView)
{
    DemoAccount account;
    const QStringList all = demoCameras();

    sheet.addRow(QStringLiteral("1 pane"));
    sheet.addCell(QStringLiteral("playing"), grid(SplitScreen_1, {"WDP0000001"}, QSize(640, 400)));

    sheet.addRow(QStringLiteral("4 panes: playing, offline, sleeping, timed out"));
    sheet.addCell(
        QStringLiteral("selected card 0"),
        grid(SplitScreen_4, {"WDP0000001", "WDP0000005", "WDP0000022", "WDP0000002"}, QSize(640, 400), "WDP0000002"));

    sheet.addRow(QStringLiteral("8 panes"));
    sheet.addCell(QStringLiteral("large card on the main stream"), grid(SplitScreen_8, all.mid(0, 8), QSize(800, 500)));

    sheet.addRow(QStringLiteral("25 panes"));
    sheet.addCell(QStringLiteral("the account's cameras"), grid(SplitScreen_25, all.mid(0, 25), QSize(1000, 625)));
}
