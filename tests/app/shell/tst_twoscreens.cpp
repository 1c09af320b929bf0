// Windows on two monitors, on an X server of its own (tests/app/twoscreens-test):
// a 1920 x 1080 primary screen and a 1366 x 768 one to its right, its left
// or above it (TWOSCREENS_LAYOUT), run at a scale of 1 and of 2, with no
// window manager and under openbox (WARDEYE_TEST_OPENBOX, which the test
// starts). A place kept on the second screen comes back there, wholly on
// it, also one larger than that screen or one that grows past its edge to
// the window's minimum; the main window maximised there fills it and comes
// back inside it; a title-bar drag across the screens follows the pointer,
// and one that leaves the window partly on no screen, or a move by another
// program, ends with it wholly on a screen; the first video leaves a window
// where it is, also one whose corner is on one screen and its centre on the
// other, and one straddling the two; and the login window after a
// sign-out opens where the main window was. Places are checked where the
// server shows them, in its own pixels.
#include "ShellTest.h"
#include "XServerTest.h"

#include "BaseWindow.h"
#include "ConfigManager.h"
#include "GlSurface.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "PlayController.h"
#include "PlayView.h"
#include "ScreenFit.h"
#include "WindowManagerSeam.h"

#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <memory>

namespace twoscreens {

class Probe : public BaseWindow
{
public:
    Probe()
    {
        setMinimumSize(300, 200);
        m_page = new QWidget();
        setCentralWidget(m_page);
    }
    QWidget* m_page = nullptr;
};

using XServerTest::serverCorner;

// Long enough for a window manager on a loaded machine.
constexpr int kSettle = 20000;

// The logical rectangle in the server's pixels, mapped by its screen.
QRect serverRect(const QRect& logical, const QScreen* screen)
{
    const QPoint corner = ScreenFit::toNative(logical.topLeft(), screen);
    return QRect(corner, (QSizeF(logical.size()) * screen->devicePixelRatio()).toSize());
}

QRect shownRect(QWidget* window)
{
    return QRect(serverCorner(window), (QSizeF(window->size()) * window->devicePixelRatioF()).toSize());
}

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool pointerTo(const QPoint& native)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(native.x()), QString::number(native.y())});
}

bool composesGl(QWidget* window)
{
    return window->windowHandle() && window->windowHandle()->surfaceType() == QSurface::RasterGLSurface;
}

// The screens as the desktop lays them out along the line from one to the
// other: `before` left of or above `after`, `along` the unit step from the
// first towards the second.
struct Sides
{
    QScreen* before = nullptr;
    QScreen* after = nullptr;
    QPoint along;
};

Sides sidesOf(QScreen* first, QScreen* second)
{
    const QRect one = first->geometry();
    const QRect two = second->geometry();
    const bool beside = two.left() > one.right() || one.left() > two.right();
    const bool secondFirst = beside ? two.left() < one.left() : two.top() < one.top();
    return {secondFirst ? second : first, secondFirst ? first : second, beside ? QPoint(1, 0) : QPoint(0, 1)};
}

} // namespace twoscreens

class tst_TwoScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase()
    {
        m_session.reset();
        XServerTest::stopWindowManager(m_manager);
    }
    void cleanup();

    void serverPointsMapByTheirScreen();
    void aKeptPlaceComesBackOnItsScreen_data();
    void aKeptPlaceComesBackOnItsScreen();
    void maximisedOnTheSmallerScreenFillsIt();
    void aMaximisedWindowComesBackMaximisedOnItsScreen_data();
    void aMaximisedWindowComesBackMaximisedOnItsScreen();
    void theLoginWindowOpensWhereTheMainWindowWas();
    void aDragAcrossTheScreensFollowsThePointer();
    void aDragOntoTheSmallerScreenEndsWhollyOnIt();
    void aMoveByOthersEndsWhollyOnTheScreens();
    void theFirstVideoLeavesTheWindowWhereItIs_data();
    void theFirstVideoLeavesTheWindowWhereItIs();
    void theFirstVideoLeavesAStraddlingWindowWhereItIs_data();
    void theFirstVideoLeavesAStraddlingWindowWhereItIs();

private:
    QScreen* m_first = nullptr;
    QScreen* m_second = nullptr;
    std::unique_ptr<ModelSession> m_session;
    QProcess m_manager;
};

void tst_TwoScreens::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::screens().size(), 2);
    m_first = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != m_first)
            m_second = screen;
    }
    QVERIFY(!m_first->geometry().intersects(m_second->geometry()));
    if (qEnvironmentVariableIsSet("WARDEYE_TEST_OPENBOX")) {
        const QString openbox = XServerTest::openboxProgram();
        if (openbox.isEmpty())
            QSKIP("openbox is not installed");
        QVERIFY(XServerTest::startWindowManager(m_manager, openbox));
    } else {
        QVERIFY(!WindowManagerSeam::running());
    }
    // As the program runs: windows are raster-only until one holds video.
    GlSurface::useRasterWindows();
    m_session = std::make_unique<ModelSession>();
}

void tst_TwoScreens::cleanup()
{
    QVERIFY(signOutAndReset());
    QFile::remove(m_session->home().configPath() + QStringLiteral("/system/config.ini"));
}

void tst_TwoScreens::serverPointsMapByTheirScreen()
{
    // Each screen keeps its origin; a distance from it is divided by the
    // screen's ratio.
    for (QScreen* screen : {m_first, m_second}) {
        const QPoint origin = screen->geometry().topLeft();
        const qreal ratio = screen->devicePixelRatio();
        for (const QPoint offset : {QPoint(0, 0), QPoint(80, 60), QPoint(600, 300)}) {
            const QPoint logical = origin + (QPointF(offset) / ratio).toPoint();
            QCOMPARE(ScreenFit::placeAtNative(origin + offset, QSize(1, 1), nullptr), logical);
            QCOMPARE(ScreenFit::toNative(logical), origin + offset);
        }
    }
}

void tst_TwoScreens::aKeptPlaceComesBackOnItsScreen_data()
{
    // Where the place was kept: on a screen (its available geometry's
    // top-left plus the offset), or below the desktop, on none; its size (an
    // empty one: the second screen's available size); whether the window
    // comes at a start or after a sign-in in the login window.
    QTest::addColumn<int>("keptOn");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<int>("shownOn");
    const QSize large(1500, 900);
    QTest::newRow("filling the second screen") << 1 << QPoint(0, 0) << large << false << 1;
    // A third of the screen in, as wide and tall as the screen: a place
    // whose centre is on the second screen in every layout and at every
    // scale (an offset of -1, -1: that one).
    QTest::newRow("over the second screen's right edge") << 1 << QPoint(-1, -1) << QSize() << false << 1;
    QTest::newRow("larger than the second screen, at a sign-in") << 1 << QPoint(0, 0) << QSize(1600, 1000) << true << 1;
    QTest::newRow("the second screen's size, at a sign-in") << 1 << QPoint(0, 0) << QSize() << true << 1;
    // Smaller than the window's least size there: grown to it, the window
    // would run past the screen's right and bottom edges where it was.
    QTest::newRow("growing past the second screen's edges") << 1 << QPoint(80, 60) << QSize(1200, 640) << false << 1;
    QTest::newRow("on the first screen") << 0 << QPoint(20, 30) << large << false << 0;
    QTest::newRow("on no screen") << -1 << QPoint() << large << false << 0;
}

void tst_TwoScreens::aKeptPlaceComesBackOnItsScreen()
{
    QFETCH(int, keptOn);
    QFETCH(QPoint, offset);
    QFETCH(QSize, size);
    QFETCH(bool, signIn);
    QFETCH(int, shownOn);
    const QSize secondSize = m_second->availableGeometry().size();
    if (size.isEmpty())
        size = secondSize;
    if (offset == QPoint(-1, -1))
        offset = QPoint(secondSize.width() / 3, 30);
    const QRect below(m_second->geometry().left(), 3000, size.width(), size.height());
    const QRect kept = keptOn < 0 ? below
                                  : QRect((keptOn ? m_second : m_first)->availableGeometry().topLeft() + offset, size);
    QScreen* screen = shownOn ? m_second : m_first;
    ConfigManager* config = ConfigManager::getInstance();
    config->setWindowType(WindowType_Normal);
    config->setWindowRect(kept);
    MainObject object;
    if (signIn) {
        QVERIFY(object.loginWindow());
        QVERIFY(QTest::qWaitForWindowExposed(object.loginWindow()));
        QVERIFY(ModelSession::loginDemo());
        object.onLoginClose(true);
    } else {
        QVERIFY(ModelSession::loginDemo());
    }
    MainWindow* main = object.mainWindow();
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // At least the window's least size on that screen, wholly on it.
    const QRect area = screen->availableGeometry();
    const QSize minimum = QSize(1400, 800).boundedTo(area.size());
    const QRect expected = ScreenFit::inside(QRect(kept.topLeft(), kept.size().expandedTo(minimum)), area);
    QVERIFY(area.contains(expected));
    QTRY_COMPARE_WITH_TIMEOUT(main->geometry(), expected, twoscreens::kSettle);
    QTRY_COMPARE_WITH_TIMEOUT(twoscreens::shownRect(main), twoscreens::serverRect(expected, screen),
                              twoscreens::kSettle);
    QTRY_COMPARE_WITH_TIMEOUT(main->screen(), screen, twoscreens::kSettle);
    QCOMPARE(main->minimumSize(), minimum);
    // It stays so: a late word of the screen the window was first made on
    // would raise its minimum and grow it.
    QTest::qWait(300);
    QCOMPARE(main->geometry(), expected);
    QCOMPARE(main->minimumSize(), minimum);
    // Restored from maximised, it has that place back.
    main->onMaxBtnClicked();
    QTRY_COMPARE_WITH_TIMEOUT(twoscreens::shownRect(main), twoscreens::serverRect(area, screen), twoscreens::kSettle);
    QTRY_COMPARE_WITH_TIMEOUT(main->geometry(), area, twoscreens::kSettle);
    main->onMaxBtnClicked();
    QTRY_COMPARE_WITH_TIMEOUT(twoscreens::shownRect(main), twoscreens::serverRect(expected, screen),
                              twoscreens::kSettle);
    QCOMPARE(main->geometry(), expected);
    // The place kept for the next start is the one shown. Closed without
    // ending the test's application.
    disconnect(main, &MainWindow::sendQuit, nullptr, nullptr);
    QVERIFY(main->close());
    QCOMPARE(config->getWindowRect(), expected);
}

void tst_TwoScreens::maximisedOnTheSmallerScreenFillsIt()
{
    ConfigManager* config = ConfigManager::getInstance();
    config->setWindowType(WindowType_Normal);
    const QRect kept(m_second->availableGeometry().topLeft(), QSize(1500, 900));
    config->setWindowRect(kept);
    QVERIFY(ModelSession::loginDemo());
    MainObject object;
    MainWindow* main = object.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QTRY_COMPARE(main->screen(), m_second);
    const QRect normal = main->geometry();
    main->onMaxBtnClicked();
    QVERIFY(main->isWindowMaximized());
    QTRY_COMPARE(twoscreens::shownRect(main), twoscreens::serverRect(m_second->availableGeometry(), m_second));
    // Restored, the window has its place on that screen back.
    main->onMaxBtnClicked();
    QTRY_COMPARE(twoscreens::shownRect(main), twoscreens::serverRect(normal, m_second));
}

void tst_TwoScreens::aMaximisedWindowComesBackMaximisedOnItsScreen_data()
{
    // Whether a normal place on the second screen is kept with the state:
    // at the next start the login window is on the first screen, and the
    // kept place says where the main window was. Without one, the screen
    // the user signed in on does.
    QTest::addColumn<bool>("keptPlace");
    QTest::newRow("a start, with its kept normal place") << true;
    QTest::newRow("a sign-in on the second screen") << false;
}

void tst_TwoScreens::aMaximisedWindowComesBackMaximisedOnItsScreen()
{
    QFETCH(bool, keptPlace);
    ConfigManager* config = ConfigManager::getInstance();
    config->setWindowType(WindowType_Maximized);
    if (keptPlace)
        config->setWindowRect(QRect(m_second->availableGeometry().topLeft() + QPoint(20, 20), QSize(1500, 900)));
    MainObject object;
    LoginWindow* login = object.loginWindow();
    QVERIFY(login);
    QVERIFY(QTest::qWaitForWindowExposed(login));
    if (!keptPlace) {
        login->move(m_second->availableGeometry().topLeft() + QPoint(40, 40));
        QTRY_COMPARE(login->screen(), m_second);
    }
    QVERIFY(ModelSession::loginDemo());
    object.onLoginClose(true);
    MainWindow* main = object.mainWindow();
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QVERIFY(main->isWindowMaximized());
    QTRY_COMPARE(main->screen(), m_second);
    QTRY_COMPARE(twoscreens::shownRect(main), twoscreens::serverRect(m_second->availableGeometry(), m_second));
}

void tst_TwoScreens::theLoginWindowOpensWhereTheMainWindowWas()
{
    // At start, on the primary screen.
    {
        MainObject object;
        QVERIFY(object.loginWindow());
        QVERIFY(QTest::qWaitForWindowExposed(object.loginWindow()));
        QVERIFY(m_first->availableGeometry().contains(object.loginWindow()->geometry()));
    }
    ConfigManager* config = ConfigManager::getInstance();
    config->setWindowType(WindowType_Normal);
    config->setWindowRect(QRect(m_second->availableGeometry().topLeft(), QSize(1500, 900)));
    QVERIFY(ModelSession::loginDemo());
    MainObject object;
    QVERIFY(QTest::qWaitForWindowExposed(object.mainWindow()));
    QTRY_COMPARE(object.mainWindow()->screen(), m_second);
    object.mainWindow()->logout();
    LoginWindow* login = object.loginWindow();
    QVERIFY(login);
    QVERIFY(QTest::qWaitForWindowExposed(login));
    // Whole on that screen, at any scale.
    QVERIFY2(
        m_second->availableGeometry().contains(login->geometry()),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(login->x()).arg(login->y()).arg(login->width()).arg(login->height())));
    QTRY_COMPARE(login->screen(), m_second);
}

void tst_TwoScreens::aDragAcrossTheScreensFollowsThePointer()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    // From the first screen's side that faces the second, onto the second.
    const twoscreens::Sides sides = twoscreens::sidesOf(m_first, m_second);
    const bool secondBefore = sides.before == m_second;
    const QPoint toward = secondBefore ? -sides.along : sides.along;
    twoscreens::Probe window;
    const QRect first = m_first->availableGeometry();
    const QSize size(500, 300);
    QRect start(QPoint(), size);
    if (sides.along.x()) {
        start.moveTop(first.top() + 60);
        start.moveLeft(secondBefore ? first.left() + 50 : first.right() - 550);
    } else {
        start.moveLeft(first.left() + 60);
        start.moveTop(secondBefore ? first.top() + 20 : first.bottom() - 320);
    }
    window.setGeometry(start);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint corner = ScreenFit::toNative(start.topLeft(), m_first);
    QTRY_COMPARE_WITH_TIMEOUT(twoscreens::serverCorner(&window), corner, twoscreens::kSettle);
    // Pressed on the title bar, dragged in steps onto the second screen.
    const QPoint press = ScreenFit::toNative(start.topLeft() + QPoint(120, 40), m_first);
    // Over the window first, then onto the title bar: the window sees the
    // move there.
    QVERIFY(twoscreens::pointerTo(press + QPoint(0, 60)));
    QVERIFY(twoscreens::pointerTo(press));
    QTRY_COMPARE_WITH_TIMEOUT(window.borderArea(), int(BaseWindow::AreaTitle), twoscreens::kSettle);
    QVERIFY(twoscreens::xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    // Across: 1100 px sideways, 700 px up or down (the second screen is
    // 768 px tall), with a step aside that the drag follows too.
    const QList<int> distances = sides.along.x() ? QList<int> {100, 300, 500, 700, 900, 1100}
                                                 : QList<int> {100, 200, 300, 400, 500, 600, 700};
    const QPoint aside(toward.y() ? 10 : 0, toward.x() ? 10 : 0);
    QPoint step;
    for (const int distance : distances) {
        step = toward * distance + aside;
        QVERIFY(twoscreens::pointerTo(press + step));
        QTRY_COMPARE_WITH_TIMEOUT(twoscreens::serverCorner(&window), corner + step, twoscreens::kSettle);
    }
    QVERIFY(twoscreens::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QTRY_COMPARE_WITH_TIMEOUT(window.screen(), m_second, twoscreens::kSettle);
    QCOMPARE(twoscreens::serverCorner(&window), corner + step);
}

void tst_TwoScreens::aDragOntoTheSmallerScreenEndsWhollyOnIt()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    // A window sized as the main window is (at least 1400 x 800, bounded by
    // its screen), dragged by its title from the first screen until its
    // corner is 150 x 90 server pixels into the second. Shrunk to that
    // screen's whole size as it came there, it hangs past the second
    // screen's outer edge, or below it beside the larger first one: when
    // the button is let go, it comes wholly onto the second screen.
    twoscreens::Probe window;
    ScreenFit::setSizes(&window, QSize(1400, 800), QSize(1500, 900));
    const QRect first = m_first->availableGeometry();
    const QRect start = ScreenFit::inside(QRect(first.topLeft() + QPoint(210, 90), window.size()), first);
    window.setGeometry(start);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint corner = ScreenFit::toNative(start.topLeft(), m_first);
    QTRY_COMPARE_WITH_TIMEOUT(twoscreens::serverCorner(&window), corner, twoscreens::kSettle);
    const QPoint press = ScreenFit::toNative(start.topLeft() + QPoint(120, 40), m_first);
    QVERIFY(twoscreens::pointerTo(press + QPoint(0, 60)));
    QVERIFY(twoscreens::pointerTo(press));
    QTRY_COMPARE_WITH_TIMEOUT(window.borderArea(), int(BaseWindow::AreaTitle), twoscreens::kSettle);
    QVERIFY(twoscreens::xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    const QPoint target = ScreenFit::toNative(m_second->availableGeometry().topLeft(), m_second) + QPoint(150, 90);
    const QPoint across = target - corner;
    for (int step = 1; step <= 6; ++step) {
        QVERIFY(twoscreens::pointerTo(press + across * step / 6));
        QTest::qWait(50);
    }
    QTRY_COMPARE_WITH_TIMEOUT(window.screen(), m_second, twoscreens::kSettle);
    QVERIFY(twoscreens::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    const QRect area = twoscreens::serverRect(m_second->availableGeometry(), m_second);
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(twoscreens::shownRect(&window)),
                              qPrintable(QStringLiteral("%1,%2 %3x%4")
                                             .arg(twoscreens::shownRect(&window).x())
                                             .arg(twoscreens::shownRect(&window).y())
                                             .arg(twoscreens::shownRect(&window).width())
                                             .arg(twoscreens::shownRect(&window).height())),
                              twoscreens::kSettle);
    // And stays there.
    QTest::qWait(300);
    QVERIFY(area.contains(twoscreens::shownRect(&window)));
}

void tst_TwoScreens::aMoveByOthersEndsWhollyOnTheScreens()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    // Moved by another program (a window manager's own move), half past
    // the second screen's outer edge, the window comes back wholly onto it;
    // moved to straddle the two screens side by side, whole on them, it
    // stays where it was put.
    twoscreens::Probe window;
    ScreenFit::setSizes(&window, QSize(300, 200), QSize(400, 300));
    const QRect second = m_second->availableGeometry();
    window.setGeometry(QRect(second.topLeft() + QPoint(40, 40), window.size()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect area = twoscreens::serverRect(second, m_second);
    QTRY_VERIFY_WITH_TIMEOUT(area.contains(twoscreens::shownRect(&window)), twoscreens::kSettle);
    const QString id = QString::number(window.winId());
    const twoscreens::Sides sides = twoscreens::sidesOf(m_first, m_second);
    const bool secondBefore = sides.before == m_second;
    // Half of it past the second screen's edge that faces no screen.
    const QSize shown = twoscreens::shownRect(&window).size();
    QPoint outside = area.topLeft() + QPoint(40, 40);
    if (sides.along.x())
        outside.setX(secondBefore ? area.left() - shown.width() / 2 : area.right() - shown.width() / 2);
    else
        outside.setY(secondBefore ? area.top() - shown.height() / 2 : area.bottom() - shown.height() / 2);
    QVERIFY(twoscreens::xdotool(
        {QStringLiteral("windowmove"), id, QString::number(outside.x()), QString::number(outside.y())}));
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(twoscreens::shownRect(&window)),
                              qPrintable(QStringLiteral("%1,%2")
                                             .arg(twoscreens::serverCorner(&window).x())
                                             .arg(twoscreens::serverCorner(&window).y())),
                              twoscreens::kSettle);
}

void tst_TwoScreens::theFirstVideoLeavesTheWindowWhereItIs_data()
{
    // The window's place from the second screen's top-left, and its size.
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QSize>("size");
    QTest::newRow("near the left edge") << QPoint(40, 30) << QSize(320, 240);
    QTest::newRow("over the right edge") << QPoint(500, 30) << QSize(320, 240);
    // At a scale of 2, a place read without its screen's origin (the whole
    // native place halved) falls between the screens. A window this wide
    // still reaches into the second screen from there, is made by that
    // screen's origin and lands at the desktop's left; a narrow one is made
    // by the primary's, which happens to give the same native place.
    QTest::newRow("wider than the screens' gap") << QPoint(40, 0) << QSize(1000, 300);
}

void tst_TwoScreens::theFirstVideoLeavesTheWindowWhereItIs()
{
    QFETCH(QPoint, offset);
    QFETCH(QSize, size);
    twoscreens::Probe window;
    const QRect place(m_second->availableGeometry().topLeft() + offset, size);
    window.setGeometry(place);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint corner = ScreenFit::toNative(place.topLeft(), m_second);
    QTRY_COMPARE(twoscreens::serverCorner(&window), corner);

    auto video = std::make_unique<PlayController>(QStringLiteral("dev-twoscreens"), win::PlayStreamLive);
    PlayView* view = video->getView();
    view->setParent(window.m_page);
    view->setGeometry(10, 10, 160, 120);
    view->show();
    QTRY_VERIFY(twoscreens::composesGl(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    QCOMPARE(twoscreens::serverCorner(&window), corner);
    QCOMPARE(window.geometry(), place);
}

void tst_TwoScreens::theFirstVideoLeavesAStraddlingWindowWhereItIs_data()
{
    // Whether the window follows its screens as the main window does
    // (sized by ScreenFit::setSizes): shown whole across the two screens,
    // it stays where it is when it is made again.
    QTest::addColumn<bool>("followsScreens");
    QTest::newRow("a plain window") << false;
    QTest::newRow("a window sized for its screens") << true;
}

void tst_TwoScreens::theFirstVideoLeavesAStraddlingWindowWhereItIs()
{
    QFETCH(bool, followsScreens);
    // Its corner on one screen, 120 server pixels from the other, and its
    // centre on that other: the toolkit places the window by the screen
    // under its centre, and so must the place it is made again at. At a
    // scale of 2 with the second screen on the right, the corner's screen
    // put the window 900 px to the left of where it is, a place that also
    // reaches into the second screen when the window is this long: the
    // toolkit then made it by the second screen's origin, far to the left.
    const twoscreens::Sides sides = twoscreens::sidesOf(m_first, m_second);
    const QRect edge = sides.before->geometry();
    const qreal ratio = sides.before->devicePixelRatio();
    // One wholly on the two screens: 600 server pixels along, the second
    // screen's 768 pixels across at most.
    const QSize size = !followsScreens ? (sides.along.x() ? QSize(1100, 300) : QSize(300, 1000))
                                       : (QSizeF(sides.along.x() ? QSize(600, 400) : QSize(400, 600)) / ratio).toSize();
    const QPoint native = sides.along.x() ? QPoint(edge.left() + int((edge.width()) * ratio) - 120, edge.top() + 30)
                                          : QPoint(edge.left() + 40, edge.top() + int(edge.height() * ratio) - 120);
    const QPoint place = ScreenFit::placeAtNative(native, size, nullptr);
    twoscreens::Probe window;
    if (followsScreens)
        ScreenFit::setSizes(&window, QSize(200, 150), size);
    window.setGeometry(QRect(place, size));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(twoscreens::serverCorner(&window), native, twoscreens::kSettle);
    QTRY_COMPARE_WITH_TIMEOUT(window.screen(), sides.after, twoscreens::kSettle);

    auto video = std::make_unique<PlayController>(QStringLiteral("dev-straddling"), win::PlayStreamLive);
    PlayView* view = video->getView();
    view->setParent(window.m_page);
    view->setGeometry(10, 10, 160, 120);
    view->show();
    QTRY_VERIFY_WITH_TIMEOUT(twoscreens::composesGl(&window), twoscreens::kSettle);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    QTRY_COMPARE_WITH_TIMEOUT(twoscreens::serverCorner(&window), native, twoscreens::kSettle);
    QCOMPARE(window.geometry(), QRect(place, size));
}

WARDEYE_QTEST_ENTRY(tst_TwoScreens)(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppLook::installStyle();
    AppLook::initStyleSheet();
    tst_TwoScreens tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_twoscreens.moc"
