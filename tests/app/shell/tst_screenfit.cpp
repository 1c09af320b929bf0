// Windows and dialogs on a small screen, on an X server of its own without a
// window manager: run at 1366 x 768 (a common laptop), at 2560 x 1600 at a
// scale of 2 (1280 x 800 to the program) and at 1920 x 1080 at a scale of 2
// (960 x 540). The main window, the login window and the largest dialogs
// fit the screen with their buttons on it (a dialog's body scrolls to each
// of its own), and the main window maximises and restores within it.
#include "../model/ModelSession.h"

#include "AlarmEventDetailDialog.h"
#include "AppLook.h"
#include "BaseContentWindow.h"
#include "DeviceAddDialog.h"
#include "DeviceSharingDialog.h"
#include "DownloadDetailsDialog.h"
#include "EventVideoDownloadDialog.h"
#include "GroupDetailedDialog.h"
#include "IconButton.h"
#include "LoginWindow.h"
#include "MainWindow.h"
#include "ReviewToolBarsView.h"
#include "ReviewWindow.h"
#include "ScreenFit.h"
#include "VideoTourDeviceSelectionDialog.h"
#include "VideoTourSiteButton.h"
#include "VideoTourSiteDialog.h"
#include "WindowManagerSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using DialogFactory = std::function<QDialog*(QWidget* parent)>;

// The main window's title-bar buttons: minimise, maximise, close.
QList<QAbstractButton*> windowButtons(MainWindow& window)
{
    QList<QAbstractButton*> found;
    for (const char* tip : {"btn_text_tooltip_minimize", "btn_text_tooltip_maximize", "btn_text_tooltip_exit"}) {
        for (IconButton* button : window.findChildren<IconButton*>()) {
            if (button->toolTip() == BaseWindow::tr(tip))
                found << button;
        }
    }
    return found;
}

QString text(const QSize& size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

QString text(const QRect& rect)
{
    return QStringLiteral("%1, %2, ").arg(rect.x()).arg(rect.y()) + text(rect.size());
}

QRect onScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

Q_DECLARE_METATYPE(DialogFactory)

class tst_ScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.reset(); }

    void aPlaceIsBroughtInside_data();
    void aPlaceIsBroughtInside();
    void mainWindowFitsAndMaximisesWithin();
    void loginWindowFits();
    void liveToolBarFitsTheWindow();
    void largeDialogsFit_data();
    void largeDialogsFit();
    void aDialogThatCannotCentreOnItsParentCentresOnTheScreen();

private:
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    std::unique_ptr<ModelSession> m_session;
};

void tst_ScreenFit::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(!WindowManagerSeam::running());
    // The screens this test is run on: smaller than the sizes the windows
    // are drawn for.
    const QSize screen = available().size();
    QVERIFY2(screen == QSize(1366, 768) || screen == QSize(1280, 800) || screen == QSize(960, 540),
             qPrintable(text(screen)));
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
}

void tst_ScreenFit::aPlaceIsBroughtInside_data()
{
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");
    const QRect laptop(0, 0, 1366, 768);
    QTest::newRow("inside stays") << QRect(10, 20, 800, 600) << laptop << QRect(10, 20, 800, 600);
    QTest::newRow("kept from a larger screen") << QRect(300, 100, 1500, 900) << laptop << QRect(0, 0, 1366, 768);
    QTest::newRow("off the right and bottom") << QRect(1200, 700, 400, 300) << laptop << QRect(966, 468, 400, 300);
    QTest::newRow("title above the screen") << QRect(40, -200, 600, 400) << laptop << QRect(40, 0, 600, 400);
    QTest::newRow("second screen's origin")
        << QRect(0, 0, 1400, 800) << QRect(1366, 24, 1280, 776) << QRect(1366, 24, 1280, 776);
    QTest::newRow("no screen bounds nothing") << QRect(5, 5, 3000, 2000) << QRect() << QRect(5, 5, 3000, 2000);
}

void tst_ScreenFit::aPlaceIsBroughtInside()
{
    QFETCH(QRect, place);
    QFETCH(QRect, area);
    QTEST(ScreenFit::inside(place, area), "fitted");
}

void tst_ScreenFit::mainWindowFitsAndMaximisesWithin()
{
    const QRect area = available();
    // All five page buttons in the title bar, as the program has them.
    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, [](QWidget* parent) { return new BaseContentWindow(parent); });
    auto unregister = qScopeGuard([] {
        for (int id = 0; id < MainWindow::PageCount; ++id)
            MainWindow::registerPage(id, nullptr);
    });
    MainWindow window;
    // As large as the screen allows, and no larger, in no state.
    QVERIFY(window.minimumWidth() <= area.width() && window.minimumHeight() <= area.height());
    QVERIFY(window.width() <= area.width() && window.height() <= area.height());

    // As the program opens it: maximised.
    window.showWindowState(Qt::WindowMaximized);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.isBuilt());
    QCOMPARE(window.geometry(), area);
    const QList<QAbstractButton*> buttons = windowButtons(window);
    QCOMPARE(buttons.size(), 3);
    for (QAbstractButton* button : buttons)
        QVERIFY2(area.contains(onScreen(button)), qPrintable(button->toolTip()));
    // The title bar gives way: its page buttons, the user button and the
    // window buttons stand side by side, none over another.
    window.setUserName(QStringLiteral("Demo Owner of the Warehouse"));
    QTest::qWait(50);
    QList<QAbstractButton*> bar = buttons;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && onScreen(button).bottom() < onScreen(buttons.first()).bottom() + 20
            && !bar.contains(button))
            bar << button;
    }
    for (int i = 0; i < bar.size(); ++i) {
        QVERIFY2(area.contains(onScreen(bar[i])), qPrintable(bar[i]->text() + bar[i]->toolTip()));
        for (int j = i + 1; j < bar.size(); ++j)
            QVERIFY2(!onScreen(bar[i]).intersects(onScreen(bar[j])),
                     qPrintable(bar[i]->text() + bar[i]->toolTip() + QStringLiteral(" ") + text(onScreen(bar[i]))
                                + QStringLiteral(" / ") + bar[j]->text() + QStringLiteral(" ")
                                + text(onScreen(bar[j]))));
    }

    window.showWindowState(Qt::WindowNoState);
    QVERIFY(area.contains(window.frameGeometry()));
    for (QAbstractButton* button : buttons)
        QVERIFY2(area.contains(onScreen(button)), qPrintable(button->toolTip()));
    const QRect normal = window.geometry();
    window.showWindowState(Qt::WindowMaximized);
    QCOMPARE(window.geometry(), area);
    window.showWindowState(Qt::WindowNoState);
    QCOMPARE(window.geometry(), normal);
}

void tst_ScreenFit::loginWindowFits()
{
    LoginWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(available().contains(window.frameGeometry()));
    const QWidget* close = window.findChild<QWidget*>(QStringLiteral("CloseBtn"));
    QVERIFY(close && available().contains(onScreen(close)));
    // The picture is drawn for the screen's pixels, not scaled up from the
    // window's.
    const QLabel* picture = window.findChild<QLabel*>(QStringLiteral("LoginPicture"));
    QVERIFY(picture && picture->pixmap());
    QCOMPARE(picture->pixmap()->devicePixelRatioF(), window.devicePixelRatioF());
    QCOMPARE(picture->pixmap()->size(), picture->size() * window.devicePixelRatioF());
}

void tst_ScreenFit::liveToolBarFitsTheWindow()
{
    const QRect area = available();
    MainWindow::registerPage(MainWindow::LivePage, [](QWidget* parent) { return new ReviewWindow(parent); });
    for (int id = MainWindow::LivePage + 1; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, [](QWidget* parent) { return new BaseContentWindow(parent); });
    auto unregister = qScopeGuard([] {
        for (int id = 0; id < MainWindow::PageCount; ++id)
            MainWindow::registerPage(id, nullptr);
    });
    MainWindow window;
    window.showWindowState(Qt::WindowMaximized);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.isBuilt());
    auto* page = window.findChild<ReviewWindow*>();
    QVERIFY(page);
    ReviewToolBarsView* bar = page->toolBars();
    QTRY_VERIFY(bar->isVisible());
    QTest::qWait(50);
    // Beside the open device list, every control of the bar is whole, on
    // the window and the screen, and none stands over another.
    const QRect shown = area.intersected(window.geometry()).intersected(onScreen(bar));
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(bar))
            buttons << button;
    }
    QCOMPARE(buttons.size(), 14);
    for (int i = 0; i < buttons.size(); ++i) {
        const QRect place = onScreen(buttons[i]);
        QVERIFY2(shown.contains(place), qPrintable(buttons[i]->toolTip() + QStringLiteral(" ") + text(place)
                                                   + QStringLiteral(" in ") + text(shown)));
        QVERIFY(buttons[i]->width() >= buttons[i]->height());
        for (int j = i + 1; j < buttons.size(); ++j)
            QVERIFY2(!place.intersects(onScreen(buttons[j])),
                     qPrintable(buttons[i]->toolTip() + QStringLiteral(" / ") + buttons[j]->toolTip()));
    }
    // Where the window has room, the tour settings button keeps its text.
    if (area.width() >= 1280)
        QCOMPARE(bar->tourButton()->width(), 120);
}

void tst_ScreenFit::largeDialogsFit_data()
{
    QTest::addColumn<DialogFactory>("make");
    AlarmEventInfo face;
    face.eventId = QStringLiteral("fit-event");
    face.deviceId = QStringLiteral("fit-device");
    face.eventType = 100002;
    win::EventAiReconInfo result;
    result.pictureId = "fit-face";
    face.aiReconList.push_back(result);
    AlarmEventInfo plain = face;
    plain.aiReconList.clear();
    QTest::newRow("event detail") << DialogFactory(
        [plain](QWidget* parent) -> QDialog* { return new AlarmEventDetailDialog(plain, parent); });
    QTest::newRow("event detail with recognition")
        << DialogFactory([face](QWidget* parent) -> QDialog* { return new AlarmEventDetailDialog(face, parent); });
    QTest::newRow("event video download") << DialogFactory([](QWidget* parent) -> QDialog* {
        return new EventVideoDownloadDialog(QStringLiteral("fit-device"), QDate(2026, 3, 2), parent);
    });
    QTest::newRow("download details") << DialogFactory(
        [](QWidget* parent) -> QDialog* { return new DownloadDetailsDialog(parent); });
    QTest::newRow("tour devices") << DialogFactory(
        [](QWidget* parent) -> QDialog* { return new VideoTourDeviceSelectionDialog(parent); });
    QTest::newRow("tour settings") << DialogFactory(
        [](QWidget* parent) -> QDialog* { return new VideoTourSiteDialog(parent); });
    QTest::newRow("device add") << DialogFactory(
        [](QWidget* parent) -> QDialog* { return new DeviceAddDialog(parent); });
    QTest::newRow("group detail") << DialogFactory(
        [](QWidget* parent) -> QDialog* { return new GroupDetailedDialog(0, parent); });
    QTest::newRow("new group") << DialogFactory(
        [](QWidget* parent) -> QDialog* { return new GroupDetailedDialog(-1, parent); });
    QTest::newRow("device sharing") << DialogFactory(
        [](QWidget* parent) -> QDialog* { return new DeviceSharingDialog(parent); });
}

void tst_ScreenFit::largeDialogsFit()
{
    QFETCH(DialogFactory, make);
    const QRect area = available();
    MainWindow window;
    window.showWindowState(Qt::WindowMaximized);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::unique_ptr<QDialog> dialog(make(&window));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QRect frame = dialog->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(text(frame)));
    // Over the maximised window, centred on its screen: the room left is
    // shared alike above and below, left and right.
    QVERIFY2(qAbs((frame.top() - area.top()) - (area.bottom() - frame.bottom())) <= 1
                 && qAbs((frame.left() - area.left()) - (area.right() - frame.right())) <= 1,
             qPrintable(text(frame)));
    // Laid out at its size: no child is pushed past the dialog's edges, so
    // every control shown is within reach.
    QVERIFY2(dialog->minimumSizeHint().width() <= dialog->width()
                 && dialog->minimumSizeHint().height() <= dialog->height(),
             qPrintable(text(dialog->minimumSizeHint())));
    // The title bar's and the button bar's buttons are on the screen as the
    // dialog opens; one in the body is once the body is scrolled to it.
    auto* body = dialog->findChild<QScrollArea*>(QStringLiteral("DialogBody"));
    QVERIFY(body);
    const QRect view(body->viewport()->mapToGlobal(QPoint(0, 0)), body->viewport()->size());
    // Where the screen holds what the dialog is drawn for, it shows as it
    // did: nothing to scroll.
    if (area.width() >= 1280)
        QVERIFY(!body->horizontalScrollBar()->isVisible() && !body->verticalScrollBar()->isVisible());
    QVERIFY2(area.contains(view), qPrintable(text(view)));
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(dialog.get()))
            continue;
        const QString name = button->objectName() + button->text() + button->toolTip();
        // A row of a list in the body scrolls with its list.
        QWidget* scroller = button->parentWidget();
        while (scroller && !qobject_cast<QAbstractScrollArea*>(scroller))
            scroller = scroller->parentWidget();
        if (scroller && scroller != body)
            continue;
        if (scroller == body) {
            body->ensureWidgetVisible(button, 0, 0);
            QVERIFY2(view.contains(onScreen(button)), qPrintable(name + QStringLiteral(" ") + text(onScreen(button))));
        } else {
            QVERIFY2(area.contains(onScreen(button)), qPrintable(name + QStringLiteral(" ") + text(onScreen(button))));
        }
    }
    // A one-line text shows whole in its label ("2026-12-15 00:17:" lost its
    // seconds in the event video cards).
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(dialog.get()) || label->wordWrap() || label->textFormat() == Qt::RichText
            || label->text().isEmpty() || label->text().contains(QLatin1Char('<')))
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(needed <= label->contentsRect().width(),
                 qPrintable(
                     QStringLiteral("%1: %2 in %3").arg(label->text()).arg(needed).arg(label->contentsRect().width())));
    }
}

// The add-device dialog over a window in the upper left: centred on its parent
// it would run off the top and left, and it was left against those edges with
// the free room all below and right of it.
void tst_ScreenFit::aDialogThatCannotCentreOnItsParentCentresOnTheScreen()
{
    const QRect area = available();
    QWidget parent;
    parent.setGeometry(area.left() + 20, area.top() + 20, 600, 400);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    DeviceAddDialog dialog(&parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect frame = dialog.frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(text(frame)));
    const int above = frame.top() - area.top();
    const int below = area.bottom() - frame.bottom();
    QVERIFY2(qAbs(above - below) <= 1, qPrintable(text(frame)));
    const int left = frame.left() - area.left();
    const int right = area.right() - frame.right();
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(text(frame)));
}

WARDEYE_QTEST_ENTRY(tst_ScreenFit)(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppLook::installStyle();
    AppLook::initStyleSheet();
    tst_ScreenFit tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_screenfit.moc"
