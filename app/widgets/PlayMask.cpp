#include "PlayMask.h"

#include "BasicPushButton.h"
#include "ResUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

PlayMask::PlayMask(QWidget* parent) : QFrame(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->setAlignment(Qt::AlignCenter);

    m_gifLabel = new QLabel(this);
    m_gifLabel->setFixedSize(32, 32);
    m_gifLabel->setScaledContents(true);
    m_gifLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent}"));
    // The animation runs while the spinner is on screen, and stops when it is
    // hidden, or the mask or the card is: every card of a grid has a mask,
    // and each running animation decodes its pictures on the GUI thread.
    m_movie = new QMovie(ResUtils::getGifPath(QStringLiteral("wait")), QByteArray(), m_gifLabel);
    m_gifLabel->setMovie(m_movie);
    // Its first picture, for a mask drawn before it shows.
    m_movie->jumpToFrame(0);
    m_gifLabel->hide();
    m_gifLabel->installEventFilter(this);

    m_tipLabel = new QLabel(this);
    m_tipLabel->setWordWrap(true);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#FFFFFF;background:transparent}"));

    m_actionBtn = new BasicPushButton(this);
    m_actionBtn->setFixedSize(70, 22);
    m_actionBtn->setText(tr("status_text_wake_up_device"));
    m_actionBtn->setBackgroundColor(Color21);
    m_actionBtn->setFontSize(12);
    m_actionBtn->setRadius(12);
    m_actionBtn->hide();

    row->addWidget(m_gifLabel);
    row->addWidget(m_tipLabel);
    column->addLayout(row);
    column->addWidget(m_actionBtn, 0, Qt::AlignCenter);

    connect(m_actionBtn, &QPushButton::clicked, this, &PlayMask::sendBtnClicked);
}

void PlayMask::setState(PlayMask::MaskState state)
{
    QString text;
    switch (state) {
    case NoDevice:
        text = tr("status_text_add_device");
        break;
    case LoadingLive:
        text = tr("status_text_loading_live");
        break;
    case LoadFailed:
        text = tr("status_text_video_failed_load");
        break;
    case DeviceOffline:
        text = tr("status_text_device_offline");
        break;
    case TrafficExhausted:
        text = tr("status_text_traffic_exhausted");
        break;
    case LoadingRecord:
        text = tr("status_text_loading_recorded");
        break;
    case NoRecording:
        text = tr("text_no_recording");
        break;
    case NoTfCard:
        text = tr("text_no_tf_card");
        break;
    case UnauthorizedCard:
        text = tr("status_text_unauthorized_fourg_card");
        break;
    case DeviceSleeping:
        text = tr("status_text_device_sleeping");
        break;
    case TrafficReminder:
        text = tr("text_tip_4G_flow_use");
        break;
    case PlayPrompt:
        text = tr("text_tip_play_prompt");
        break;
    case DeviceLeft:
        text = tr("status_text_device_left");
        break;
    case WaitingVideo:
        text = tr("status_text_waiting_video");
        break;
    case Blank:
        break;
    }
    m_tipLabel->setText(text);
    const bool loading = state == LoadingLive || state == LoadingRecord || state == WaitingVideo;
    if (loading && m_gifLabel->isHidden()) {
        // Showing the spinner lays the window out at once. With the text
        // still as wide as the card beside it, the card would ask for the
        // spinner's width more than it has, and the window would grow by that
        // at every loading.
        m_tipLabel->setMinimumWidth(0);
        m_tipLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_gifLabel->setVisible(loading);
    fitTipWidth();
    m_maskState = state;
}

QString PlayMask::text() const
{
    return m_tipLabel->text();
}

bool PlayMask::isLoadingShown() const
{
    return !m_gifLabel->isHidden();
}

bool PlayMask::isLoadingAnimated() const
{
    return m_movie->state() == QMovie::Running;
}

bool PlayMask::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_gifLabel) {
        if (event->type() == QEvent::Show)
            m_movie->start();
        else if (event->type() == QEvent::Hide)
            m_movie->stop();
    }
    return QFrame::eventFilter(watched, event);
}

bool PlayMask::isButtonShown() const
{
    return !m_actionBtn->isHidden();
}

void PlayMask::showBtn()
{
    m_actionBtn->show();
}

void PlayMask::showBtn(const QString& text)
{
    m_actionBtn->setText(text);
    showBtn();
}

void PlayMask::hideBtn()
{
    m_actionBtn->hide();
    if (m_waitTimer)
        m_waitTimer->stop();
}

void PlayMask::waitBtn(int ms, const QString& text)
{
    if (!m_waitTimer) {
        m_waitTimer = new QTimer(this);
        m_waitTimer->setSingleShot(true);
        connect(m_waitTimer, &QTimer::timeout, this, &PlayMask::onTimerOut);
    }
    m_actionBtn->hide();
    m_waitTimer->start(ms);
    m_tipLabel->setText(text);
}

void PlayMask::onTimerOut()
{
    showBtn();
}

void PlayMask::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitTipWidth();
}

// A word-wrapped label in a centring layout is given the height of its text
// wrapped at its preferred width, so a text that wraps into more lines in a
// narrow card was cut off. Giving the label the width of the card makes the
// layout ask for the height at the width it really gets. The loading texts
// are short and sit beside the spinner at their own width.
void PlayMask::fitTipWidth()
{
    if (m_gifLabel->isVisibleTo(this)) {
        m_tipLabel->setMinimumWidth(0);
        m_tipLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_tipLabel->setFixedWidth(qMax(1, width() - 16));
    }
    m_tipLabel->updateGeometry();
}
