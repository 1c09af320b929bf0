// The tour settings that the shell runs for the live page's tool bar: modal,
// on the grid's layout, and safe when the page goes during the run.
#include "../core/TestHome.h"

#include "Application.h"
#include "TourDialogs.h"
#include "TourWindowSelectionWidget.h"
#include "VideoTourSiteDialog.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

// Tests the tour dialog from inside its own modal run. Since editTour returns only when the dialog
// has ended, each run test first starts a polling timer through whenShown; its callback reads,
// closes or orphans the dialog during the run, and the checks on what it recorded follow the call.
class TestTourDialogs : public QObject
{
    Q_OBJECT

private slots:
    void installedAtStart();
    void runsModallyOnTheGridLayout();
    void parentGoneDuringTheRun();

private:
    // Calls `act` with the dialog once it is shown modally.
    static void whenShown(QWidget* parent, std::function<void(VideoTourSiteDialog*)> act);

    TestHome m_home;
};

void TestTourDialogs::whenShown(QWidget* parent, std::function<void(VideoTourSiteDialog*)> act)
{
    // Owned by the parent, so a parent deleted during the run takes the timer with it.
    auto* poll = new QTimer(parent);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, parent, [poll, act] {
        auto* dialog = qobject_cast<VideoTourSiteDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before acting, so that a later tick cannot run `act` twice on the same dialog.
        poll->stop();
        act(dialog);
    });
    poll->start();
}

void TestTourDialogs::installedAtStart()
{
    // Emptied first, so that the factory found below can only come from registerPages.
    TourDialogFactory::install(nullptr);
    Application::registerPages();
    QVERIFY(dynamic_cast<TourDialogs*>(TourDialogFactory::installed()));
    TourDialogFactory::install(nullptr);
}

void TestTourDialogs::runsModallyOnTheGridLayout()
{
    QWidget parent;
    int shownMode = -1;
    QWidget* shownParent = nullptr;
    whenShown(&parent, [&](VideoTourSiteDialog* dialog) {
        shownMode = dialog->findChild<TourWindowSelectionWidget*>()->splitMode();
        shownParent = dialog->parentWidget();
        // Ends the modal run; without it editTour would not return.
        dialog->reject();
    });
    TourDialogs().editTour(SplitScreen_9, &parent);
    QCOMPARE(shownMode, int(SplitScreen_9));
    QCOMPARE(shownParent, &parent);
    QVERIFY(parent.findChildren<VideoTourSiteDialog*>().isEmpty());
}

void TestTourDialogs::parentGoneDuringTheRun()
{
    // On the heap, because the deleteLater below destroys it while editTour is still running.
    auto* parent = new QWidget;
    QPointer<QWidget> guard(parent);
    QPointer<VideoTourSiteDialog> shown;
    whenShown(parent, [&](VideoTourSiteDialog* dialog) {
        shown = dialog;
        parent->deleteLater();
    });
    TourDialogs().editTour(SplitScreen_4, parent);
    QVERIFY(guard.isNull());
    QVERIFY(shown.isNull());
}

QTEST_MAIN(TestTourDialogs)
#include "tst_tourdialogs.moc"
