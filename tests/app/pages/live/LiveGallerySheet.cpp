// The live grid on the demo account, as a new user sees it: cameras playing,
// one offline, the battery camera asleep with its wake-up button, and a
// stream that timed out with its Keep Playing button. Then one live card
// with its overlay tool bar on each page: normal, zoom, recording, replay.
#include "GallerySheet.h"
#include "GalleryDemoAccount.h"

#include "ConfigManager.h"
#include "DeviceManager.h"
#include "LiveTool.h"
#include "MetaTypes.h"
#include "PlayView.h"
#include "RecordPlayVideoManager.h"
#include "RecordVideoInfo.h"
#include "ReviewPlayCardWidget.h"
#include "ReviewPlayView.h"
#include "SdkManager.h"
#include "simcloud_control.h"

#include <QDate>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {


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
    // Pictures on every playing card: the sheet shows a moment of the streams.
    QTest::qWait(1500);
    return view;
}

// A card playing `deviceId` with its overlay bar shown in `page`: 0 normal,
// 1 zoom, 3 recording, 4 instant replay.
ReviewPlayCardWidget* card(const QString& deviceId, int page, const QSize& size)
{
    auto* card = new ReviewPlayCardWidget();
    card->setProperty("splitNum", 4);
    card->resize(size);
    card->show();
    card->setPlayDevice(deviceId);
    QTest::qWaitFor([card] { return card->getPlayView()->isVisible(); }, 20000);
    if (page == 1)
        card->onToolBtnClicked(LiveTool::Zoom);
    else if (page == 3)
        card->onToolBtnClicked(LiveTool::Record);
    else if (page == 4)
        card->onToolBtnClicked(LiveTool::Replay);
    card->showToolWidget();
    // Pictures, and the recording bar's first ticks: a moment of the stream.
    QTest::qWait(1500);
    return card;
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

WARDEYE_GALLERY_SHEET(ReviewPlayCardWidget)
{
    DemoAccount account;
    QTemporaryDir records;
    ConfigManager::getInstance()->setRecordDownloadPath(records.path());
    // Instant replay plays from today's cached list: a camera that recorded
    // in the last five minutes.
    RecordPlayVideoManager* cache = RecordPlayVideoManager::getInstance();
    const QStringList candidates = {"WDP0000003", "WDP0000006", "WDP0000007", "WDP0000008", "WDP0000004"};
    for (const QString& id : candidates)
        cache->updateRecordList(id, QDateTime::currentDateTime());
    QString replayed = candidates.first();
    QTest::qWaitFor(
        [&] {
            for (const QString& id : candidates) {
                RecordVideoInfo info;
                if (cache->getStartTime(id, QDateTime::currentDateTime().addSecs(-300), info)) {
                    replayed = id;
                    return true;
                }
            }
            return false;
        },
        10000);

    for (const QSize& size : {QSize(480, 300), QSize(260, 170)}) {
        sheet.addRow(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
        sheet.addCell(QStringLiteral("normal"), card(QStringLiteral("WDP0000001"), 0, size));
        sheet.addCell(QStringLiteral("zoom"), card(QStringLiteral("WDP0000001"), 1, size));
        sheet.addCell(QStringLiteral("recording"), card(QStringLiteral("WDP0000002"), 3, size));
        sheet.addCell(QStringLiteral("instant replay"), card(replayed, 4, size));
    }
    sheet.addRow(QStringLiteral("picture-in-picture offered"));
    sheet.addCell(QStringLiteral("pop-up camera"), card(QStringLiteral("WDP0000009"), 0, QSize(480, 300)));
}
