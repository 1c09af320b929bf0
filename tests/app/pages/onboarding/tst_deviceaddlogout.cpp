#include "../../shell/ShellTest.h"

#include "BaseContentWindow.h"
#include "DeviceAddDialog.h"
#include "DeviceAddManuallyWidget.h"
#include "DeviceDialogs.h"
#include "DeviceLANAddWidget.h"
#include "LineEditFrame.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "ReviewDeviceListWidget.h"
#include "BasicPushButton.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The live page's device list alone, without the video grid.
class ListPage : public BaseContentWindow
{
public:
    ListPage()
    {
        list = new ReviewDeviceListWidget(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list);
    }
    ReviewDeviceListWidget* list = nullptr;
};

} // namespace

// A forced logout deletes the main window, and with it the add dialog that
// the device list runs, while an add by code or the LAN search's notices are
// still on their way. Nothing may touch the dead dialog, and the login
// window comes back each time.
class TestDeviceAddLogout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<ModelSession>();
        MainWindow::registerPage(MainWindow::LivePage, [](QWidget*) { return new ListPage(); });
        DeviceTreeDialogFactory::install(&m_dialogs);
    }
    void cleanupTestCase()
    {
        DeviceTreeDialogFactory::install(nullptr);
        m_session.reset();
    }

    void forcedLogoutsWhileAdding();

private:
    std::unique_ptr<ModelSession> m_session;
    DeviceDialogs m_dialogs;
};

void TestDeviceAddLogout::forcedLogoutsWhileAdding()
{
    for (int round = 0; round < 20; ++round) {
        const bool lan = round % 2 == 1;
        QVERIFY(ModelSession::loginDemo());
        MainObject object;
        QTRY_VERIFY(object.mainWindow() && object.mainWindow()->isBuilt());
        auto* page = object.mainWindow()->findChild<ListPage*>();
        QVERIFY(page);

        // Once the dialog is up: start an add (or let the search run) and
        // have the account signed in elsewhere; the notice that says so is
        // closed without a choice.
        QPointer<DeviceAddDialog> dialog;
        bool forced = false;
        QTimer answer;
        answer.setInterval(5);
        connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* add = qobject_cast<DeviceAddDialog*>(modal)) {
                if (forced)
                    return;
                dialog = add;
                if (!lan) {
                    add->codePage()->codeEdit()->setText(QStringLiteral("CT7300000032"));
                    add->codePage()->addButton()->click();
                }
                forced = simcloud_force_logout();
            } else if (auto* other = qobject_cast<QDialog*>(modal); other && other->isVisible()) {
                other->reject();
            }
        });
        answer.start();
        if (lan)
            simcloud_delay_next("ZJ_StartLanSearch", 40 + 10 * round, 2);
        else
            simcloud_delay_next("ZJ_GetDeviceIdByCTEI", 40 + 10 * round);
        QTimer::singleShot(0, page->list, &ReviewDeviceListWidget::onAddDeviceBtnClicked);

        QTRY_VERIFY_WITH_TIMEOUT(object.loginWindow(), 10000);
        QVERIFY2(forced, qPrintable(QString::number(round)));
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(!object.mainWindow());
        QVERIFY(object.loginWindow()->isVisible());
        // What was in flight lands on no page.
        QVERIFY(simcloud_wait_idle(10000));
        QTest::qWait(100);
        QVERIFY(ModelSession::drain());
        answer.stop();
        dropToasts();
        simcloud_reset();
    }
}

WARDEYE_SHELL_TEST_MAIN(TestDeviceAddLogout)
#include "tst_deviceaddlogout.moc"
