/*
 * Moves PCM between the program and Qt's audio classes in both directions. For playback, initAudio
 * opens a push-mode output and keeps its QIODevice, and onPlayAudioBuff writes into that device.
 * For capture, initMic opens the default input, readyRead drives onReadyRead, and full chunks go
 * to WPlayer::sendTalkAudioData until closeMic is called by the owner. The two halves share no
 * state, so an object used for one leaves the other's pointers null. A null m_outputDevice or
 * m_micDevice means closed, and the data methods return early on it.
 */
#include "AudioPlay.h"

#include "WPlayer.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDebug>
#include <QThread>

AudioPlay::AudioPlay(QObject* parent) : QObject(parent) {}

AudioPlay::~AudioPlay()
{
    if (m_output)
        m_output->stop();
    if (m_input)
        m_input->stop();
}

AudioPlay* AudioPlay::getInstance()
{
    // Deliberately a heap object held by a static pointer: no destructor runs for it at process
    // exit.
    static AudioPlay* instance = new AudioPlay;
    return instance;
}

QThread* AudioPlay::soundThread()
{
    // Never stopped: it lives as long as the process, like the sound server
    // connection that its objects hold.
    static QThread* thread = [] {
        auto* t = new QThread;
        t->setObjectName(QStringLiteral("sound"));
        t->start();
        return t;
    }();
    return thread;
}

namespace {
std::function<bool()>& outputDeviceProbe()
{
    static std::function<bool()> probe;
    return probe;
}
} // namespace

bool AudioPlay::hasOutputDevice()
{
    // An empty std::function tests false, so without an installed probe the system is asked.
    if (const std::function<bool()>& probe = outputDeviceProbe())
        return probe();
    return !QAudioDeviceInfo::defaultOutputDevice().isNull();
}

void AudioPlay::setOutputDeviceProbe(std::function<bool()> probe)
{
    outputDeviceProbe() = std::move(probe);
}

AudioPlay* AudioPlay::createOutput()
{
    // Created without a parent, because moveToThread refuses an object that has one.
    auto* output = new AudioPlay;
    output->moveToThread(soundThread());
    return output;
}

// Has to run on the object's own thread, since the QAudioOutput made here becomes its child. Once
// an output is ready further calls return at once, so a later change of format is not picked up.
void AudioPlay::initAudio(const stru_ZJ_AUDIO_PARAM& param)
{
    if (m_outputReady)
        return;
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(param.uiSampleRate));
    format.setChannelCount(static_cast<int>(param.uiChannel));
    format.setSampleSize(static_cast<int>(param.uiSampleBits));
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);

    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (device.isNull() || !device.isFormatSupported(format)) {
        qWarning().noquote() << QStringLiteral("输出设备不支持该格式，不能播放音频");
        return;
    }
    qInfo().noquote() << QStringLiteral("成功打开音频设备");
    m_output = new QAudioOutput(device, format, this);
    // Live sound: a quarter of a second of buffer instead of the sound
    // server's default of seconds, so sound keeps up with the picture.
    m_output->setBufferSize(format.bytesForDuration(250000));
    m_outputDevice = m_output->start();
    if (m_output->error() == QAudio::NoError && m_outputDevice) {
        qInfo() << "init audio finished";
        m_outputReady = true;
    } else {
        qWarning() << "open audio failed:" << m_output->error();
        // onPlayAudioBuff tests this pointer rather than m_outputReady, so it must be null after a
        // failed start.
        m_outputDevice = nullptr;
    }
}

void AudioPlay::onPlayAudioBuff(const char* data, long long len)
{
    if (!m_outputDevice || !data || len <= 0)
        return;
    // The first buffers of a stream carry the decoder's start-up noise.
    if (m_dropped < 3) {
        ++m_dropped;
        return;
    }
    // Counts the bytes the device accepted, which can be fewer than len when its buffer is full.
    m_written += m_outputDevice->write(data, len);
}

void AudioPlay::setVolume(int volume)
{
    // Only stored: initMic applies it to the input it creates, as a fraction, so the default 60
    // becomes 0.6.
    m_micVolume = volume;
}

void AudioPlay::resetReadBuffer()
{
    m_micOpen = false;
    m_fillCount = 0;
    m_readBuffer.clear();
}

// Takes the microphone over from whichever player holds it. The owner is recorded only after a
// successful start, so a failed attempt leaves no owner.
bool AudioPlay::initMic(PlayModel* owner)
{
    if (m_micOpen)
        closeMic(m_talkOwner);
    resetReadBuffer();
    // Still set here when an earlier start() returned no device: that path leaves m_input behind
    // without marking the microphone open, so closeMic was not run for it.
    if (m_input) {
        m_input->stop();
        delete m_input;
        m_input = nullptr;
        m_micDevice = nullptr;
    }

    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultInputDevice();
    if (device.isNull()) {
        qInfo() << "no microphone: talk is not available";
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(m_sampleRate);
    format.setChannelCount(m_channelCount);
    format.setSampleSize(m_bytesPerSample * 8);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    // The talk encoders (PCM as is, G.711) take signed 16-bit samples.
    format.setSampleType(QAudioFormat::SignedInt);
    // The device may not offer the wanted format. What was really chosen is kept in m_micFormat,
    // which getAudioParam reports.
    m_micFormat = device.isFormatSupported(format) ? format : device.nearestFormat(format);

    m_input = new QAudioInput(device, m_micFormat, this);
    m_input->setVolume(m_micVolume / 100.0);
    m_micDevice = m_input->start();
    if (!m_micDevice) {
        qWarning().noquote() << QStringLiteral("打开麦克风失败， 没有麦克风");
        return false;
    }
    connect(m_micDevice, &QIODevice::readyRead, this, &AudioPlay::onReadyRead);
    m_micOpen = true;
    m_talkOwner = owner;
    return true;
}

void AudioPlay::closeMic(PlayModel* owner)
{
    // A player that lost the microphone to another one must not close the new owner's talk.
    if (!owner || owner != m_talkOwner)
        return;
    m_talkOwner = nullptr;
    if (m_micDevice) {
        qInfo().noquote() << QStringLiteral("关闭麦克风");
        m_micDevice->close();
        m_micDevice = nullptr;
    }
    if (m_input) {
        // Stopping releases the sound server's capture stream.
        m_input->stop();
        // Deferred to the event loop, so a close reached from one of the input's own signals does
        // not destroy it in the middle of that signal.
        m_input->deleteLater();
        m_input = nullptr;
    }
    resetReadBuffer();
}

// Meaningful once initMic has chosen a format; before that m_micFormat is a default QAudioFormat.
stru_ZJ_AUDIO_PARAM AudioPlay::getAudioParam() const
{
    stru_ZJ_AUDIO_PARAM param {};
    param.uiEncType = 1;
    param.uiSampleRate = static_cast<unsigned int>(m_micFormat.sampleRate());
    param.uiChannel = static_cast<unsigned int>(m_micFormat.channelCount());
    param.uiSampleBits = static_cast<unsigned int>(m_micFormat.sampleSize());
    return param;
}

void AudioPlay::onReadyRead()
{
    if (!m_micDevice || !m_micOpen) {
        qWarning() << "input device no open";
        return;
    }
    const int chunk = m_channelCount * m_bytesPerSample * 1024;
    if (m_readBuffer.size() != chunk)
        m_readBuffer.resize(chunk);
    for (;;) {
        while (m_fillCount < chunk) {
            const qint64 got = m_micDevice->read(m_readBuffer.data() + m_fillCount, chunk - m_fillCount);
            // Nothing more to read for now. m_fillCount keeps the partial chunk for the next
            // readyRead: with 2048-byte chunks, 1500 bytes wait here, and another 1500 complete
            // one chunk and leave 952.
            if (got < 1)
                return;
            m_fillCount += static_cast<int>(got);
        }
        m_fillCount = 0;
        WPlayer::sendTalkAudioData(m_readBuffer.data(), chunk, 0);
    }
}
