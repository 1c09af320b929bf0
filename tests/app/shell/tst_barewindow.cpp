// The window base on an X server without a window manager (run on a private
// Xvfb server, nothing else on it): nobody answers a frameless window's
// requests there, so it maximises, goes full screen and restores by its own
// geometry, and its minimise button is off. What the screen shows is read
// back from the server, so a window left at its old size, a black border or
// a clipped edge shows.
#include "../model/ModelSession.h"

#include "AppLook.h"
#include "BaseWindow.h"
#include "ConfigManager.h"
#include "GlobalMessage.h"
#include "IconButton.h"
#include "MainFullWidget.h"
#include "MainWindow.h"
#include "WindowManagerSeam.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

class BareProbe : public BaseWindow
{
public:
    BareProbe() { setMinimumSize(400, 300); }
    QWidget* titleWidget() const { return m_titleWidget; }
    IconButton* minButton() const { return m_minBtn; }
    IconButton* maxButton() const { return m_maxBtn; }
    int margin() const { return m_backgroundWidget->layout()->contentsMargins().left(); }
};

const QColor kTitle("#F4F7FF");
const QColor kBody("#F2F2F2");

// The colour the X server shows at a screen point.
QColor shownAt(const QPoint& point)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
}

void doubleClickTitle(BareProbe& window)
{
    QWidget* title = window.titleWidget();
    const QPoint local(title->width() / 2, title->height() / 2);
    QMouseEvent event(QEvent::MouseButtonDblClick, local, title->mapTo(&window, local), title->mapToGlobal(local),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(title, &event);
}

} // namespace

class tst_BareWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.reset(); }
    void cleanup() { WindowManagerSeam::reset(); }

    void noManagerIsSeen();
    void maximiseRestoreAndFullScreenByGeometry();
    void minimiseIsOffWithoutManager();
    void fullWindowDisplayTakesTheScreen();

private:
    // Shows the window at `normal` and waits until the server shows it.
    static bool showAt(BaseWindow& window, const QRect& normal);
    // The window covers `area` on the screen edge to edge: its title at the
    // top-left corner and its body at the bottom-right one.
    static bool covers(const QRect& area);
    // The same for a window in no state: inside its 4 px border, past the
    // title's rounded corner, and nothing of it beyond its right edge.
    static bool coversNormal(const QRect& normal);

    std::unique_ptr<ModelSession> m_session;
};

void tst_BareWindow::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_session = std::make_unique<ModelSession>();
}

bool tst_BareWindow::showAt(BaseWindow& window, const QRect& normal)
{
    window.setGeometry(normal);
    window.show();
    return QTest::qWaitForWindowExposed(&window) && QTest::qWaitFor([&] { return coversNormal(normal); });
}

bool tst_BareWindow::covers(const QRect& area)
{
    return shownAt(area.topLeft()) == kTitle && shownAt(area.bottomRight()) == kBody;
}

bool tst_BareWindow::coversNormal(const QRect& normal)
{
    // Right of the window the screen shows no more of it: a picture left
    // over from the larger state would still show the title bar there.
    return shownAt(normal.topLeft() + QPoint(10, 10)) == kTitle && shownAt(normal.bottomRight() - QPoint(4, 4)) == kBody
           && shownAt(normal.topRight() + QPoint(6, 30)) != kTitle;
}

void tst_BareWindow::noManagerIsSeen()
{
    // The display's own answer: the private server runs no manager.
    QVERIFY(!WindowManagerSeam::running());
    WindowManagerSeam::setCheck([] { return true; });
    QVERIFY(WindowManagerSeam::running());
    WindowManagerSeam::reset();
    QVERIFY(!WindowManagerSeam::running());

    // A manager that starts is seen at once, and so is one that ends: it
    // names its check window in the root window, and the check window
    // names itself.
    xcb_connection_t* manager = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(manager));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(manager)).data;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(manager, xcb_intern_atom(manager, 0, sizeof(name) - 1, name),
                                                          nullptr);
    QVERIFY(atom);
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    const xcb_window_t window = xcb_generate_id(manager);
    xcb_create_window(manager, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    for (const xcb_window_t named : {screen->root, window})
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, named, check, XCB_ATOM_WINDOW, 32, 1, &window);
    std::free(xcb_get_input_focus_reply(manager, xcb_get_input_focus(manager), nullptr));
    QVERIFY(WindowManagerSeam::running());
    xcb_destroy_window(manager, window);
    std::free(xcb_get_input_focus_reply(manager, xcb_get_input_focus(manager), nullptr));
    QVERIFY(!WindowManagerSeam::running());
    xcb_delete_property(manager, screen->root, check);
    xcb_disconnect(manager);
}

void tst_BareWindow::maximiseRestoreAndFullScreenByGeometry()
{
    BareProbe window;
    const QRect normal(120, 90, 700, 450);
    QVERIFY(showAt(window, normal));
    QScreen* screen = window.screen();
    const QRect available = screen->availableGeometry();
    const QRect whole = screen->geometry();

    window.maxButton()->click();
    QVERIFY(window.isWindowMaximized());
    QCOMPARE(window.geometry(), available);
    QCOMPARE(window.margin(), 0);
    QVERIFY(window.maxButton()->isChecked());
    // No border and nothing cut off: the title at the very corner, the body
    // at the opposite one.
    QTRY_VERIFY(covers(available));

    window.maxButton()->click();
    QVERIFY(!window.isWindowMaximized());
    QCOMPARE(window.geometry(), normal);
    QCOMPARE(window.margin(), 4);
    QVERIFY(!window.maxButton()->isChecked());
    QTRY_VERIFY(coversNormal(normal));

    doubleClickTitle(window);
    QCOMPARE(window.geometry(), available);
    doubleClickTitle(window);
    QCOMPARE(window.geometry(), normal);

    window.showWindowState(Qt::WindowFullScreen);
    QVERIFY(window.isWindowFullScreen());
    QCOMPARE(window.geometry(), whole);
    QTRY_VERIFY(covers(whole));
    // From full screen, maximised and back: the normal place is kept.
    window.showWindowState(Qt::WindowMaximized);
    QCOMPARE(window.geometry(), available);
    window.showWindowState(Qt::WindowNoState);
    QCOMPARE(window.geometry(), normal);
    QCOMPARE(window.normalWindowGeometry(), normal);
    QTRY_VERIFY(coversNormal(normal));
}

void tst_BareWindow::minimiseIsOffWithoutManager()
{
    BareProbe window;
    const QRect normal(50, 60, 600, 400);
    QVERIFY(showAt(window, normal));
    QVERIFY(!window.minButton()->isEnabled());
    window.onMinBtnClicked();
    QCoreApplication::processEvents();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QTRY_VERIFY(coversNormal(normal));

    // Where a manager runs, minimise is on.
    WindowManagerSeam::setCheck([] { return true; });
    window.hide();
    window.show();
    QVERIFY(window.minButton()->isEnabled());
}

void tst_BareWindow::fullWindowDisplayTakesTheScreen()
{
    // A main window as it opens: maximised, no pages needed.
    MainWindow window;
    window.showWindowState(Qt::WindowMaximized);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.isBuilt());
    QScreen* screen = window.screen();
    QCOMPARE(window.geometry(), screen->availableGeometry());

    // Placed by hand on the window: it gets its place back the same way.
    auto* shown = new QWidget(&window);
    shown->setGeometry(10, 100, 200, 100);
    emit GlobalMessage::getInstance()->sendFullWidget(shown);
    QVERIFY(window.isWindowFullScreen());
    QCOMPARE(window.geometry(), screen->geometry());
    window.fullHost()->onQuit();
    QVERIFY(window.isWindowMaximized());
    QCOMPARE(window.geometry(), screen->availableGeometry());

    // Closed while full screen from the normal state: the normal state and
    // place are stored.
    const QRect normal(30, 40, 1420, 820);
    window.showWindowState(Qt::WindowNoState);
    window.setGeometry(normal);
    emit GlobalMessage::getInstance()->sendFullWidget(shown);
    QCOMPARE(window.geometry(), screen->geometry());
    QVERIFY(window.close());
    QCOMPARE(ConfigManager::getInstance()->getWindowType(), WindowType_Normal);
    QCOMPARE(ConfigManager::getInstance()->getWindowRect(), normal);
}

WARDEYE_QTEST_ENTRY(tst_BareWindow)(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppLook::installStyle();
    AppLook::initStyleSheet();
    tst_BareWindow tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_barewindow.moc"
