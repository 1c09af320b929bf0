// Toasts show above the window they belong to, on an X server of their own:
// with no window manager, and under openbox when WARDEYE_TEST_OPENBOX is set
// (the test starts it; skipped where it is not installed). The stacking
// order is read back from the server, so a toast mapped under its window
// shows as such; and the toast names its window as the one it is the
// transient of, which a window manager keeps it above whatever it stacked
// before. Each window is tried on part of its screen and covering the whole
// of it, as the login window on a small screen or the main window restored
// on 1366x768 does: openbox stacks a frameless window that covers its screen
// as a full-screen one, above the windows kept above the others, so a toast
// that is not its transient goes under it.
#include "ShellTest.h"

#include "BaseWindow.h"
#include "LoginWindow.h"
#include "MsgTipDialog.h"
#include "UserRegisterWidget.h"
#include "WindowManagerSeam.h"
#include "XServerTest.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

const QString kSignUpCodeRefused = QStringLiteral("The verification code is wrong or has expired");

// The windows that are children of the root, bottom to top, and the child of
// the root that holds `window` (its frame under a window manager).
struct ServerStacking
{
    QList<xcb_window_t> order;
    xcb_window_t holder = 0;
    bool viewable = false;
};

ServerStacking readServerStacking(xcb_window_t window)
{
    ServerStacking stacking;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    stacking.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    for (xcb_window_t at = window; at && !stacking.holder;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, at), nullptr);
        if (!tree)
            break;
        if (tree->parent == root)
            stacking.holder = at;
        at = tree->parent;
        std::free(tree);
    }
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
            stacking.order.append(children[i]);
        std::free(tree);
    }
    xcb_disconnect(connection);
    return stacking;
}

// The window that `window` says it is the transient of (WM_TRANSIENT_FOR),
// which a window manager keeps it above.
xcb_window_t transientFor(xcb_window_t window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t owner = 0;
    if (reply && xcb_get_property_value_length(reply) >= int(sizeof(xcb_window_t)))
        owner = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    xcb_disconnect(connection);
    return owner;
}

// Whether the server shows `upper` mapped and stacked above `lower`.
bool serverShowsAbove(QWidget* upper, QWidget* lower)
{
    const ServerStacking top = readServerStacking(xcb_window_t(upper->winId()));
    const ServerStacking bottom = readServerStacking(xcb_window_t(lower->winId()));
    return top.viewable && top.holder && bottom.holder
           && top.order.indexOf(top.holder) > top.order.indexOf(bottom.holder);
}

// What the server shows of `widget`'s window as soon as it is viewable,
// read on the program's own connection, so after every request the program
// made; polled without handling an event, so the program paints nothing
// meanwhile. Null when it is not viewable within five seconds.
QImage serverPicture(QWidget* widget)
{
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_window_t window = xcb_window_t(widget->winId());
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (viewable)
            break;
        if (waited.elapsed() > 5000)
            return QImage();
        QThread::msleep(2);
    }
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window),
                                                                nullptr);
    if (!geometry)
        return QImage();
    const int width = geometry->width;
    const int height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
    if (!reply)
        return QImage();
    const QImage picture = QImage(xcb_get_image_data(reply), width, height, QImage::Format_ARGB32_Premultiplied).copy();
    std::free(reply);
    return picture;
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

MsgTipToast* stackedToastWithText(const QString& text)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* toast = qobject_cast<MsgTipToast*>(widget); toast && toast->text() == text)
            return toast;
    }
    return nullptr;
}

class ToastOwnerProbe : public BaseWindow
{
public:
    ToastOwnerProbe() { setMinimumSize(400, 300); }
};

} // namespace

class tst_ToastStacking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { dropToasts(); }

    void aLoginToastShowsAboveTheLoginWindow_data() { windowCovers(); }
    void aLoginToastShowsAboveTheLoginWindow();
    void aToastShowsAboveItsWindowAfterAFolderChooser_data() { windowCovers(); }
    void aToastShowsAboveItsWindowAfterAFolderChooser();
    void aToastStandsClearOfAnOpenQuestion_data();
    void aToastStandsClearOfAnOpenQuestion();
    void aToastShowsItsTextFromItsFirstMoment();

private:
    static void windowCovers();

    std::unique_ptr<ModelSession> m_session;
    QProcess m_manager;
};

void tst_ToastStacking::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    if (qEnvironmentVariableIsSet("WARDEYE_TEST_OPENBOX")) {
        const QString openbox = XServerTest::openboxProgram();
        if (openbox.isEmpty())
            QSKIP("openbox is not installed");
        QVERIFY(XServerTest::startWindowManager(m_manager, openbox));
    }
    m_session = std::make_unique<ModelSession>();
}

void tst_ToastStacking::cleanupTestCase()
{
    m_session.reset();
    XServerTest::stopWindowManager(m_manager);
}

// Whether the window covers the whole of its screen.
void tst_ToastStacking::windowCovers()
{
    QTest::addColumn<bool>("wholeScreen");
    QTest::newRow("part of the screen") << false;
    QTest::newRow("the whole screen") << true;
}

void tst_ToastStacking::aLoginToastShowsAboveTheLoginWindow()
{
    QFETCH(bool, wholeScreen);
    LoginWindow window;
    window.placeOn(nullptr);
    if (wholeScreen) {
        // As on a screen no larger than the window is drawn for.
        window.setFixedSize(window.screen()->size());
        window.move(window.screen()->geometry().topLeft());
    }
    window.show();
    // The user works in it: it has the focus.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (wholeScreen)
        QTRY_COMPARE(window.frameGeometry(), window.screen()->geometry());
    // As a refused sign-up reports it, on its page.
    MsgTipToast::showMisTips(kSignUpCodeRefused, window.registerPage());
    MsgTipToast* toast = stackedToastWithText(kSignUpCodeRefused);
    QVERIFY(toast);
    QTRY_VERIFY(serverShowsAbove(toast, &window));
    QCOMPARE(transientFor(xcb_window_t(toast->winId())), xcb_window_t(window.winId()));
    // And it stays there once the server and the manager are done with it.
    QTest::qWait(200);
    QVERIFY(serverShowsAbove(toast, &window));
}

void tst_ToastStacking::aToastShowsAboveItsWindowAfterAFolderChooser()
{
    QFETCH(bool, wholeScreen);
    ToastOwnerProbe window;
    window.setGeometry(wholeScreen ? QGuiApplication::primaryScreen()->geometry() : QRect(120, 90, 800, 500));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (wholeScreen)
        QTRY_COMPARE(window.frameGeometry(), window.screen()->geometry());
    {
        // The folder chooser, opened over the window and cancelled.
        QFileDialog chooser(&window, QStringLiteral("Find Directory"));
        chooser.setFileMode(QFileDialog::Directory);
        chooser.setOption(QFileDialog::ShowDirsOnly);
        chooser.open();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        chooser.reject();
        QTRY_VERIFY(!chooser.isVisible());
    }
    window.activateWindow();
    QTest::qWait(50);
    const QString text = QStringLiteral("Snapshot saved");
    MsgTipToast::showMisTips(text, &window);
    MsgTipToast* toast = stackedToastWithText(text);
    QVERIFY(toast);
    QTRY_VERIFY(serverShowsAbove(toast, &window));
    QCOMPARE(transientFor(xcb_window_t(toast->winId())), xcb_window_t(window.winId()));
    // And it stays there once the server and the manager are done with it.
    QTest::qWait(200);
    QVERIFY(serverShowsAbove(toast, &window));
}

void tst_ToastStacking::aToastStandsClearOfAnOpenQuestion_data()
{
    QTest::addColumn<bool>("wholeScreen");
    QTest::addColumn<bool>("questionLow");
    QTest::newRow("part of the screen, question centred") << false << false;
    QTest::newRow("part of the screen, question low") << false << true;
    QTest::newRow("the whole screen, question centred") << true << false;
    QTest::newRow("the whole screen, question low") << true << true;
}

// A toast of a window with a modal question open over it (a download ends
// under the sign-out question) stands beside the question, below it where
// there is room, else above it, on its screen; those that follow stack
// there too.
void tst_ToastStacking::aToastStandsClearOfAnOpenQuestion()
{
    QFETCH(bool, wholeScreen);
    QFETCH(bool, questionLow);
    ToastOwnerProbe window;
    window.setGeometry(wholeScreen ? QGuiApplication::primaryScreen()->geometry() : QRect(120, 90, 800, 600));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (wholeScreen)
        QTRY_COMPARE(window.frameGeometry(), window.screen()->geometry());
    MsgTipDialog question(QStringLiteral("Downloads running or waiting: 1\nThey will be stopped.\nAre you sure?"),
                          &window);
    question.setModal(true);
    question.show();
    QVERIFY(QTest::qWaitForWindowExposed(&question));
    if (questionLow) {
        const QRect area = window.geometry() & window.screen()->availableGeometry();
        question.move(question.x(), area.bottom() - question.frameGeometry().height() - 20);
        QTRY_VERIFY(question.frameGeometry().bottom() > area.bottom() - 60);
    }
    QCOMPARE(QApplication::activeModalWidget(), &question);
    const QRect covered = question.frameGeometry();
    const QRect screen = window.screen()->availableGeometry();
    const QStringList texts {QStringLiteral("Video download complete (Camera 1)"),
                             QStringLiteral("Video transcoding complete (card.data)")};
    for (const QString& text : texts)
        MsgTipToast::showMisTips(text, &window);
    for (const QString& text : texts) {
        MsgTipToast* toast = stackedToastWithText(text);
        QVERIFY(toast);
        QTRY_VERIFY(toast->isVisible());
        const QRect place = toast->frameGeometry();
        QVERIFY2(!place.intersects(covered), qPrintable(text));
        QVERIFY2(screen.contains(place), qPrintable(text));
        if (questionLow)
            QVERIFY(place.bottom() < covered.top());
        else
            QVERIFY(place.top() > covered.bottom());
    }
    question.reject();
}

// What the server shows of a toast the moment it is mapped is the toast as
// it paints itself, text and all: not what lay beneath it (the window, or a
// toast that has just moved out of its way, with that toast's text) and not
// a black box, however long the program takes to paint it. The second toast
// stands where the first one was.
void tst_ToastStacking::aToastShowsItsTextFromItsFirstMoment()
{
    ToastOwnerProbe window;
    window.setGeometry(120, 90, 800, 500);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::qWait(100);
    for (const QString& text : {QStringLiteral("The device is already in the list"),
                                QStringLiteral("Device added successfully (WDP0000032)")}) {
        MsgTipToast::showMisTips(text, &window);
        MsgTipToast* toast = stackedToastWithText(text);
        QVERIFY(toast);
        const QImage first = serverPicture(toast);
        QVERIFY2(!first.isNull(), qPrintable(text));
        QTRY_VERIFY(toast->testAttribute(Qt::WA_Mapped));
        QTest::qWait(100);
        const QImage painted = serverPicture(toast);
        // The painted toast: its translucent black box with white text.
        const QRgb middle = painted.pixel(2, painted.height() / 2);
        QVERIFY2(qAlpha(middle) > 100 && qAlpha(middle) < 200 && qRed(middle) == 0, qPrintable(text));
        QVERIFY2(differingPixels(first, painted) == 0,
                 qPrintable(QStringLiteral("%1: %2 of %3 pixels shown before it painted itself")
                                .arg(text)
                                .arg(differingPixels(first, painted))
                                .arg(painted.width() * painted.height())));
    }
}

WARDEYE_SHELL_TEST_MAIN(tst_ToastStacking)
#include "tst_toaststacking.moc"
