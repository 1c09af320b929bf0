/*
 * Shows the playback of one device in a stack whose pages are a state mask and the borrowed
 * player's view, with a close button and a name label floating on top. setPlayDevice takes a
 * player from RecordPlayerManager and ties it to onPlayStateChange and the stall watch; removePlay
 * unties it and hands it back. Player states, stall reports and button presses end in a choice of
 * the stack's current page, and setMaskState is the way to the mask. The card stops players itself
 * but leaves starting to whoever listens to sendStartPlay.
 */
#include "RecordPlayCardWidget.h"

#include "AppLook.h"
#include "DeviceInfo.h"
#include "DeviceListFailureView.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "PlayController.h"
#include "PlayView.h"
#include "RecordPlayerManager.h"
#include "SdkManager.h"
#include "PictureWatch.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kLabelHeight = 16;
constexpr int kLabelMaxWidth = 400;
constexpr int kTopY = 8;
// Both distances are measured from the card's right edge. The 16 px close button covers 10 to 26
// px from it and the name ends at 32, which leaves 6 px between them.
constexpr int kCloseRight = 10;
constexpr int kNameRight = 32;
constexpr int kLostRetryMs = 30000;

// One value shared by all cards in the process, returned by reference so that setLostRetry can
// write it.
int& lostRetryMs()
{
    static int ms = kLostRetryMs;
    return ms;
}

} // namespace

RecordPlayCardWidget::RecordPlayCardWidget(QWidget* parent) : QWidget(parent)
{
    m_stack = new QStackedWidget(this);
    m_mask = new PlayMask(m_stack);
    m_mask->setStyleSheet(QStringLiteral("QFrame{background:#424242}"));
    m_stack->addWidget(m_mask);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack);

    // The button and the name label are children of the card but not of its layout, so
    // placeOverlays must position them by hand and raise them over the stack.
    m_closeBtn = new IconButton(QStringLiteral("play_close"), this);
    m_closeBtn->setFixedSize(16, 16);
    m_closeBtn->setIconSize(12, 12);
    m_closeBtn->setMaskColor(QColor(0, 0, 0), 0.6);
    m_closeBtn->setToolTip(tr("btn_text_closure_closure"));
    m_closeBtn->hide();

    m_nameLabel = new QLabel(this);
    m_nameLabel->setFixedHeight(kLabelHeight);
    m_nameLabel->setMaximumWidth(kLabelMaxWidth);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:12px;color:#FFFFFF;background:transparent;border-radius:2px}"
                       "QLabel:hover{background:rgba(0,0,0,153)}"));
    m_nameLabel->hide();

    setMaskState(PlayMask::NoDevice);
    connect(m_mask, &PlayMask::sendBtnClicked, this, &RecordPlayCardWidget::onMaskBtnClicked);
    // The page hears of the close first; the card lets go even when no page
    // listens (the page's own release then finds it empty).
    connect(m_closeBtn, &IconButton::clicked, this, &RecordPlayCardWidget::sendClosePlay);
    connect(m_closeBtn, &IconButton::clicked, this, &RecordPlayCardWidget::onCloseBtnClicked);
    // Setting NoDevice again is not idle: setMaskState passes it through
    // DeviceListFailureView::cardMaskState, which is asked afresh each time the list's reading
    // fails or succeeds. A card that holds a device keeps its mask.
    connect(DeviceManager::getInstance(), &DeviceManager::sendDeviceListFailed, this, [this] {
        if (m_deviceId.isEmpty())
            setMaskState(PlayMask::NoDevice);
    });

    m_stallWatch = new PictureWatch(this);
    connect(m_stallWatch, &PictureWatch::sendWaiting, this, &RecordPlayCardWidget::onStallWaiting);
    connect(m_stallWatch, &PictureWatch::sendLost, this, &RecordPlayCardWidget::showPlayLost);
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    // The retry takes the same path as a press of the button: the mask turns to LoadingLive and
    // sendStartPlay goes out.
    connect(m_retryTimer, &QTimer::timeout, this, [this] {
        if (getMaskState() == PlayMask::LoadFailed && m_mask->isButtonShown())
            onMaskBtnClicked(false);
    });
    // Only a retry already pending is brought forward, to the next pass of the event loop; a card
    // that has lost nothing ignores the reconnection.
    connect(SdkManager::getInstance(), &SdkManager::sendCloudConnectionChange, this, [this](bool connected) {
        if (connected && m_retryTimer->isActive())
            m_retryTimer->start(0);
    });
}

// The delay is read when showPlayLost starts the timer, so a retry already counting down keeps its
// old one. 0 is a valid delay.
void RecordPlayCardWidget::setLostRetry(int ms)
{
    lostRetryMs() = ms < 0 ? kLostRetryMs : ms;
}

// The release has to happen here, while the mask, stack and stall watch still exist; QWidget's
// destructor deletes the children afterwards.
RecordPlayCardWidget::~RecordPlayCardWidget()
{
    removePlay();
}

PlayController* RecordPlayCardWidget::player() const
{
    return m_player.data();
}

// Null without a player, and also once the player has been deleted elsewhere, since QPointer then
// clears itself.
PlayView* RecordPlayCardWidget::getPlayView() const
{
    return m_player ? m_player->getView() : nullptr;
}

bool RecordPlayCardWidget::showsVideo() const
{
    PlayView* view = getPlayView();
    return view && m_stack->currentWidget() == view;
}

PlayMask::MaskState RecordPlayCardWidget::getMaskState() const
{
    return m_mask->getMaskState();
}

// Puts the mask in front with its button hidden and any pending retry cancelled. A caller that
// wants a button or a retry must therefore call showBtn or start the timer after this, not before.
void RecordPlayCardWidget::setMaskState(PlayMask::MaskState state)
{
    // The lost play's retry is for its own mask only (none yet while the
    // card is made).
    if (m_retryTimer)
        m_retryTimer->stop();
    m_mask->setState(DeviceListFailureView::cardMaskState(state));
    m_mask->hideBtn();
    m_stack->setCurrentWidget(m_mask);
}

void RecordPlayCardWidget::stopPlay()
{
    if (m_player)
        m_player->stopPlay();
}

void RecordPlayCardWidget::setPlayDevice(const QString& deviceId)
{
    if (deviceId == m_deviceId)
        return;
    // Releasing comes before the lookup, so an unknown id still empties the card.
    removePlay();
    DeviceManager* model = DeviceManager::getInstance();
    DeviceMainInfo* info = model->getDeviceMainInfo(deviceId);
    if (deviceId.isEmpty() || !info)
        return;
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    qInfo().noquote() << QStringLiteral("回放设备") << deviceId;
    emit pool->sendDeviceStateChange(deviceId, true);
    m_deviceId = deviceId;
    m_deviceName = info->name;
    m_closeBtn->show();
    m_nameLabel->show();

    // The pool may give no player. The card then still holds the device with its name and mask,
    // but has no view, no state connection and nothing to watch.
    PlayController* player = pool->getPlayPlayer(deviceId);
    m_player = player;
    // Adding the view does not bring it to the front; the mask stays until the player reports a
    // picture.
    if (PlayView* view = getPlayView())
        m_stack->addWidget(view);
    DeviceInfo* device = model->getDeviceInfo(deviceId);
    // NoTfCard needs a known device that lacks both. One with a cloud package but no card, or one
    // without a DeviceInfo, gets NoRecording.
    const bool noStorage = device && !device->hasTfCard() && !device->hasCloudPackage();
    setMaskState(noStorage ? PlayMask::NoTfCard : PlayMask::NoRecording);
    if (player)
        connect(player, &PlayController::sendPlayStateChange, this, &RecordPlayCardWidget::onPlayStateChange);
    m_stallWatch->watch(player);
    placeOverlays();
}

// Does nothing on an empty card, so it may run twice for one close: once through a listener of
// sendClosePlay and again through onCloseBtnClicked.
void RecordPlayCardWidget::removePlay()
{
    if (m_deviceId.isEmpty() && !m_player)
        return;
    const QString deviceId = m_deviceId;
    qInfo().noquote() << QStringLiteral("移除回放设备") << deviceId;
    RecordPlayerManager* pool = RecordPlayerManager::getInstance();
    // The side bar hears of it while the pool still holds the player.
    emit pool->sendDeviceStateChange(deviceId, false);
    // The id is cleared and the state signal disconnected before stopPlay, so a state reported
    // during the stop cannot change the mask.
    m_deviceId.clear();
    m_stallWatch->watch(nullptr);
    setMaskState(PlayMask::NoDevice);
    if (PlayController* player = m_player.data()) {
        disconnect(player, &PlayController::sendPlayStateChange, this, &RecordPlayCardWidget::onPlayStateChange);
        player->stopPlay();
        if (PlayView* view = player->getView())
            m_stack->removeWidget(view);
        // The card forgets the player before the pool drops it; the local pointer is kept just to
        // name the device to the pool.
        m_player = nullptr;
        pool->removePlay(player->getDeviceId());
    }
    m_deviceName.clear();
    m_closeBtn->hide();
    m_nameLabel->hide();
}

// Reports for another device are ignored. When the picture comes to the front the mask keeps its
// last state behind it, so showsVideo, not getMaskState, tells what is on screen.
void RecordPlayCardWidget::onPlayStateChange(const QString& deviceId, win::PlayStatus state)
{
    if (!m_player || deviceId != m_deviceId)
        return;
    switch (state) {
    case win::PlayOpening:
        setMaskState(PlayMask::LoadingLive);
        break;
    case win::PlayPlaying:
    case win::PlayFirstPicture:
        if (PlayView* view = getPlayView())
            m_stack->setCurrentWidget(view);
        break;
    default:
        // The page answers 6, 7 and 10, and goes on at the next slice after
        // a slice's end (11, then 5): the picture stays until it comes.
        break;
    }
}

// The player is stopped but stays borrowed, so the button can have the same device started again.
void RecordPlayCardWidget::onPlayTimeout()
{
    if (!m_player)
        return;
    m_player->stopPlay();
    setMaskState(PlayMask::TrafficReminder);
    m_mask->showBtn(tr("btn_text_tooltip_keep_playing"));
}

// Covers only a visible picture and lifts only its own mask. If TrafficReminder has come up
// meanwhile, the end of the wait leaves it in place.
void RecordPlayCardWidget::onStallWaiting(bool waiting)
{
    PlayView* view = getPlayView();
    if (!view)
        return;
    if (waiting && m_stack->currentWidget() == view) {
        setMaskState(PlayMask::WaitingVideo);
    } else if (!waiting && m_stack->currentWidget() == m_mask && getMaskState() == PlayMask::WaitingVideo) {
        m_stack->setCurrentWidget(view);
    }
}

void RecordPlayCardWidget::showPlayLost()
{
    if (!m_player)
        return;
    qWarning().noquote() << QStringLiteral("回放画面中断") << m_deviceId;
    m_player->stopPlay();
    setMaskState(PlayMask::LoadFailed);
    m_mask->showBtn(tr("btn_text_play_again"));
    m_retryTimer->start(lostRetryMs());
}

void RecordPlayCardWidget::onMaskBtnClicked(bool)
{
    // Must be read before setMaskState below, which hides the button and changes the state.
    // LoadFailed without a button does not count as a lost play, so a press is ignored there.
    const bool lost = getMaskState() == PlayMask::LoadFailed && m_mask->isButtonShown();
    if (!m_player || (getMaskState() != PlayMask::TrafficReminder && !lost))
        return;
    // The button goes at once: until the start's first report arrives, a
    // second press would find the new play running and pause it.
    setMaskState(PlayMask::LoadingLive);
    emit sendStartPlay();
}

void RecordPlayCardWidget::onCloseBtnClicked()
{
    removePlay();
}

void RecordPlayCardWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

// Aligns both overlays to the right edge, so it has to run after each change of the card's width
// or of the device name. On an 800 px card a name 95 px wide gets a 100 px label at x = 800 - 100
// - 32 = 668, and the button sits at 774.
void RecordPlayCardWidget::placeOverlays()
{
    m_closeBtn->move(width() - m_closeBtn->width() - kCloseRight, kTopY);
    // The style sheet's font is in force once the label is polished.
    m_nameLabel->ensurePolished();
    const QFontMetrics metrics(m_nameLabel->font());
    // The name is cut at 395 px so that the 5 px of slack added below still fits the 400 px
    // maximum.
    const QString shown = AppLook::elidedText(metrics, m_deviceName, Qt::ElideRight, kLabelMaxWidth - 5);
    if (m_nameLabel->text() != shown)
        m_nameLabel->setText(shown);
    const int labelWidth = qMin(metrics.horizontalAdvance(shown) + 5, kLabelMaxWidth);
    m_nameLabel->resize(labelWidth, kLabelHeight);
    m_nameLabel->move(width() - labelWidth - kNameRight, kTopY);
    m_closeBtn->raise();
    m_nameLabel->raise();
}
