// Sound out and talk against a PulseAudio server of the test's own: the null
// sink is the speaker and its monitor the microphone.
#include "../model/ModelSession.h"
#include "AudioPlay.h"
#include "MediaTestSupport.h"
#include "PlayController.h"

#include <QAudioInput>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Runs live-stream controllers on one demo camera and checks what comes out at three places: the
// sound server, simcloud's record of the talk, and the microphone owner kept by the AudioPlay
// singleton. The server, session and camera are set up once and shared, while each test builds its
// own controllers. The singleton outlives those controllers, so the tests that open talk end by
// checking that no owner is left for the next one.
class TestAudioPlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void soundReachesTheSinkAfterThreeDroppedBuffers();
    void talkSendsWholeChunksInTheRingToneEncoding();
    void secondTalkTakesTheMicrophone();
    void stopPlayWhileTalkingClosesTalk();

private:
    PulseServer m_pulse;
    std::unique_ptr<ModelSession> m_session;
    QString m_camera;
};

void TestAudioPlay::initTestCase()
{
    // The server first: the toolkit's sound plugin connects on first use.
    QVERIFY(m_pulse.start());
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    m_camera = pickDemoCamera(true);
    QVERIFY(!m_camera.isEmpty());
}

void TestAudioPlay::cleanupTestCase()
{
    // Reverse of the set-up order: the server must outlast the session that plays through it.
    m_session.reset();
    m_pulse.stop();
}

void TestAudioPlay::soundReachesTheSinkAfterThreeDroppedBuffers()
{
    PlayController controller(m_camera, win::PlayStreamLive);
    controller.setVoiceState(true);
    QVERIFY(controller.startPlay());
    // The output may not exist yet when startPlay() returns, so it is polled before the pointer is
    // used.
    QTRY_VERIFY_WITH_TIMEOUT(controller.getModel()->audioOutput(), 10000);
    AudioPlay* out = controller.getModel()->audioOutput();
    QTRY_VERIFY_WITH_TIMEOUT(out->writtenBytes() > 0, 10000);
    // Read only after bytes were written, when the initial dropping is over; a fourth dropped
    // buffer fails here too.
    QCOMPARE(out->droppedBuffers(), 3);
    QVERIFY(PulseServer::sinkHearsSound(2500));
    QVERIFY(controller.stopPlay());
}

void TestAudioPlay::talkSendsWholeChunksInTheRingToneEncoding()
{
    simcloud_media_reset();
    const int ability = WPlayer::getRingToneDecAbility(m_camera.toStdString());
    // The expected value comes from PlayModel's own mapping, so this test proves that talk uses
    // the mapping, not that the mapping is right.
    const unsigned int encoding = PlayModel::talkEncoding(ability);
    PlayController controller(m_camera, win::PlayStreamLive);
    QSignalSpy talk(&controller, &PlayController::sendTalkStateChange);
    QVERIFY(controller.openTalk());
    QCOMPARE(talk.count(), 1);
    QCOMPARE(talk.first().at(1).toBool(), true);
    QVERIFY(controller.getTalkState());

    const int version = win_getDeviceSdkVersion(m_camera.toStdString());
    // The bound is inclusive: version 0x2000000 gives 70, 0x1FFFFFF gives 30.
    QCOMPARE(AudioPlay::getInstance()->volume(), version >= 0x2000000 ? 70 : 30);
    // AudioPlay counts in percent and the audio input from 0.0 to 1.0, so 70 must read as about
    // 0.7.
    QVERIFY(qAbs(AudioPlay::getInstance()->audioInput()->volume() - AudioPlay::getInstance()->volume() / 100.0) < 0.01);

    const std::vector<unsigned int> format = simcloud_media_talk_format();
    QCOMPARE(format.at(0), encoding);
    QCOMPARE(format.at(3), 16u);
    // 2048 bytes of 16-bit PCM per chunk: 1024 bytes once G.711 encoded.
    const size_t chunk = encoding == 1 ? 2048 : 1024;
    QTRY_VERIFY_WITH_TIMEOUT(simcloud_media_talk_audio(m_camera.toStdString()).size() >= 2 * chunk, 10000);
    QVERIFY(controller.closeTalk());
    // Measured after closeTalk(), so a partial chunk flushed on closing would show: 3000 bytes
    // with 1024-byte chunks leaves 952.
    QCOMPARE(simcloud_media_talk_audio(m_camera.toStdString()).size() % chunk, 0u);
    QCOMPARE(talk.last().at(1).toBool(), false);
    QVERIFY(!AudioPlay::getInstance()->talkOwner());
}

void TestAudioPlay::secondTalkTakesTheMicrophone()
{
    PlayController first(m_camera, win::PlayStreamLive);
    PlayController second(m_camera, win::PlayStreamLive);
    AudioPlay* mic = AudioPlay::getInstance();
    QVERIFY(first.openTalk());
    QCOMPARE(mic->talkOwner(), first.getModel());
    // Opened while the first is still talking; ownership must move without the first being closed.
    second.openTalk();
    QCOMPARE(mic->talkOwner(), second.getModel());
    // Closing by one that no longer holds it changes nothing.
    mic->closeMic(first.getModel());
    QCOMPARE(mic->talkOwner(), second.getModel());
    second.closeTalk();
    first.closeTalk();
    QVERIFY(!mic->talkOwner());
}

void TestAudioPlay::stopPlayWhileTalkingClosesTalk()
{
    PlayController controller(m_camera, win::PlayStreamLive);
    QSignalSpy talk(&controller, &PlayController::sendTalkStateChange);
    QVERIFY(controller.startPlay());
    QVERIFY(controller.openTalk());
    QVERIFY(controller.stopPlay());
    // One notice for opening and one for the close made by stopPlay(); a repeated close notice
    // would make three.
    QCOMPARE(talk.count(), 2);
    QCOMPARE(talk.last().at(1).toBool(), false);
    QVERIFY(!controller.getTalkState());
    QVERIFY(!AudioPlay::getInstance()->talkOwner());
}

QTEST_MAIN(TestAudioPlay)
#include "tst_audioplay.moc"
