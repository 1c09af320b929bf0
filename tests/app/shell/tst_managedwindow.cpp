// Windows under a window manager (openbox, which the test starts on its own
// X server; skipped where it is not installed): a window keeps its state,
// its normal geometry and its place when the first video view joins it and
// its native window is made again for GL, and a drag that starts inside a
// page neither moves nor resizes the main window.
#include "AppLook.h"
#include "BaseDialog.h"
#include "BaseWindow.h"
#include "GlSurface.h"
#include "MetaTypes.h"
#include "PlayController.h"
#include "PlayView.h"
#include "WindowManagerSeam.h"
#include "XServerTest.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

class ManagedProbe : public BaseWindow
{
public:
    ManagedProbe()
    {
        setMinimumSize(400, 300);
        m_page = new QWidget();
        setCentralWidget(m_page);
    }
    QWidget* m_page = nullptr;
};

// A press, release or move the page saw (and ignored, as a page does).
class MouseCount : public QObject
{
public:
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            ++releases;
        return false;
    }
};

// A video view joins `parent`, as a card's or the clip's does when it plays.
std::unique_ptr<PlayController> playIn(QWidget* parent)
{
    auto controller = std::make_unique<PlayController>(QStringLiteral("dev-managed"), win::PlayStreamLive);
    PlayView* view = controller->getView();
    view->setParent(parent);
    view->setGeometry(10, 10, 160, 120);
    view->show();
    return controller;
}

// A page painted in one colour, whatever the style sheet says.
class Filled : public QWidget
{
public:
    Filled(const QColor& colour, QWidget* parent) : QWidget(parent), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

const QColor kBlue(0x20, 0x80, 0xe0);

using XServerTest::serverCorner;

// The window as the server shows it: its place there, at its size.
QRect shownRect(QWidget* window)
{
    return QRect(serverCorner(window), window->size());
}

bool composesGl(QWidget* window)
{
    return window->windowHandle() && window->windowHandle()->surfaceType() == QSurface::RasterGLSurface;
}

} // namespace

class tst_ManagedWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void stateAndNormalGeometryOutliveTheFirstVideo_data();
    void stateAndNormalGeometryOutliveTheFirstVideo();
    void aDialogStaysWhereItIsWhenItsClipPlays_data();
    void aDialogStaysWhereItIsWhenItsClipPlays();
    void aDragFromAPageMovesNothing();
    void aWindowFirstShownMaximisedRestoresToTheManagersPlace();
    void theWindowNeverShowsBlackWhileItIsMadeAgain_data();
    void theWindowNeverShowsBlackWhileItIsMadeAgain();

private:
    static bool showAt(QWidget& window, const QRect& normal);
    // Runs xdotool with the arguments; false when it failed.
    static bool xdotool(const QStringList& arguments);

    QProcess m_manager;
};

void tst_ManagedWindow::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString openbox = XServerTest::openboxProgram();
    if (openbox.isEmpty())
        QSKIP("openbox is not installed");
    MetaTypes::registerAll();
    // As the program runs: windows are raster-only until one holds video.
    GlSurface::useRasterWindows();
    QVERIFY(XServerTest::startWindowManager(m_manager, openbox));
}

void tst_ManagedWindow::cleanupTestCase()
{
    XServerTest::stopWindowManager(m_manager);
}

bool tst_ManagedWindow::showAt(QWidget& window, const QRect& normal)
{
    window.setGeometry(normal);
    window.show();
    // A loaded machine (the whole suite at once) can keep the manager from
    // placing the window for seconds.
    if (!QTest::qWaitForWindowExposed(&window, 15000)) {
        qWarning("the window was not exposed");
        return false;
    }
    if (QTest::qWaitFor([&] { return shownRect(&window) == normal; }, 15000))
        return true;
    qWarning() << "the manager shows the window at" << shownRect(&window) << "not at" << normal;
    return false;
}

bool tst_ManagedWindow::xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

void tst_ManagedWindow::stateAndNormalGeometryOutliveTheFirstVideo_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("maximised") << int(Qt::WindowMaximized);
    QTest::newRow("full screen") << int(Qt::WindowFullScreen);
    QTest::newRow("normal") << int(Qt::WindowNoState);
}

void tst_ManagedWindow::stateAndNormalGeometryOutliveTheFirstVideo()
{
    QFETCH(int, state);
    ManagedProbe window;
    const QRect normal(120, 90, 800, 500);
    QVERIFY(showAt(window, normal));
    QScreen* screen = window.screen();
    const QRect whole = state == Qt::WindowFullScreen  ? screen->geometry()
                        : state == Qt::WindowMaximized ? screen->availableGeometry()
                                                       : normal;
    window.showWindowState(Qt::WindowState(state));
    QTRY_COMPARE(shownRect(&window), whole);
    QVERIFY(!composesGl(&window));

    const std::unique_ptr<PlayController> video = playIn(window.m_page);
    QTRY_VERIFY(composesGl(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(shownRect(&window), whole);
    QCOMPARE(window.isWindowMaximized(), state == Qt::WindowMaximized);
    QCOMPARE(window.isWindowFullScreen(), state == Qt::WindowFullScreen);
    QCOMPARE(window.normalWindowGeometry().size(), normal.size());

    // Restored, the window has its normal size and place back; maximised
    // and restored again, the two still differ.
    window.showWindowState(Qt::WindowNoState);
    QTRY_COMPARE(shownRect(&window), normal);
    window.showWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(shownRect(&window), screen->availableGeometry());
    window.showWindowState(Qt::WindowNoState);
    QTRY_COMPARE(shownRect(&window), normal);
}

void tst_ManagedWindow::aDialogStaysWhereItIsWhenItsClipPlays_data()
{
    QTest::addColumn<QSize>("fixed");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("placed over its window") << QSize(640, 420) << QPoint();
    QTest::newRow("moved by hand") << QSize(640, 420) << QPoint(300, 220);
    QTest::newRow("as tall as the screen") << QSize() << QPoint();
}

void tst_ManagedWindow::aDialogStaysWhereItIsWhenItsClipPlays()
{
    // Over a maximised main window that plays video already, as the event
    // detail dialog is opened.
    ManagedProbe window;
    QVERIFY(showAt(window, QRect(40, 30, 1000, 700)));
    window.showWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(shownRect(&window), window.screen()->availableGeometry());
    const std::unique_ptr<PlayController> live = playIn(window.m_page);
    QTRY_VERIFY(composesGl(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Modal over the window, as the event detail dialog runs.
    BaseDialog dialog(QStringLiteral("Event"), &window);
    dialog.setWindowModality(Qt::ApplicationModal);
    QFETCH(QSize, fixed);
    QFETCH(QPoint, place);
    // Of one size, as the event detail dialog.
    dialog.setFixedSize(fixed.isValid() ? fixed : window.screen()->availableGeometry().size() - QSize(100, 0));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (!place.isNull()) {
        dialog.move(place);
        QTRY_COMPARE(dialog.pos(), place);
    }
    // Where the server shows it, once the manager has placed it (the
    // dialog's own idea of its place may stay at 0, 0 under a manager).
    QTest::qWait(300);
    const QPoint before = serverCorner(&dialog);
    const QSize size = dialog.size();

    const std::unique_ptr<PlayController> clip = playIn(&dialog);
    QTRY_VERIFY(composesGl(&dialog));
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // What the manager does with the window it was given comes after the
    // exposure: a moment for it, then the place is checked.
    QTest::qWait(300);
    QVERIFY(dialog.isVisible());
    QCOMPARE(serverCorner(&dialog), before);
    QCOMPARE(dialog.size(), size);
}

void tst_ManagedWindow::aDragFromAPageMovesNothing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    ManagedProbe window;
    const QRect normal(100, 80, 900, 600);
    QVERIFY(showAt(window, normal));
    MouseCount count;
    window.m_page->installEventFilter(&count);
    auto moveTo = [](const QPoint& p) {
        return xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    };
    const QPoint title = normal.topLeft() + QPoint(normal.width() / 2, 40);
    const QPoint border = normal.bottomLeft() + QPoint(normal.width() / 2, -1);
    const QPoint page = normal.center() + QPoint(0, 40);
    QVERIFY(window.childAt(window.mapFromGlobal(page)) == window.m_page);
    // Over the title bar, then the bottom border: the window sees both.
    QVERIFY(moveTo(title));
    QTRY_COMPARE(window.borderArea(), int(BaseWindow::AreaTitle));
    QVERIFY(moveTo(border));
    QTRY_COMPARE(window.borderArea(), int(BaseWindow::AreaBottom));
    // Then a drag inside the page.
    QVERIFY(moveTo(page));
    QVERIFY(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (const QPoint step : {QPoint(20, 10), QPoint(60, 50), QPoint(-40, 90)})
        QVERIFY(moveTo(page + step));
    QVERIFY(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QTRY_COMPARE(count.releases, 1);
    QCOMPARE(shownRect(&window), normal);
    QCOMPARE(window.borderArea(), int(BaseWindow::AreaNone));
}

void tst_ManagedWindow::aWindowFirstShownMaximisedRestoresToTheManagersPlace()
{
    // Where the manager puts a window of that size that nobody placed.
    const QSize size(900, 600);
    QPoint placed;
    {
        ManagedProbe reference;
        reference.resize(size);
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));
        QTest::qWait(200);
        placed = serverCorner(&reference);
    }
    // The main window opens maximised where no place was kept: the first
    // video must not give it the unchosen 0, 0 for its restore.
    ManagedProbe window;
    window.resize(size);
    window.showWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(shownRect(&window), window.screen()->availableGeometry());
    const std::unique_ptr<PlayController> video = playIn(window.m_page);
    QTRY_VERIFY(composesGl(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(shownRect(&window), window.screen()->availableGeometry());
    window.showWindowState(Qt::WindowNoState);
    QTRY_COMPARE(shownRect(&window), QRect(placed, size));
}

void tst_ManagedWindow::theWindowNeverShowsBlackWhileItIsMadeAgain_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void tst_ManagedWindow::theWindowNeverShowsBlackWhileItIsMadeAgain()
{
    QFETCH(bool, maximised);
    ManagedProbe window;
    auto* page = new Filled(kBlue, window.m_page);
    page->setGeometry(0, 0, 4000, 4000);
    QVERIFY(showAt(window, QRect(150, 100, 700, 450)));
    QScreen* screen = window.screen();
    if (maximised) {
        window.showWindowState(Qt::WindowMaximized);
        QTRY_COMPARE(shownRect(&window), screen->availableGeometry());
    }
    const QRect shown = shownRect(&window);
    // Points of the title bar and the page as the server shows them, read
    // from the screen itself every few milliseconds while the native window
    // is made again: each keeps the colour it had.
    const QList<QPoint> points {shown.topLeft() + QPoint(shown.width() / 2, 20), shown.center(),
                                shown.bottomRight() - QPoint(60, 40)};
    auto seen = [&] {
        QList<QColor> colours;
        for (const QPoint& p : points)
            colours << screen->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
        return colours;
    };
    QTRY_COMPARE(seen().at(1), kBlue);
    const QList<QColor> before = seen();
    QStringList wrong;
    int samples = 0;
    QTimer sampler;
    sampler.setInterval(5);
    connect(&sampler, &QTimer::timeout, [&] {
        ++samples;
        const QList<QColor> now = seen();
        if (now != before)
            wrong << now.at(0).name() + QLatin1Char(' ') + now.at(1).name() + QLatin1Char(' ') + now.at(2).name();
    });
    sampler.start();
    const std::unique_ptr<PlayController> video = playIn(window.m_page);
    QTRY_VERIFY_WITH_TIMEOUT(composesGl(&window), 15000);
    QVERIFY(QTest::qWaitForWindowExposed(&window, 15000));
    QTRY_COMPARE_WITH_TIMEOUT(shownRect(&window), shown, 15000);
    QCOMPARE(window.isWindowMaximized(), maximised);
    // Until whatever covered the window is gone and the window shows itself.
    auto covered = [&] {
        const QWindowList tops = QGuiApplication::topLevelWindows();
        return std::any_of(tops.begin(), tops.end(),
                           [&](QWindow* w) { return w != window.windowHandle() && w->isVisible(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(!covered(), 15000);
    QTest::qWait(300);
    sampler.stop();
    QVERIFY(samples >= 3);
    QVERIFY2(
        wrong.isEmpty(),
        qPrintable(QStringLiteral("%1 of %2 samples differ: %3").arg(wrong.size()).arg(samples).arg(wrong.value(0))));
    QTRY_COMPARE(seen(), before);
}

WARDEYE_QTEST_ENTRY(tst_ManagedWindow)(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppLook::installStyle();
    AppLook::initStyleSheet();
    tst_ManagedWindow tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_managedwindow.moc"
