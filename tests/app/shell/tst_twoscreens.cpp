// Windows on two monitors, on an X server of its own without a window
// manager (tests/app/twoscreens-test): a 1920 x 1080 primary screen and a
// 1366 x 768 one to its right, run at a scale of 1 and of 2. A place kept on
// the second screen comes back there, the main window maximised there fills
// it, a title-bar drag across the screens follows the pointer, the first
// video leaves a window where it is, and the login window after a sign-out
// opens where the main window was. Places are checked where the server shows
// them, in its own pixels.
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

} // namespace twoscreens

class tst_TwoScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.reset(); }
    void cleanup();

    void serverPointsMapByTheirScreen();
    void aKeptPlaceComesBackOnItsScreen_data();
    void aKeptPlaceComesBackOnItsScreen();
    void maximisedOnTheSmallerScreenFillsIt();
    void aMaximisedWindowComesBackMaximisedOnItsScreen_data();
    void aMaximisedWindowComesBackMaximisedOnItsScreen();
    void theLoginWindowOpensWhereTheMainWindowWas();
    void aDragAcrossTheScreensFollowsThePointer();
    void theFirstVideoLeavesTheWindowWhereItIs_data();
    void theFirstVideoLeavesTheWindowWhereItIs();

private:
    QScreen* m_first = nullptr;
    QScreen* m_second = nullptr;
    std::unique_ptr<ModelSession> m_session;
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
    QVERIFY(m_second->geometry().left() > m_first->geometry().right());
    QVERIFY(!WindowManagerSeam::running());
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
            QCOMPARE(ScreenFit::fromNative(origin + offset), logical);
            QCOMPARE(ScreenFit::toNative(logical), origin + offset);
        }
    }
}

void tst_TwoScreens::aKeptPlaceComesBackOnItsScreen_data()
{
    // Where the place was kept: on a screen (its available geometry's
    // top-left plus the offset), or below the desktop, on none.
    QTest::addColumn<int>("keptOn");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("shownOn");
    QTest::newRow("filling the second screen") << 1 << QPoint(0, 0) << 1;
    QTest::newRow("over the second screen's right edge") << 1 << QPoint(300, 40) << 1;
    QTest::newRow("on the first screen") << 0 << QPoint(20, 30) << 0;
    QTest::newRow("on no screen") << -1 << QPoint() << 0;
}

void tst_TwoScreens::aKeptPlaceComesBackOnItsScreen()
{
    QFETCH(int, keptOn);
    QFETCH(QPoint, offset);
    QFETCH(int, shownOn);
    const QSize size(1500, 900);
    const QRect kept = keptOn < 0 ? QRect(m_second->geometry().left(), 3000, size.width(), size.height())
                                  : QRect((keptOn ? m_second : m_first)->availableGeometry().topLeft() + offset, size);
    QScreen* screen = shownOn ? m_second : m_first;
    ConfigManager* config = ConfigManager::getInstance();
    config->setWindowType(WindowType_Normal);
    config->setWindowRect(kept);
    QVERIFY(ModelSession::loginDemo());
    MainObject object;
    MainWindow* main = object.mainWindow();
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    const QRect area = screen->availableGeometry();
    const QRect expected = ScreenFit::inside(kept, area);
    QTRY_COMPARE(main->geometry(), expected);
    QTRY_COMPARE(twoscreens::shownRect(main), twoscreens::serverRect(expected, screen));
    QTRY_COMPARE(main->screen(), screen);
    // Its least size is that screen's, not the first's.
    QCOMPARE(main->minimumSize(), QSize(1400, 800).boundedTo(area.size()));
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
    twoscreens::Probe window;
    const QRect first = m_first->availableGeometry();
    const QRect start(first.right() - 550, first.top() + 60, 500, 300);
    window.setGeometry(start);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint corner = ScreenFit::toNative(start.topLeft(), m_first);
    QTRY_COMPARE(twoscreens::serverCorner(&window), corner);
    // Pressed on the title bar, dragged in steps onto the second screen.
    const QPoint press = ScreenFit::toNative(start.topLeft() + QPoint(120, 40), m_first);
    // Over the window first, then onto the title bar: the window sees the
    // move there.
    QVERIFY(twoscreens::pointerTo(press + QPoint(0, 60)));
    QVERIFY(twoscreens::pointerTo(press));
    QTRY_COMPARE(window.borderArea(), int(BaseWindow::AreaTitle));
    QVERIFY(twoscreens::xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (const int dx : {100, 300, 500, 700, 900, 1100}) {
        const QPoint step(dx, 10);
        QVERIFY(twoscreens::pointerTo(press + step));
        QTRY_COMPARE(twoscreens::serverCorner(&window), corner + step);
    }
    QVERIFY(twoscreens::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QTRY_COMPARE(window.screen(), m_second);
    QCOMPARE(twoscreens::serverCorner(&window), corner + QPoint(1100, 10));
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
