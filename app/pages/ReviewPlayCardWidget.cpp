/*
 * Shows one device's live picture in a pane of the grid. setPlayDevice takes a player from the
 * shared pool, adds its view to the stack beside the mask and starts it if isChanPlay allows; the
 * player's reports then reach onPlayStateChange, which switches the stack between mask and view.
 * removePlay takes all this back and must run before another player is stored. The play type
 * decides what the pane permits, such as dragging or a change of device. The pane's place and the
 * grid's size are read from the dynamic properties "index" and "splitNum".
 */
#include "ReviewPlayCardWidget.h"

#include "DeviceManager.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "MsgTipDialog.h"
#include "PlayController.h"
#include "PlayView.h"
#include "RecordStatusLightWidget.h"
#include "ReviewPlayerManager.h"
#include "SdkManager.h"
#include "TalkingWidget.h"
#include "VideoTourManager.h"

#include <QApplication>
#include <QDataStream>
#include <QDebug>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Equals the border width in the style sheet, so the stacked picture leaves the frame visible.
constexpr int kMargin = 2;
// The device's power-mode field: bit 1 says it wakes on request.
constexpr int kWakeOnRequest = 2;

bool isAwake(int status)
{
    return status == EN_ZJ_DEVICE_STATUS_ONLINE || status == EN_ZJ_DEVICE_STATUS_AWAKE;
}

} // namespace

ReviewPlayCardWidget::ReviewPlayCardWidget(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    // A push button keeps its text height; a pane fills its grid cell.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An explicit minimum overrides the one the layout would impose, so a crowded grid can shrink
    // the pane freely.
    setMinimumSize(1, 1);
    setStyleSheet(QStringLiteral(".ReviewPlayCardWidget{border-style:solid;border-width:2px;border-color:#424242}"
                                 ".ReviewPlayCardWidget:checked{border-color:#5A80E5}"));

    m_stack = new QStackedWidget(this);
    m_mask = new PlayMask(m_stack);
    m_mask->setStyleSheet(QStringLiteral(".PlayMask{background:#424242}"));
    m_mask->setState(PlayMask::NoDevice);
    m_stack->addWidget(m_mask);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(0);
    layout->addWidget(m_stack);

    // The overlays from here on are children of the card but not in its layout; placeOverlays
    // positions them and keeps them above the stack.
    m_closeBtn = new IconButton(QStringLiteral("play_close"), this);
    m_closeBtn->setFixedSize(16, 16);
    m_closeBtn->setIconSize(12, 12);
    m_closeBtn->setMaskColor(QColor(0, 0, 0), 0.6);
    m_closeBtn->setToolTip(tr("btn_text_closure_closure"));
    m_closeBtn->hide();

    m_nameLabel = new QLabel(this);
    m_nameLabel->setFixedHeight(16);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:12px;background:transparent}"
                                              "QLabel:hover{background:rgba(0,0,0,153)}"));
    m_nameLabel->hide();

    m_talkingWidget = new TalkingWidget(this);
    m_talkingWidget->hide();
    m_recordLight = new RecordStatusLightWidget(this);
    m_recordLight->setFixedSize(10, 10);
    m_recordLight->hide();
    m_tourLabel = new IconLabel(QStringLiteral("label_tour"), this);
    m_tourLabel->setFixedSize(22, 22);
    m_tourLabel->setToolTip(tr("text_equipment_patrolling"));
    m_tourLabel->hide();

    connect(m_mask, &PlayMask::sendBtnClicked, this, &ReviewPlayCardWidget::onMaskBtnClicked);
    connect(m_closeBtn, &IconButton::clicked, this, &ReviewPlayCardWidget::onCloseBtnClicked);
}

ReviewPlayCardWidget::~ReviewPlayCardWidget()
{
    // Whatever its play type, a dying card leaves the tour's card list, so
    // that no tour tick or stop reaches it.
    VideoTourManager::getInstance()->removePlayCard(this);
    stopTour();
    removePlay();
}

QString ReviewPlayCardWidget::getDeviceId() const
{
    return m_player ? m_player->getDeviceId() : QString();
}

win::PlayStatus ReviewPlayCardWidget::getPlayStatus() const
{
    return m_player ? m_player->getPlayStatus() : win::PlayIdle;
}

PlayView* ReviewPlayCardWidget::getPlayView() const
{
    return m_player ? m_player->getView() : nullptr;
}

PlayMask::MaskState ReviewPlayCardWidget::getMaskState() const
{
    return m_mask->getMaskState();
}

// True once the view is in front of the mask, or once the player has got past opening. The second
// test relies on the numeric order of win::PlayStatus.
bool ReviewPlayCardWidget::isPlaying() const
{
    if (!hasDevice())
        return false;
    PlayView* view = getPlayView();
    return (view && m_stack->currentWidget() == view) || getPlayStatus() > win::PlayOpening;
}

bool ReviewPlayCardWidget::isNormalPlaying() const
{
    return hasDevice() && m_playType == Normal;
}

bool ReviewPlayCardWidget::isTourPlaying() const
{
    return hasDevice() && m_playType == Tour;
}

bool ReviewPlayCardWidget::isCanSwitchDevice() const
{
    return !hasDevice() || isNormalPlaying();
}

// Dragging needs a grid of at least two panes. An unset "splitNum" reads as 0, so such a card
// cannot be dragged.
bool ReviewPlayCardWidget::isCanDrag() const
{
    return property("splitNum").toInt() >= 2 && hasDevice() && m_playType != Scale && m_playType != Tour
           && m_playType != PopupPlay;
}

// An empty pane takes a drop whatever its type. Unlike isCanDrag, this does not rule out
// PopupPlay.
bool ReviewPlayCardWidget::isCanDrop() const
{
    return !hasDevice() || (m_playType != Scale && m_playType != Tour);
}

// True means the pane holds the device, not that it plays: an offline one is accepted too and the
// mask says why. The checks come before removePlay, so an unknown device or one already in the
// pool leaves the current picture alone; if the pool yields no player, the pane ends up empty.
bool ReviewPlayCardWidget::setPlayDevice(const QString& deviceId)
{
    qInfo().noquote() << QStringLiteral("startplayDevice") << deviceId << QStringLiteral("Window")
                      << property("index").toInt();
    if (hasDevice() && getDeviceId() == deviceId)
        return true;
    DeviceManager* model = DeviceManager::getInstance();
    if (!model->getDeviceInfo(deviceId))
        return false;
    ReviewPlayerManager* pool = ReviewPlayerManager::getInstance();
    // Two cards on one pooled player would delete it under each other.
    if (pool->getPlayer(deviceId)) {
        qWarning().noquote() << QStringLiteral("设备已在其他窗口播放") << deviceId;
        return false;
    }

    model->setPlayState(deviceId, true);
    // The old device has to go while m_player still points to its player, because removePlay works
    // through that pointer.
    removePlay();
    PlayController* player = pool->getPlayPlayer(deviceId);
    if (!player) {
        qWarning().noquote() << QStringLiteral("未成功创建播放器") << deviceId;
        model->setPlayState(deviceId, false);
        return false;
    }
    m_player = player;
    connect(player, &PlayController::sendPlayStateChange, this, &ReviewPlayCardWidget::onPlayStateChange);
    connect(player, &PlayController::sendTalkStateChange, this, &ReviewPlayCardWidget::onTalkStateChange);
    if (PlayView* view = player->getView()) {
        view->setMouseTracking(true);
        m_stack->addWidget(view);
    }
    setPlayType(Normal);

    // A device that cannot play yet keeps its player and its pane; setDeviceOnlineState starts it
    // when an awake status arrives.
    if (isChanPlay()) {
        updatePlayStream();
        startPlay();
    }

    if (DeviceInfo* device = model->getDeviceInfo(deviceId))
        setNameText(device->getDeviceName());
    m_closeBtn->show();
    m_nameLabel->show();
    placeOverlays();
    return true;
}

void ReviewPlayCardWidget::removePlay()
{
    if (!hasDevice())
        return;
    // Copied first, since getDeviceId gives an empty string once m_player is null and the id is
    // still needed below.
    const QString deviceId = getDeviceId();
    qInfo().noquote() << QStringLiteral("移除播放设备") << deviceId << QStringLiteral("窗口")
                      << property("index").toInt();
    // Disconnected before the stop, so that no state report caused by stopping comes back and
    // changes the mask of a pane being emptied.
    disconnect(m_player, nullptr, this, nullptr);
    // Has to precede the mask change: stopPlay stores a last picture only while the view is
    // visible.
    stopPlay();
    setMaskState(PlayMask::NoDevice);
    // The view leaves the stack before the pool gives up the player it belongs to; the player is
    // not touched after that.
    if (PlayView* view = m_player->getView())
        m_stack->removeWidget(view);
    ReviewPlayerManager::getInstance()->removePlay(deviceId);
    m_player = nullptr;
    DeviceManager::getInstance()->setPlayState(deviceId, false);

    m_closeBtn->hide();
    setPlayType(Normal);
    m_nameLabel->hide();
    m_recordLight->hide();
    m_talkingWidget->hide();
}

// More than a query: it also sets the mask that explains the answer. An offline device with a 4G
// card shows UnauthorizedCard if the card is not a platform one, and only otherwise
// TrafficExhausted if no traffic is left; without such a card it shows DeviceOffline. A status
// that is neither awake nor asleep returns false and leaves the mask as it was.
bool ReviewPlayCardWidget::isChanPlay()
{
    if (!hasDevice())
        return false;
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(getDeviceId());
    if (!device)
        return false;
    if (!device->isOnline()) {
        PlayMask::MaskState state = PlayMask::DeviceOffline;
        if (device->has4GCard()) {
            if (!device->isPlat4GCard())
                state = PlayMask::UnauthorizedCard;
            else if (!device->has4GTraffic())
                state = PlayMask::TrafficExhausted;
        }
        setMaskState(state);
        return false;
    }
    const int status = device->getDeviceState();
    if (isAwake(status)) {
        setMaskState(PlayMask::LoadingLive);
        return true;
    }
    if (status == EN_ZJ_DEVICE_STATUS_SLEEP)
        showSleeping();
    return false;
}

// The wake button appears only if the bit is set: a powerMode of 3 gives 3 & 2 = 2 and shows it,
// while 1 gives 0 and does not. It has to follow setMaskState, which hides the button.
void ReviewPlayCardWidget::showSleeping()
{
    setMaskState(PlayMask::DeviceSleeping);
    DeviceMainInfo* info = DeviceManager::getInstance()->getDeviceMainInfo(getDeviceId());
    if (info && (info->powerMode & kWakeOnRequest))
        m_mask->showBtn(tr("status_text_wake_up_device"));
}

void ReviewPlayCardWidget::startPlay()
{
    qInfo().noquote() << QStringLiteral("开始播放设备") << getDeviceId();
    if (m_player)
        m_player->startPlay();
}

void ReviewPlayCardWidget::stopPlay()
{
    qInfo().noquote() << QStringLiteral("结束播放") << getDeviceId();
    if (!m_player)
        return;
    // The picture is taken before the player stops, and only from a visible view, so a pane
    // covered by its mask does not overwrite the stored image.
    PlayView* view = getPlayView();
    if (isPlaying() && view && view->isVisible())
        storeAliveImage();
    m_player->stopPlay();
}

void ReviewPlayCardWidget::storeAliveImage()
{
    PlayView* view = getPlayView();
    if (!view)
        return;
    QPixmap picture(m_stack->size());
    // A new pixmap has undefined content; black covers whatever the view does not paint, for
    // instance where it is smaller than the stack.
    picture.fill(Qt::black);
    view->render(&picture);
    DeviceManager::getInstance()->setAliveImage(getDeviceId(), picture);
}

void ReviewPlayCardWidget::setMaskState(PlayMask::MaskState state)
{
    m_mask->setState(state);
    m_stack->setCurrentWidget(m_mask);
    // Every state change takes the button away, so a caller that wants one must call showBtn
    // afterwards.
    m_mask->hideBtn();
}

// Picks the main stream for large panes and the sub stream for small ones. With eight panes only
// index 0 counts as large, so index 3 gets the sub stream. The choice is made 10 ms later from the
// properties as they are then, and falls away if the card has died or lost its player; a startPlay
// called right after this therefore runs before the switch.
void ReviewPlayCardWidget::updatePlayStream()
{
    QTimer::singleShot(10, this, [this] {
        if (!m_player)
            return;
        const int panes = property("splitNum").toInt();
        const bool large = panes == SplitScreen_1 || panes == SplitScreen_4
                           || (panes == SplitScreen_8 && property("index").toInt() == 0);
        m_player->switchStream(large ? win::CodeStreamMain : win::CodeStreamSub);
    });
}

void ReviewPlayCardWidget::updateDeviceInfo()
{
    if (!hasDevice())
        return;
    if (DeviceMainInfo* info = DeviceManager::getInstance()->getDeviceMainInfo(getDeviceId()))
        setNameText(info->name);
}

// Follows a status change of the held device; a pane in instant replay ignores it, as its picture
// is not live. In the sleeping and offline cases the stop comes before the mask, so the last
// picture can still be stored.
void ReviewPlayCardWidget::setDeviceOnlineState(EN_ZJ_DEVICE_STATUS status)
{
    if (m_playType == InstantReplay || !hasDevice())
        return;
    if (status == EN_ZJ_DEVICE_STATUS_SLEEP) {
        stopPlay();
        showSleeping();
    } else if (isAwake(status)) {
        if (isPlaying())
            return;
        const QString deviceId = getDeviceId();
        // Within these 200 ms the pane may be given another device or start playing by other
        // means, so both are checked again before the start.
        QTimer::singleShot(200, this, [this, deviceId] {
            if (getDeviceId() != deviceId || isPlaying())
                return;
            if (isChanPlay()) {
                updatePlayStream();
                startPlay();
            }
        });
    } else {
        stopPlay();
        setMaskState(PlayMask::DeviceOffline);
    }
}

void ReviewPlayCardWidget::setPlayType(PlayType type)
{
    if (m_playType == type)
        return;
    qInfo().noquote() << QStringLiteral("设备播放类型") << type << QStringLiteral("窗口") << property("index").toInt();
    m_playType = type;
    m_tourLabel->setVisible(type == Tour);
    m_recordLight->setVisible(type == LocalRecord);
    placeOverlays();
}

void ReviewPlayCardWidget::startTour()
{
    setPlayType(Tour);
}

// Ends only the tour marking; the device goes on playing as a normal one. Other play types are
// left alone.
void ReviewPlayCardWidget::stopTour()
{
    if (m_playType == Tour)
        setPlayType(Normal);
}

// Does nothing outside Scale, so MainFullWidget::onQuit can call it on whatever card it hosts.
void ReviewPlayCardWidget::onQuitScale()
{
    if (m_playType != Scale)
        return;
    if (PlayView* view = getPlayView())
        view->setScale(1.0f);
    setPlayType(Normal);
}

void ReviewPlayCardWidget::onCloseBtnClicked()
{
    if (m_playType == Tour) {
        // If this was the tour's last card, the manager stops the whole tour, but by then the card
        // is off its list and is not reached; hence the stopTour call that follows.
        VideoTourManager::getInstance()->removePlayCard(this);
        stopTour();
    } else if (m_playType == LocalRecord) {
        MsgTipDialog dialog(tr("modal_text_recording"), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    removePlay();
}

// One button serves two masks: on a sleeping device it asks for a wake-up, and after a play
// time-out it resumes. Waking starts no playback here; that waits for setDeviceOnlineState to
// receive an awake status.
void ReviewPlayCardWidget::onMaskBtnClicked(bool)
{
    if (!hasDevice())
        return;
    if (m_mask->getMaskState() == PlayMask::DeviceSleeping) {
        m_mask->waitBtn(7000, tr("text_waking_up"));
        SdkManager::getInstance()->awakeLowPowerDevice(getDeviceId());
    } else if (m_mask->getMaskState() == PlayMask::TrafficReminder) {
        startPlay();
    }
}

void ReviewPlayCardWidget::onPlayStateChange(const QString& deviceId, win::PlayStatus state)
{
    qInfo().noquote() << QStringLiteral("播放状态改变") << deviceId << state;
    // A report queued before the card let this device go is stale.
    if (!hasDevice() || deviceId != getDeviceId())
        return;
    switch (state) {
    case win::PlayOpening:
        setMaskState(PlayMask::LoadingLive);
        break;
    case win::PlayPlaying:
    case win::PlayFirstPicture:
        if (PlayView* view = getPlayView())
            m_stack->setCurrentWidget(view);
        // The delayed picture is stored only if the same device is still playing here, so one
        // device's image is not filed after a quick change of pane.
        QTimer::singleShot(500, this, [this, deviceId] {
            if (getDeviceId() == deviceId && isPlaying())
                storeAliveImage();
        });
        break;
    case win::PlayRecordEnded:
        qInfo().noquote() << QStringLiteral("播放超时") << deviceId;
        // The order counts: stopPlay can store the picture while the view is in front,
        // setMaskState then covers it and hides the button, and showBtn brings the button back for
        // onMaskBtnClicked to resume.
        setPlayType(Normal);
        stopPlay();
        setMaskState(PlayMask::TrafficReminder);
        m_mask->showBtn(tr("btn_text_tooltip_keep_playing"));
        break;
    default:
        break;
    }
}

void ReviewPlayCardWidget::onTalkStateChange(const QString& deviceId, bool talking)
{
    if (deviceId != getDeviceId())
        return;
    m_talkingWidget->setVisible(talking);
    // placeOverlays moves this widget but does not raise it, so it is lifted above the picture
    // here.
    if (talking)
        m_talkingWidget->raise();
    placeOverlays();
}

// Makes the half-faded picture that follows the cursor. A 1000 x 600 pane is first scaled to 500 x
// 300; DestinationIn then multiplies its alpha by 200/255, leaving it about 78% opaque.
QPixmap ReviewPlayCardWidget::dragPixmap() const
{
    QPixmap picture = m_stack->grab();
    if (picture.width() > 500)
        picture = picture.scaledToWidth(500, Qt::SmoothTransformation);
    QPixmap faded(picture.size());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, picture);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(faded.rect(), QColor(0, 0, 0, 200));
    return faded;
}

void ReviewPlayCardWidget::setNameText(const QString& name)
{
    m_nameLabel->setText(name);
    // The label is as wide as its text plus 5 pixels and is placed from the right edge, so each
    // new name needs placeOverlays again.
    m_nameLabel->setFixedWidth(m_nameLabel->fontMetrics().boundingRect(name).width() + 5);
    placeOverlays();
}

// Works from the card's current size, so it has to run after each resize or change of an overlay's
// width. At a width of 400 the 16-pixel close button starts at 374 and the name ends at 368,
// leaving a gap of 6.
void ReviewPlayCardWidget::placeOverlays()
{
    const int w = width();
    const int h = height();
    m_closeBtn->move(w - m_closeBtn->width() - 10, 8);
    m_nameLabel->move(w - m_nameLabel->width() - 32, 8);
    m_tourLabel->move(w - m_tourLabel->width() - 10, 35);
    m_talkingWidget->move((w - m_talkingWidget->width()) / 2, (h - m_talkingWidget->height()) / 2);
    // The left edge is a twelfth of the width, held between 10 and 35: 240 gives 20, 119 or less
    // gives 10, and 432 or more gives 35.
    int lightLeft = w / 12;
    if (w - 1 >= 431)
        lightLeft = 35;
    else if (w - 1 <= 118)
        lightLeft = 10;
    m_recordLight->move(lightLeft, h / 5);
    for (QWidget* overlay : {static_cast<QWidget*>(m_closeBtn), static_cast<QWidget*>(m_nameLabel),
                             static_cast<QWidget*>(m_tourLabel), static_cast<QWidget*>(m_recordLight)})
        overlay->raise();
}

void ReviewPlayCardWidget::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!isChecked())
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x5A, 0x80, 0xE5), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void ReviewPlayCardWidget::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeOverlays();
}

void ReviewPlayCardWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_leftPressed = true;
        m_pressPoint = event->pos();
    }
    QPushButton::mousePressEvent(event);
}

void ReviewPlayCardWidget::mouseMoveEvent(QMouseEvent* event)
{
    // A drag starts only after the pointer has moved beyond the system's drag distance, so a
    // slightly unsteady click still acts as a click.
    if (!m_leftPressed || !(event->buttons() & Qt::LeftButton) || !isCanDrag()
        || (event->pos() - m_pressPoint).manhattanLength() <= QApplication::startDragDistance()) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // The payload is just the source pane's index in QDataStream's int format; a drop target has
    // to read it the same way.
    stream << property("index").toInt();
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("application/x-viewdata"), payload);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QPixmap picture = dragPixmap();
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    // The drop may move this card in the grid; the press is over either way.
    setDown(false);
    m_leftPressed = false;
    // Blocks until the drop is over, and the card does not see the mouse release; the press state
    // is therefore cleared beforehand and no member is used afterwards.
    drag->exec(Qt::MoveAction);
}

void ReviewPlayCardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    QPushButton::mouseReleaseEvent(event);
}

void ReviewPlayCardWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPushButton::mouseDoubleClickEvent(event);
    if (!isPlaying())
        return;
    // Asks for a single-pane grid showing this pane's index; the card itself changes nothing.
    emit sendSetSplitMode(SplitScreen_1, property("index").toInt());
    emit sendSetSidebarVisible(false);
}
