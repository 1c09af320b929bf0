#include "ConfigManager.h"
#include "GalleryAccount.h"
#include "GallerySheet.h"
#include "LineEditFrame.h"
#include "TransCodeManager.h"
#include "TranscodeAddFileWidget.h"
#include "TranscodeDetailsWidget.h"
#include "TranscodeWindow.h"
#include "simcloud_media_control.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>

namespace {

// An owner with one camera that recorded on its storage card in the
// morning of the sheet's day.
const char* const kTranscodeWorld = R"json({
  "accounts": [{"userId": "u42000002", "mobile": "86-13500000012", "password": "Wardeye_2026"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u42000002", "members": []}],
  "devices": [
    {"id": "TC00000001", "owner": "u42000002", "group": "g1", "name": "Porch",
     "storageCard": {"totalMB": 32768, "freeMB": 16384}}
  ]})json";

const QDate kDay(2026, 3, 10);

void waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Card files of a minute each (120 frames) in `folder`.
QStringList cardFiles(const QString& folder, const QStringList& names)
{
    const QDateTime start(kDay, QTime(7, 0));
    SimcloudDay script;
    script.card = {{start.toMSecsSinceEpoch(), start.addSecs(60 * names.size()).toMSecsSinceEpoch()}};
    simcloud_media_script_day("TC00000001", kDay.toString(Qt::ISODate).toStdString(), script);
    QStringList paths;
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    for (int i = 0; i < names.size(); ++i) {
        const QString path = folder + "/" + names[i];
        simcloud_media_write_card_file("TC00000001", 0, start.addSecs(60 * i).toString(format).toStdString(),
                                       start.addSecs(60 * i + 60).toString(format).toStdString(), path.toStdString());
        paths << path;
    }
    return paths;
}

TranscodeWindow* shownPage()
{
    auto* page = new TranscodeWindow();
    page->resize(1280, 640);
    page->show();
    page->onEnter();
    return page;
}

} // namespace

WARDEYE_GALLERY_SHEET(TranscodeWindow)
{
    GalleryAccount account(kTranscodeWorld, QStringLiteral("13500000012"));
    QTemporaryDir folder;
    const QString out = folder.path() + "/Converted";
    QDir().mkpath(out);
    ConfigManager::getInstance()->setTransCodingPath(out);
    const QStringList files = cardFiles(folder.path(), {"TC00000001_0_20260310070000.data", "porch-morning.ps",
                                                        "a-rather-long-name-of-a-card-file-from-the-porch.data",
                                                        "porch-noon.ps", "porch-evening.data"});

    sheet.addRow("Transcoding page");
    sheet.addCell("start, nothing converting", shownPage());

    // A folder too long for its field: elided in the middle, the whole path
    // in the tool tip.
    const QString longOut = out + "/Converted recordings of the front door camera/June evenings";
    ConfigManager::getInstance()->setTransCodingPath(longOut);
    galleryInLanguages([&](const QString& lang) {
        sheet.addRow("Its folder bar with a long folder (" + lang + ")");
        TranscodeWindow* page = shownPage();
        QWidget* bar = page->pathEdit()->parentWidget();
        sheet.addCell(lang + ", " + page->pathEdit()->shownText(), bar->grab().toImage());
        delete page;
    });
    ConfigManager::getInstance()->setTransCodingPath(out);

    TranscodeWindow* queued = shownPage();
    queued->onAddFilePaths(files.mid(0, 3));
    sheet.addCell("three files queued", queued);

    TranscodeWindow* emptied = shownPage();
    emptied->onAddFilePaths(files.mid(0, 1));
    emptied->addFileWidget()->onCloseItem(emptied->addFileWidget()->getFilePathList().value(0));
    // The row's widget goes with the event loop, as on screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sheet.addCell("queue emptied: Back to the start page", emptied);

    // The first conversion fails after 50 frames (its bar at 40 of 120); the
    // others go at 400 ms a step, three at a time, the last one waiting.
    TranscodeWindow* progress = shownPage();
    simcloud_media_fail_next_conversion(50);
    simcloud_media_set_conversion_pace(400);
    TransCodeManager* queue = TransCodeManager::getInstance();
    // The rows change when the queue's signals arrive, after the library's
    // state.
    bool failed = false;
    int progressed = 0;
    QObject watch;
    QObject::connect(queue, &TransCodeManager::sendTransFailed, &watch, [&failed] { failed = true; });
    QObject::connect(queue, &TransCodeManager::sendTaskProgressChange, &watch, [&progressed] { ++progressed; });
    progress->onAddFilePaths(files);
    progress->onTransBtnClicked();
    waitFor([&] { return failed && progressed >= 5; }, 8000);
    sheet.addCell("failed, converting and waiting rows", progress);

    for (TransCodeInfo* job : queue->getTransInfoList())
        queue->stopTask(job->getTaskId());
    simcloud_media_set_conversion_pace(0);
    simcloud_media_fail_next_conversion(-1);
    simcloud_wait_idle(5000);
    QCoreApplication::sendPostedEvents();
}
