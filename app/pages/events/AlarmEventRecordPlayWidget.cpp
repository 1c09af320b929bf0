/*
 * Keeps a video view, a state mask and a floating control bar in step with one controller, which
 * startPlay creates and removePlay deletes. The bar starts, seeks and stops the stream; reported
 * states decide whether view or mask shows. A loss runs from the bar's endLostStream through
 * sendPlayLost to showPlayLost, which arms a retry; that retry or a click then runs
 * onMaskBtnClicked, which asks the bar to play again.
 */
#include "AlarmEventRecordPlayWidget.h"

#include "AlarmEventRecordToolbarWidget.h"
#include "DeviceManager.h"
#include "PlayController.h"
#include "PlayMask.h"
#include "SdkManager.h"
#include "PictureWatch.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kLostRetryMs = 30000;

// One value shared by all players. A change counts from the next loss on: a retry already waiting
// keeps its interval.
int& lostRetryMs()
{
    static int ms = kLostRetryMs;
    return ms;
}

} // namespace

AlarmEventRecordPlayWidget::AlarmEventRecordPlayWidget(const QString& deviceId, QWidget* parent)
    : QPushButton(parent), m_deviceId(deviceId)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setStyleSheet(QStringLiteral(".AlarmEventRecordPlayWidget{border:none;border-width:0px}"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_mask = new PlayMask(this);
    m_mask->setStyleSheet(QStringLiteral(".PlayMask{background:#000000}"));
    m_mask->hide();
    m_layout->addWidget(m_mask);
    // Kept out of the layout so that it floats over the picture; updateToolbarPosition places it
    // and raise() puts it above view and mask.
    m_toolbar = new AlarmEventRecordToolbarWidget(this);
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(3000);
    connect(m_hideTimer, &QTimer::timeout, this, &AlarmEventRecordPlayWidget::onTimeout);
    connect(m_toolbar, &AlarmEventRecordToolbarWidget::sendFullBtnClicked, this,
            &AlarmEventRecordPlayWidget::sendFullBtnClicked);
    connect(m_toolbar, &AlarmEventRecordToolbarWidget::sendPlayLost, this, &AlarmEventRecordPlayWidget::showPlayLost);
    connect(m_mask, &PlayMask::sendBtnClicked, this, &AlarmEventRecordPlayWidget::onMaskBtnClicked);
    connect(DeviceManager::getInstance(), &DeviceManager::sendRemovedDevice, this,
            &AlarmEventRecordPlayWidget::onDeviceLeft);

    m_stallWatch = new PictureWatch(this);
    connect(m_stallWatch, &PictureWatch::sendWaiting, this, &AlarmEventRecordPlayWidget::onStallWaiting);
    connect(m_stallWatch, &PictureWatch::sendLost, m_toolbar, &AlarmEventRecordToolbarWidget::endLostStream);
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    // Retries only while the loss is still on show: once loading begins the button is hidden.
    // isHidden() rather than isVisible() lets this work while the window itself is not shown.
    connect(m_retryTimer, &QTimer::timeout, this, [this] {
        if (m_controller && !m_mask->isHidden() && m_mask->isButtonShown()
            && m_mask->getMaskState() == PlayMask::LoadFailed)
            onMaskBtnClicked();
    });
    connect(SdkManager::getInstance(), &SdkManager::sendCloudConnectionChange, this, [this](bool connected) {
        if (connected && m_retryTimer->isActive())
            m_retryTimer->start(0);
    });
}

void AlarmEventRecordPlayWidget::setLostRetry(int ms)
{
    lostRetryMs() = ms < 0 ? kLostRetryMs : ms;
}

AlarmEventRecordPlayWidget::~AlarmEventRecordPlayWidget()
{
    // Must run here, while bar, mask and watch still exist: Qt deletes these children after this
    // body.
    removePlay();
}

void AlarmEventRecordPlayWidget::startPlay(const QDateTime& start, const QDateTime& end)
{
    removePlay();
    if (m_deviceLeft) {
        showDeviceLeft();
        return;
    }
    m_controller = new PlayController(m_deviceId, win::PlayStreamType(0));
    if (PlayView* view = m_controller->getView()) {
        view->setMouseTracking(true);
        m_layout->addWidget(view);
    }
    // Connected before the bar starts the stream, so that no early report is missed. The status
    // check drops a picture reported late, after a stop, which would uncover a view with nothing
    // playing.
    connect(m_controller, &PlayController::sendPlayStateChange, this, [this](const QString&, win::PlayStatus state) {
        if ((state == win::PlayPlaying || state == win::PlayFirstPicture) && m_controller
            && m_controller->getPlayStatus() != win::PlayIdle)
            showPicture();
    });
    m_stallWatch->watch(m_controller);
    m_toolbar->raise();
    m_toolbar->startPlayback(m_controller, start, end);
}

void AlarmEventRecordPlayWidget::showPlayLost()
{
    if (!m_controller)
        return;
    if (PlayView* view = m_controller->getView())
        view->hide();
    m_mask->setState(PlayMask::LoadFailed);
    m_mask->showBtn(tr("btn_text_play_again"));
    m_mask->show();
    m_toolbar->raise();
    // Single shot, but a retry that fails ends up here again and arms the next one.
    m_retryTimer->start(lostRetryMs());
}

void AlarmEventRecordPlayWidget::onStallWaiting(bool waiting)
{
    PlayView* view = m_controller ? m_controller->getView() : nullptr;
    if (!view)
        return;
    if (!waiting) {
        if (!m_mask->isHidden() && m_mask->getMaskState() == PlayMask::WaitingVideo)
            showPicture();
        return;
    }
    // A mask that says why there is no picture stays.
    if (!m_mask->isHidden())
        return;
    view->hide();
    m_mask->hideBtn();
    m_mask->setState(PlayMask::WaitingVideo);
    m_mask->show();
    m_toolbar->raise();
}

void AlarmEventRecordPlayWidget::onMaskBtnClicked()
{
    if (!m_controller)
        return;
    // Loading until the first picture; a start refused at once shows the
    // loss again.
    m_retryTimer->stop();
    // Mask and timer are reset before playAgain(), which can fail at once and run showPlayLost()
    // inside the call; resetting afterwards would wipe the new button and retry.
    m_mask->hideBtn();
    m_mask->setState(PlayMask::LoadingRecord);
    m_toolbar->playAgain();
}

void AlarmEventRecordPlayWidget::showPicture()
{
    if (m_mask->isHidden())
        return;
    m_mask->hide();
    if (PlayView* view = m_controller ? m_controller->getView() : nullptr)
        view->show();
}

void AlarmEventRecordPlayWidget::removePlay()
{
    if (!m_controller)
        return;
    m_retryTimer->stop();
    m_stallWatch->watch(nullptr);
    // The bar disconnects from the controller and stops it, so this must come before the delete.
    m_toolbar->stopPlayback();
    m_mask->hideBtn();
    m_mask->hide();
    if (PlayView* view = m_controller->getView())
        m_layout->removeWidget(view);
    delete m_controller;
    m_controller = nullptr;
}

void AlarmEventRecordPlayWidget::onDeviceLeft(const QString& deviceId)
{
    if (deviceId.isEmpty() || deviceId != m_deviceId)
        return;
    // The flag makes later starts show the mask instead; showDeviceLeft() comes last because
    // removePlay() hides the mask.
    m_deviceLeft = true;
    removePlay();
    showDeviceLeft();
}

void AlarmEventRecordPlayWidget::showDeviceLeft()
{
    m_mask->setState(PlayMask::DeviceLeft);
    m_mask->show();
    // Nothing of the device plays or downloads any more: no bar to offer it.
    m_hideTimer->stop();
    m_toolbar->hide();
}

void AlarmEventRecordPlayWidget::setFullState(bool full)
{
    m_toolbar->setFullState(full);
}

void AlarmEventRecordPlayWidget::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    updateToolbarPosition();
}

void AlarmEventRecordPlayWidget::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    showToolWidget();
}

void AlarmEventRecordPlayWidget::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    hideToolWidget();
}

void AlarmEventRecordPlayWidget::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
    const QPoint pos = event->pos();
    // Small moves add up, since the last position changes only past the threshold. With a distance
    // of 10, going from (100,50) to (106,53) gives 9 and is ignored; going on to (108,54) gives 12
    // and shows the bar.
    if (qAbs(pos.x() - m_lastX) + qAbs(pos.y() - m_lastY) <= QApplication::startDragDistance())
        return;
    m_lastX = pos.x();
    m_lastY = pos.y();
    showToolWidget();
}

void AlarmEventRecordPlayWidget::onTimeout()
{
    hideToolWidget();
}

void AlarmEventRecordPlayWidget::showToolWidget()
{
    if (m_deviceLeft)
        return;
    // A steady bar only gets its 3 s again. A fading one is restored below and put back in place,
    // as each fade step moved it down 2 pixels.
    if (m_hideTimer->isActive() && m_toolbar->isVisible() && !m_toolbar->isFading()) {
        m_hideTimer->start();
        return;
    }
    m_toolbar->showTool();
    updateToolbarPosition();
    m_hideTimer->start();
}

void AlarmEventRecordPlayWidget::hideToolWidget()
{
    m_hideTimer->stop();
    // Both sides are in this widget's coordinates. With the cursor on the bar the timer stays
    // stopped, so the bar remains until a later move or leave.
    if (!m_toolbar->isVisible() || m_toolbar->geometry().contains(mapFromGlobal(QCursor::pos())))
        return;
    m_toolbar->hideTool();
}

void AlarmEventRecordPlayWidget::updateToolbarPosition()
{
    m_toolbar->setFixedSize(width(), 60);
    m_toolbar->move(0, height() - 60);
}
