// The controller on live streams from simcloud's demo cameras: frames reach
// both views, and the views and the controller can go at any moment.
#include "../model/ModelSession.h"
#include "MediaTestSupport.h"
#include "PlayController.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestPlayController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newControllerIsMuted();
    void destroyedMidStreamWithBothViews();
    void viewMovesBetweenWindowsWhilePlaying();
    void disconnectedViewMissesPicturesButTimesGoOn();
    void storageCardSpeedOnOldDeviceShowsToast();

private:
    std::unique_ptr<ModelSession> m_session;
    QString m_camera;
};

void TestPlayController::initTestCase()
{
    qRegisterMetaType<VideoFrameRef>();
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    m_camera = pickDemoCamera();
    QVERIFY(!m_camera.isEmpty());
}

void TestPlayController::cleanupTestCase()
{
    m_session.reset();
}

void TestPlayController::newControllerIsMuted()
{
    PlayController controller(m_camera, win::PlayStreamLive);
    QVERIFY(!controller.getVoiceState());
    controller.setVoiceState(true);
    QVERIFY(controller.getVoiceState());
    QVERIFY(controller.isMainStream());
}

void TestPlayController::destroyedMidStreamWithBothViews()
{
    for (int round = 0; round < 3; ++round) {
        QWidget window;
        window.resize(400, 200);
        auto* controller = new PlayController(m_camera, win::PlayStreamLive);
        QSignalSpy states(controller, &PlayController::sendPlayStateChange);
        controller->getView()->setParent(&window);
        controller->getView()->setGeometry(0, 0, 200, 200);
        controller->getHumanView(&window)->setGeometry(200, 0, 200, 200);
        window.show();
        QVERIFY(controller->startPlay());
        QTRY_VERIFY_WITH_TIMEOUT(controller->getView()->currentFrame(), 10000);
        QTRY_VERIFY(controller->getHumanView(&window)->currentFrame());
        QCOMPARE(states.first().at(0).toString(), m_camera);
        // Pictures keep coming while it goes, and some are still queued. The
        // wait varies where in the stream the deletion lands; it checks
        // nothing itself.
        QTest::qWait(round * 40);
        delete controller;
        // What the player posted before it went reaches a dead target.
        QVERIFY(ModelSession::drain());
    }
}

void TestPlayController::viewMovesBetweenWindowsWhilePlaying()
{
    PlayController controller(m_camera, win::PlayStreamLive);
    QWidget first, second;
    first.resize(240, 160);
    second.resize(240, 160);
    first.show();
    second.show();
    PlayView* view = controller.getView();
    QVERIFY(controller.startPlay());
    QSignalSpy times(&controller, &PlayController::sendTimeStamp);
    for (int i = 0; i < 6; ++i) {
        view->setParent(i % 2 ? &second : &first);
        view->setGeometry(0, 0, 240, 160);
        view->show();
        const int seen = times.count();
        QTRY_VERIFY_WITH_TIMEOUT(times.count() > seen + 2, 10000);
        QVERIFY(view->currentFrame());
        QVERIFY(!view->grabFramebuffer().isNull());
    }
    // The time stamps are the stream's own, in order.
    for (int i = 1; i < times.count(); ++i)
        QVERIFY(times.at(i).at(1).value<long>() >= times.at(i - 1).at(1).value<long>());
    // The second window deletes the view mid-stream; the controller copes.
    view->setParent(&second);
    delete view;
    QVERIFY(!controller.getView());
    controller.disconnectView();
    controller.connectView();
    // Pictures keep coming without a view.
    const int seen = times.count();
    QTRY_VERIFY_WITH_TIMEOUT(times.count() > seen + 2, 10000);
    QVERIFY(controller.stopPlay());
}

void TestPlayController::disconnectedViewMissesPicturesButTimesGoOn()
{
    PlayController controller(m_camera, win::PlayStreamLive);
    // Counted, not spied: a spy would hold every picture, and a player whose
    // planes are all held drops its pictures.
    int pictures = 0;
    connect(controller.getModel(), &PlayModel::sendYuv, this, [&pictures] { ++pictures; });
    QSignalSpy times(&controller, &PlayController::sendTimeStamp);
    QVERIFY(controller.startPlay());
    QTRY_VERIFY_WITH_TIMEOUT(controller.getView()->currentFrame(), 10000);
    const VideoFrameRef before = controller.getView()->currentFrame();
    controller.disconnectView();
    const int seen = times.count();
    QTRY_VERIFY_WITH_TIMEOUT(times.count() > seen + 10, 10000);
    QCOMPARE(controller.getView()->currentFrame(), before);
    controller.connectView();
    QTRY_VERIFY(controller.getView()->currentFrame() != before || pictures > seen);
    QVERIFY(controller.stopPlay());
}

void TestPlayController::storageCardSpeedOnOldDeviceShowsToast()
{
    // A storage-card player that is not playing refuses every speed; the
    // toast depends only on the device's SDK version.
    PlayController controller(m_camera, win::PlayStreamTfCard);
    controller.getView()->show();
    const int version = win_getDeviceSdkVersion(m_camera.toStdString());
    auto toastShown = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits("MsgTipToast"))
                return true;
        }
        return false;
    };
    controller.setEventSpeed(0.5);
    controller.setPlaybackType(true);
    controller.setBasicSpeed(2.0); // 2.0 x 0.5 = 1.0: a refusal of 1.0 is silent
    QCOMPARE(controller.getBasicSpeed(), 2.0);
    QVERIFY(!toastShown());
    controller.setPlaybackType(false);
    QCOMPARE(toastShown(), version < 0x3060001);
}

QTEST_MAIN(TestPlayController)
#include "tst_playcontroller.moc"
