// The add-device dialog's LAN search in a world of 200 unbound cameras, each
// found twice (the search is sent twice), then Add All of them.
//
// Prints:
// - the time the page spent on all 400 notices, and on the longest one;
// - from the last notice to the results painted with every card laid out;
// - the longest GUI stall while the notices land, and during Add All (200
//   requests, 200 answers each closing the cards up), the time the click
//   took, the page's own share of the answers (the events its objects
//   handled: the queued answers, the slices that handle them, its layout)
//   and the longest single event of the GUI thread, to show where a stall
//   comes from. Unbound cameras have no name: each add names its
//   camera "Device n" once it succeeded, and simcloud stores its state file
//   inside that request, on the calling thread.
//
//   bench_device_add [cameras]
#include "BenchSession.h"
#include "DeviceAddDialog.h"
#include "DeviceLANAddWidget.h"
#include "DeviceManager.h"
#include "GroupManager.h"
#include "BasicPushButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray world(int cameras)
{
    QByteArray json = R"({"accounts": [{"userId": "u30000001", "mobile": "86-13700000001", "password": "Wardeye_2026"}],
        "groups": [{"id": "bg0", "name": "Home", "owner": "u30000001", "members": []}], "devices": [
        {"id": "BA00000000", "owner": "u30000001", "group": "bg0", "name": "Own"})";
    for (int i = 1; i <= cameras; ++i)
        json += QStringLiteral(R"(, {"id": "BA%1", "code": "CA%1", "name": "Cam %1"})")
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .toUtf8();
    json += "]}";
    return json;
}

// Notes when the widget paints.
class PaintWatch : public QObject
{
public:
    qint64 paintedAt = -1;
    const QElapsedTimer* clock = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintedAt < 0)
            paintedAt = clock->nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }
};

// Times the events delivered while `watching`: the longest one, with its
// receiver's class and the event type, and those for the page's own objects
// (the page and everything under it, the timer of its answer slices among
// them).
class TimingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool watching = false;
    const QObject* page = nullptr;
    qint64 longest = 0;
    QString longestWhat;
    qint64 pageTotal = 0;
    qint64 pageLongest = 0;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!watching || depth > 0)
            return QApplication::notify(receiver, event);
        // Asked before the event is delivered: the receiver may be gone after.
        const bool mine = underPage(receiver);
        const char* receiverClass = receiver->metaObject()->className();
        const int type = event->type();
        QElapsedTimer spent;
        spent.start();
        ++depth;
        const bool handled = QApplication::notify(receiver, event);
        --depth;
        const qint64 ns = spent.nsecsElapsed();
        if (ns > longest) {
            longest = ns;
            const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            longestWhat = QStringLiteral("%1 to a %2")
                              .arg(typeName ? QString::fromLatin1(typeName) : QString::number(type),
                                   QString::fromLatin1(receiverClass));
        }
        if (mine) {
            pageTotal += ns;
            pageLongest = std::max(pageLongest, ns);
        }
        return handled;
    }

private:
    int depth = 0;

    bool underPage(const QObject* object) const
    {
        for (; object; object = object->parent()) {
            if (object == page)
                return true;
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int cameras = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    QTemporaryDir home;
    BenchSession::useHome(home);
    TimingApplication app(argc, argv);
    QTranslator translator;
    if (translator.load(QStringLiteral(":/Trans/Translation/language_en.qm")))
        QCoreApplication::installTranslator(&translator);
    SdkManager* sdk = BenchSession::startSdk();
    std::string error;
    if (!simcloud_load_world_string(world(cameras).toStdString(), &error)) {
        std::fprintf(stderr, "world: %s\n", error.c_str());
        return 1;
    }
    bool loggedIn = false;
    QObject::connect(sdk, &SdkManager::sendThirdLoginFinished, [&] { loggedIn = true; });
    sdk->userLogin(QStringLiteral("86-13700000001"), QStringLiteral("Wardeye_2026"));
    BenchSession::runUntil([&] { return loggedIn; }, 10000);
    if (!loggedIn || !DeviceManager::getInstance()->exist(QStringLiteral("BA00000000"))) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }
    GroupManager::getInstance();

    // The page's own share of each notice: between a receiver connected
    // before the dialog and one connected after it.
    QElapsedTimer clock;
    clock.start();
    qint64 noticeStart = 0;
    qint64 lastNotice = 0;
    qint64 total = 0;
    qint64 first = 0;
    qint64 longest = 0;
    int notices = 0;
    QObject::connect(sdk, &SdkManager::sendFoundDevice, [&] { noticeStart = clock.nsecsElapsed(); });
    DeviceAddDialog dialog;
    QObject::connect(sdk, &SdkManager::sendFoundDevice, [&] {
        lastNotice = clock.nsecsElapsed();
        const qint64 spent = lastNotice - noticeStart;
        total += spent;
        if (notices == 0)
            first = spent;
        else
            longest = std::max(longest, spent);
        ++notices;
    });
    dialog.show();
    DeviceLANSearchShow* show = dialog.lanPage()->resultsView();
    QWidget* holder = show->grid()->parentWidget();
    PaintWatch watch;
    watch.clock = &clock;
    app.watching = true;
    const double noticeStall = BenchSession::runUntil([&] { return notices >= 2 * cameras; }, 20000);
    app.watching = false;
    const qint64 noticeEvent = app.longest;
    const QString noticeEventWhat = app.longestWhat;
    app.longest = 0;
    holder->installEventFilter(&watch);
    holder->update();
    BenchSession::runUntil([&] { return watch.paintedAt >= 0; }, 5000);
    const QList<DeviceAddItemCard*> cards = show->cards();
    const bool laidOut = std::all_of(cards.begin(), cards.end(), [](DeviceAddItemCard* card) {
        return card->geometry().isValid() && card->isVisibleTo(card->parentWidget());
    });

    std::printf("baseline: none (the figures stand against fixed targets)\n");
    std::printf("notices handled: %d (%d cards)\n", notices, int(cards.size()));
    std::printf("all notices: %.2f ms, per notice %.3f ms, the first (results view shown) %.3f ms, longest of the "
                "rest %.3f ms (target < 2 ms)\n",
                total / 1e6, notices ? total / 1e6 / notices : 0.0, first / 1e6, longest / 1e6);
    std::printf("last notice to the cards painted: %.1f ms%s (target < 100 ms)\n",
                watch.paintedAt >= 0 ? (watch.paintedAt - lastNotice) / 1e6 : -1.0, laidOut ? "" : " (not laid out)");
    std::printf("longest GUI stall while the notices land: %.1f ms, the longest event %.2f ms (%s)\n", noticeStall,
                noticeEvent / 1e6, qPrintable(noticeEventWhat));

    int refused = 0;
    int lastRefusal = 0;
    QObject::connect(sdk, &SdkManager::sendDeviceAddResult, [&](int code) {
        if (code != 0) {
            ++refused;
            lastRefusal = code;
        }
    });
    int answers = 0;
    QObject::connect(sdk, &SdkManager::sendDeviceAddResult, [&] { ++answers; });
    app.page = show;
    app.watching = true;
    const qint64 clickStart = clock.nsecsElapsed();
    show->addAllButton()->click();
    const qint64 click = clock.nsecsElapsed() - clickStart;
    const double addStall = BenchSession::runUntil([&] { return show->cards().isEmpty(); }, 60000);
    app.watching = false;
    std::printf("Add All of %d: %d left, %d refused (last code %d), longest GUI stall %.1f ms (target < 16 ms)\n",
                cameras, int(show->cards().size()), refused, lastRefusal, addStall);
    std::printf("the click sending the requests: %.1f ms\n", click / 1e6);
    std::printf("the page's share of the %d answers: %.1f ms, its longest event %.2f ms; the longest event of all "
                "%.2f ms (%s)\n",
                answers, app.pageTotal / 1e6, app.pageLongest / 1e6, app.longest / 1e6, qPrintable(app.longestWhat));

    dialog.hide();
    DeviceManager::clear();
    GroupManager::clear();
    sdk->destroySdk();
    simcloud_wait_idle(5000);
    return 0;
}
