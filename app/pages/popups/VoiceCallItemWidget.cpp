/*
 * Builds the card of one call and carries it from ringing through conversation to its end. The
 * accept button only emits sendRequestCall; whoever listens decides, and calls openCall, which
 * stops the ring timer, starts the player and swaps the buttons. Hanging up and the timer running
 * out both go through onCloseBtnClicked to endCall, which the destructor calls as well. The flag
 * m_ended lets the first of them do the work and makes the later ones do nothing. sendClose is
 * emitted only from onCloseBtnClicked, so a card that is merely destroyed does not announce
 * itself.
 */
#include "VoiceCallItemWidget.h"

#include "DeviceManager.h"
#include "IconLabel.h"
#include "MsgTipToast.h"
#include "PlayController.h"
#include "ResUtils.h"
#include "VoiceCallToolButton.h"
#include "win_device_config.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One value shared by the cards: setRingTime writes through the reference and the constructor
// reads it, so a change does not touch a timer already running.
int& ringTimeMs()
{
    static int ring = VoiceCallItemWidget::kRingMs;
    return ring;
}

VoiceCallToolButton* roundButton(QWidget* parent, const QString& icon, const QString& checkedIcon,
                                 const QColor& background, const QColor& checkedBackground)
{
    auto* button = new VoiceCallToolButton(parent);
    button->setIconName(icon, checkedIcon);
    button->setFixedSize(52, 52);
    button->setIconSize(52, 52);
    // An invalid colour, which is what QColor() gives, means the button has no checked look; the
    // accept button uses this, as it is not checkable.
    if (checkedBackground.isValid())
        button->setBackgroundColor(background, checkedBackground);
    else
        button->setBackgroundColor(background);
    // Half of the 52 px side, which turns the square into a circle.
    button->setRadius(26);
    return button;
}

// The device is told; no answer is awaited.
void tellDevice(const QString& deviceId, bool accept)
{
    win_setAcceptDevCallStatus(deviceId.toStdString(), accept, WCallbackInterface<int>());
}

} // namespace

VoiceCallItemWidget::VoiceCallItemWidget(const QString& deviceId, QWidget* parent)
    : BaseListViewItemWidget(parent), m_deviceId(deviceId)
{
    m_pictureLabel = new IconLabel(QString(), this);
    m_pictureLabel->setPixmap(ResUtils::getImagePixmap(QStringLiteral("review_default")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pictureLabel, 1);

    m_titleFrame = new QFrame(this);
    m_titleFrame->setStyleSheet(QStringLiteral(".QFrame{background:#A0000000}QLabel{color:#FFFFFF}"));
    m_nameLabel = new QLabel(m_titleFrame);
    // Hanging up is this cross, so it must be seen on the dark band: the
    // kit's light cross, not the cards' dark "play_close" disc.
    m_closeBtn = new IconButton(QStringLiteral("close_bold"), m_titleFrame);
    m_closeBtn->setFixedSize(14, 14);
    m_closeBtn->setIconSize(14, 14);
    m_closeBtn->setToolTip(tr("alt_text_end_call"));
    auto* titleLayout = new QHBoxLayout(m_titleFrame);
    titleLayout->setContentsMargins(20, 0, 20, 0);
    titleLayout->setSpacing(0);
    titleLayout->addWidget(m_nameLabel);
    titleLayout->addWidget(m_closeBtn);

    m_acceptBtn = roundButton(this, QStringLiteral("voice_call_accept"), QString(), QColor("#47E08E"), QColor());
    m_acceptBtn->setToolTip(tr("alt_text_accept"));
    m_acceptBtn->startFlicker();
    m_voiceBtn = roundButton(this, QStringLiteral("voice_call_voice"), QStringLiteral("voice_call_mute"),
                             QColor("#5A80E5"), QColor("#999999"));
    m_voiceBtn->setCheckable(true);
    m_voiceBtn->setToolTip(tr("btn_text_tooltip_mute"));
    m_voiceBtn->hide();
    m_talkBtn = roundButton(this, QStringLiteral("voice_call_talk"), QStringLiteral("voice_call_unTalk"),
                            QColor("#5A80E5"), QColor("#999999"));
    m_talkBtn->setCheckable(true);
    m_talkBtn->setToolTip(tr("btn_text_tooltip_close_intercom"));
    m_talkBtn->hide();

    connect(m_closeBtn, &QPushButton::clicked, this, &VoiceCallItemWidget::onCloseBtnClicked);
    connect(m_acceptBtn, &QPushButton::clicked, this, &VoiceCallItemWidget::onAcceptBtnClicked);
    connect(m_voiceBtn, &QPushButton::clicked, this, &VoiceCallItemWidget::onVoiceBtnClicked);
    connect(m_talkBtn, &QPushButton::clicked, this, &VoiceCallItemWidget::onTalkBtnClicked);
    connect(&m_ringTimer, &QTimer::timeout, this, &VoiceCallItemWidget::onTimeout);

    DeviceManager* devices = DeviceManager::getInstance();
    m_nameLabel->setText(devices->getDeviceName(deviceId));
    devices->requestAliveImage(deviceId);
    m_ringTimer.setSingleShot(true);
    // The ring time runs from construction, whether or not the card is shown yet.
    m_ringTimer.start(ringTimeMs());
    setFixedHeight(254);
}

void VoiceCallItemWidget::setRingTime(int ms)
{
    ringTimeMs() = ms > 0 ? ms : kRingMs;
}

VoiceCallItemWidget::~VoiceCallItemWidget()
{
    endCall();
}

QString VoiceCallItemWidget::nameText() const
{
    return m_nameLabel->text();
}

void VoiceCallItemWidget::openCall()
{
    // Stopped first, so that the timeout cannot hang up a call just taken; isRinging() reads this
    // timer and turns false here.
    m_ringTimer.stop();
    tellDevice(m_deviceId, true);
    // Created without a parent, so endCall has to delete it.
    m_player = new PlayController(m_deviceId, win::PlayStreamLive);
    // Connected before openTalk, so that a state change emitted while talk opens already reaches
    // the button.
    connect(m_player, &PlayController::sendTalkStateChange, this, &VoiceCallItemWidget::onTalkStateChange);
    m_pictureLabel->hide();
    PlayView* view = m_player->getView();
    // The live view takes the layout place of the hidden picture. It is lowered because the title
    // band and the buttons lie over that same area, outside the layout.
    layout()->addWidget(view);
    view->lower();
    m_player->setVoiceState(true);
    m_player->startPlay();
    // A failed talk does not end the call: picture and sound go on. Checked means talk is off, so
    // the next click unchecks the button and tries openTalk again.
    if (!m_player->openTalk()) {
        m_talkBtn->setChecked(true);
        MsgTipToast::showMisTips(tr("text_failed_open"), this);
    }
    m_acceptBtn->stopFlicker();
    m_acceptBtn->hide();
    m_voiceBtn->show();
    m_talkBtn->show();
}

void VoiceCallItemWidget::updateImage()
{
    // A null picture leaves the one shown, be it the default or an earlier one.
    const QPixmap picture = DeviceManager::getInstance()->getAliveImage(m_deviceId);
    if (!picture.isNull())
        m_pictureLabel->setPixmap(picture);
}

void VoiceCallItemWidget::onAcceptBtnClicked()
{
    // The ring time stops when the call opens: an answer the pop-up refuses
    // (another call is open) leaves the call ringing, and it ends unanswered
    // in its time.
    emit sendRequestCall(m_deviceId);
}

void VoiceCallItemWidget::onCloseBtnClicked()
{
    // The emit comes last, because the pop-up answers it by removing this card from its list.
    if (endCall())
        emit sendClose(m_deviceId);
}

void VoiceCallItemWidget::onVoiceBtnClicked(bool checked)
{
    if (!m_player)
        return;
    // Checked means muted, hence the inversion; the tooltip names what the next click will do.
    m_player->setVoiceState(!checked);
    m_voiceBtn->setToolTip(checked ? tr("tooltip_menu_item_unmute") : tr("btn_text_tooltip_mute"));
}

void VoiceCallItemWidget::onTalkBtnClicked(bool checked)
{
    if (!m_player)
        return;
    // The button has toggled before this runs, so checked asks for talk to stop. The tooltip is
    // left to onTalkStateChange.
    if (checked) {
        m_player->closeTalk();
    } else if (!m_player->openTalk()) {
        MsgTipToast::showMisTips(tr("text_failed_open"), this);
    }
}

// Makes the button follow the player's report. setChecked does not emit clicked, so this cannot
// loop back into onTalkBtnClicked.
void VoiceCallItemWidget::onTalkStateChange(const QString& deviceId, bool talking)
{
    Q_UNUSED(deviceId)
    m_talkBtn->setChecked(!talking);
    m_talkBtn->setToolTip(talking ? tr("btn_text_tooltip_close_intercom") : tr("btn_text_tooltip_open_intercom"));
}

void VoiceCallItemWidget::onTimeout()
{
    onCloseBtnClicked();
}

void VoiceCallItemWidget::resizeEvent(QResizeEvent* event)
{
    BaseListViewItemWidget::resizeEvent(event);
    m_titleFrame->setGeometry(0, 0, width(), 40);
    // With the fixed height of 254 and a 52 px button, y is 254 - 52 - 13 = 189. Accept and voice
    // share one place, since openCall hides the first as it shows the second; talk ends 70 px from
    // the right edge, which leaves 70 - 10 - 52 = 8 px between the two.
    const int y = height() - m_acceptBtn->height() - 13;
    m_acceptBtn->move(width() - m_acceptBtn->width() - 10, y);
    m_voiceBtn->move(width() - m_voiceBtn->width() - 10, y);
    m_talkBtn->move(width() - m_talkBtn->width() - 70, y);
    m_titleFrame->raise();
    m_acceptBtn->raise();
    m_voiceBtn->raise();
    m_talkBtn->raise();
}

bool VoiceCallItemWidget::endCall()
{
    if (m_ended)
        return false;
    // Set before the device is told and the player stopped, so that a nested call returns false at
    // once.
    m_ended = true;
    m_ringTimer.stop();
    tellDevice(m_deviceId, false);
    if (m_player) {
        // Stopped before it is deleted; the null pointer then makes the voice and talk slots
        // return early.
        m_player->stopPlay();
        delete m_player;
        m_player = nullptr;
    }
    return true;
}
