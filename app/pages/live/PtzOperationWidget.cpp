/*
 * Turns held buttons into camera commands for one card, and holds the state that keeps those
 * commands in step. A pad press goes through onPTZBtnPressed and onPtzDirectionCallBack to
 * sendStep, and the m_stepReady flag allows one unanswered step at a time. A zoom press goes to
 * startZoom, which either starts the camera's motor or starts a timer whose ticks call zoom to
 * scale the view and, at the ends of the range, switchLens. Each path first asks canOperate,
 * because the card can stop, enter a tour or be destroyed between two events. setCurPlayCardWidget
 * has to run before any of this has an effect.
 */
#include "PtzOperationWidget.h"

#include "GuiThread.h"
#include "IconButton.h"
#include "PTZButton.h"
#include "PlayView.h"
#include "ResUtils.h"
#include "ReviewPlayCardWidget.h"
#include "win_device_config.h"
#include "win_ptz.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The pad's moving cells and the control codes they send.
int controlCode(int cell)
{
    // Only the four straight cells have a code. Any other cell, such as 2 or the centre 9, gives
    // 0, which onPtzDirectionCallBack takes as nothing to send.
    switch (cell) {
    case 1:
        return EN_ZJ_PTZ_CONTROL_TYPE_UP;
    case 7:
        return EN_ZJ_PTZ_CONTROL_TYPE_DOWN;
    case 3:
        return EN_ZJ_PTZ_CONTROL_TYPE_LEFT;
    case 5:
        return EN_ZJ_PTZ_CONTROL_TYPE_RIGHT;
    default:
        return 0;
    }
}

// The centre never reaches controlCode: onPTZBtnPressed handles it first and leaves the held-cell
// state alone.
constexpr int kCentreCell = 9;

// The kit's zoom glyphs are dark, drawn for light pages: on the panel's dark
// frame they are drawn white.
IconButton* zoomButton(const QString& icon, QWidget* parent)
{
    auto* button = new IconButton(icon, parent);
    button->setFixedSize(22, 22);
    button->setIconSize(20, 20);
    // A null pixmap cannot be painted on, so in that case the button keeps the icon it was built
    // with.
    QPixmap glyph = ResUtils::getIconPixmap(icon, Normal);
    if (!glyph.isNull()) {
        QPainter painter(&glyph);
        // SourceIn keeps the alpha of what is already in the pixmap and takes the colour from the
        // fill, so the glyph's shape and soft edges stay and only its colour turns white.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(glyph.rect(), Qt::white);
        // Painting ends before the pixmap is handed on, since a pixmap should not be copied while
        // a painter is active on it.
        painter.end();
        button->setIconPixmap(glyph);
    }
    return button;
}

} // namespace

PtzOperationWidget::PtzOperationWidget(QWidget* parent) : QWidget(parent)
{
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the dark panel colour would not show.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("PtzOperationWidget{background:#333333;}QLabel{color:#FFFFFF;}"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 10);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignHCenter);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(10);
    auto* title = new QLabel(tr("menu_item_ptz"), this);
    title->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:18px}"));
    titleRow->addWidget(title);
    titleRow->addStretch();
    // The kit's light cross, filling the button: the cards' "play_close" is a
    // dark disc, lost on the panel's dark frame.
    auto* closeBtn = new IconButton(QStringLiteral("close_bold"), this);
    closeBtn->setFixedSize(16, 16);
    closeBtn->setIconSize(16, 16);
    titleRow->addWidget(closeBtn);
    layout->addLayout(titleRow);
    layout->addSpacing(30);

    m_pad = new PTZButton(this);
    m_pad->setFixedSize(202, 202);
    layout->addWidget(m_pad, 0, Qt::AlignHCenter);
    layout->addSpacing(30);

    layout->addWidget(new QLabel(tr("form_item_label_sensitivity"), this));
    layout->addSpacing(20);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setFixedSize(220, 16);
    // The slider's value is used unchanged as the speed of a step, so these bounds are also the
    // bounds of the speed, 1 to 10.
    m_slider->setRange(1, 10);
    m_slider->setPageStep(1);
    layout->addWidget(m_slider, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    m_zoomTitle = new QLabel(tr("form_item_label_optical_zoom_control"), this);
    layout->addWidget(m_zoomTitle);
    layout->addSpacing(20);
    m_zoomFrame = new QFrame(this);
    m_zoomFrame->setFixedSize(220, 40);
    m_zoomFrame->setStyleSheet(
        QStringLiteral("QFrame{background:#25FFFFFF;border-radius:20px}QLabel{background:transparent}"));
    auto* zoomRow = new QHBoxLayout(m_zoomFrame);
    zoomRow->setContentsMargins(20, 0, 20, 0);
    zoomRow->setSpacing(10);
    zoomRow->setAlignment(Qt::AlignCenter);
    m_lessenBtn = zoomButton(QStringLiteral("lessen"), m_zoomFrame);
    zoomRow->addWidget(m_lessenBtn);
    auto* zoomLabel = new QLabel(tr("form_item_label_zoom"), m_zoomFrame);
    zoomLabel->setAlignment(Qt::AlignCenter);
    zoomRow->addWidget(zoomLabel, 1);
    m_enlargeBtn = zoomButton(QStringLiteral("enlarge"), m_zoomFrame);
    zoomRow->addWidget(m_enlargeBtn);
    layout->addWidget(m_zoomFrame, 0, Qt::AlignHCenter);
    layout->addStretch();
    // Starts hidden, as no card is set yet; setCurPlayCardWidget decides when the control appears.
    setZoomControlVisible(false);

    connect(closeBtn, &QAbstractButton::clicked, this, &PtzOperationWidget::sendClosePtz);
    connect(m_pad, &PTZButton::sendPressed, this, &PtzOperationWidget::onPTZBtnPressed);
    connect(m_pad, &PTZButton::sendReleased, this, &PtzOperationWidget::onPTXBtnReleased);
    // The zoom buttons use pressed and released rather than clicked, because the zoom runs for as
    // long as the button is held.
    connect(m_enlargeBtn, &QAbstractButton::pressed, this, &PtzOperationWidget::onFocalEnlargeBtnPressed);
    connect(m_enlargeBtn, &QAbstractButton::released, this, &PtzOperationWidget::onFocalEnlargeBtnReleased);
    connect(m_lessenBtn, &QAbstractButton::pressed, this, &PtzOperationWidget::onFocalLessenBtnPressed);
    connect(m_lessenBtn, &QAbstractButton::released, this, &PtzOperationWidget::onFocalLessenBtnReleased);
}

PtzOperationWidget::~PtzOperationWidget()
{
    // Withdrawn before the members go; a delivery already under way only
    // posts to a QPointer that is null by the time it runs.
    removeCallback();
}

void PtzOperationWidget::setZoomControlVisible(bool visible)
{
    m_zoomTitle->setVisible(visible);
    m_zoomFrame->setVisible(visible);
}

ReviewPlayCardWidget* PtzOperationWidget::curPlayCardWidget() const
{
    return m_card.data();
}

// A destroyed card makes the QPointer null, so this also answers false for a card that went away
// without setCurPlayCardWidget being told.
bool PtzOperationWidget::canOperate() const
{
    return m_card && m_card->isPlaying() && !m_card->isTourPlaying() && !m_card->getDeviceId().isEmpty();
}

QString PtzOperationWidget::deviceId() const
{
    return m_card ? m_card->getDeviceId() : QString();
}

// Overwrites both lens fields together, so the kind and the list always come from the same answer.
void PtzOperationWidget::fetchLensInfo()
{
    const win::LensPropInfo info = win_getLensPropInfo(deviceId().toStdString(), 0);
    m_lensKind = info.kind;
    m_lenses = info.lenses;
}

bool PtzOperationWidget::hasLensZoom() const
{
    if (m_lensKind != 2 || m_lenses.size() < 2)
        return false;
    // A focal value of 0 or less (or none at all) gives no ratio to zoom to.
    const double wide = m_lenses[0].value1;
    // With focal values 4 and 10 the ratio is 2.5. The finite check also catches a wide value so
    // small that the division overflows.
    const double tele = m_lenses[1].value1;
    return wide > 0.0 && tele > 0.0 && std::isfinite(tele / wide);
}

void PtzOperationWidget::setCurPlayCardWidget(ReviewPlayCardWidget* card)
{
    // What ran for the old card ends with it: no zoom step and no lens-switch
    // answer reaches the new card's view.
    stopZoomTimer();
    if (m_switchGuard)
        m_switchGuard->stop();
    // The flag is cleared by hand because the stopped guard will not do it, and zoom does nothing
    // while it is set. Raising the serial then makes an answer still on its way fail its
    // comparison in switchLens.
    m_switchingLens = false;
    ++m_switchSerial;

    m_card = card;
    // The old camera's lenses are dropped before the early return, so a card that is not in normal
    // play leaves no stale range behind.
    m_lensKind = 0;
    m_lenses.clear();
    setZoomControlVisible(false);
    if (!m_card || !m_card->isNormalPlaying())
        return;
    fetchLensInfo();
    // For kind 1 one listed lens is enough, since the camera's motor does the work; otherwise two
    // lenses with a usable ratio are needed.
    const bool zoomable = m_lensKind == 1 ? !m_lenses.empty() : hasLensZoom();
    setZoomControlVisible(zoomable);
}

void PtzOperationWidget::onPTZBtnPressed(int cell)
{
    if (cell < 0 || !canOperate())
        return;
    const std::string id = deviceId().toStdString();
    if (cell == kCentreCell) {
        win_ptzCheck(id, WCallbackInterface<int>());
        return;
    }
    // The speed is read once for each press, so moving the slider while a cell is held takes
    // effect at the next press.
    m_speed = m_slider->value();
    m_pressed = true;
    m_pressedCell = cell;
    // A new press does not wait for the answer to a step of the previous one; without this reset a
    // lost answer would block the pad for good.
    m_stepReady = true;
    onPtzDirectionCallBack(false);
}

void PtzOperationWidget::sendStep(int cell)
{
    QPointer<PtzOperationWidget> self(this);
    WCallbackInterface<int> callback([self](WCallback<int> answer) {
        const int code = answer.data;
        qInfo().noquote() << QStringLiteral("ptz操作回调") << code;
        // The flag is set through GuiThread rather than in the callback itself, so that it is
        // touched on the GUI thread alone.
        GuiThread::post(self, [](PtzOperationWidget* panel) { panel->m_stepReady = true; });
    });
    // Ties the registration to this panel, which is what lets removeCallback in the destructor
    // withdraw it.
    callback.owner = this;
    win_startCtrlPtzStep(deviceId().toStdString(), static_cast<enum_ZJ_PTZ_CONTROL_TYPE>(controlCode(cell)), kStep,
                         m_speed, callback);
}

void PtzOperationWidget::onPTXBtnReleased(int)
{
    // The held cell is cleared before the stop goes out, so a later state callback finds -1 and
    // sends no further step. The stop itself asks only for a device id, not canOperate, so a card
    // that stopped playing during the press still gets it.
    m_pressed = false;
    m_pressedCell = -1;
    const QString id = deviceId();
    if (id.isEmpty())
        return;
    qInfo().noquote() << QStringLiteral("停止ptz操作");
    win_stopCtrlPtz(id.toStdString(), WCallbackInterface<int>());
}

void PtzOperationWidget::onPtzDirectionCallBack(bool state)
{
    qInfo().noquote() << QStringLiteral("ptz状态回调") << (state ? "true" : "false");
    // Only a false state asks for a step.
    if (state || !m_stepReady || m_pressedCell < 0 || !canOperate())
        return;
    if (controlCode(m_pressedCell) == 0)
        return;
    // Cleared before the send: an answer that arrived during the call would otherwise have its
    // true overwritten.
    m_stepReady = false;
    sendStep(m_pressedCell);
}

void PtzOperationWidget::onFocalEnlargeBtnPressed()
{
    if (!canOperate())
        return;
    m_direction = win::LenFocalLengthEnlarge;
    startZoom();
}

void PtzOperationWidget::onFocalLessenBtnPressed()
{
    if (!canOperate())
        return;
    m_direction = win::LenFocalLengthLessen;
    startZoom();
}

void PtzOperationWidget::onFocalEnlargeBtnReleased()
{
    endZoom();
}

void PtzOperationWidget::onFocalLessenBtnReleased()
{
    endZoom();
}

void PtzOperationWidget::startZoom()
{
    if (!canOperate())
        return;
    // Read again at each press, because setCurPlayCardWidget skips the reading for a card that was
    // not in normal play at the time.
    fetchLensInfo();
    const std::string id = deviceId().toStdString();
    if (m_lensKind == 1) {
        // The motor runs until endZoom sends the stop, which uses the same m_direction.
        win_startFocalLength(id, m_direction, 0, WCallbackInterface<int>());
        return;
    }
    PlayView* view = m_card->getPlayView();
    if (!hasLensZoom() || !view)
        return;
    m_maxScale = m_lenses[1].value1 / m_lenses[0].value1;
    // The starting lens and scale come from the camera and the view, not from the last zoom, as
    // either may have changed since.
    m_curLensIndex = getCurLensIndex(deviceId());
    m_curScale = view->getScale();
    // Ends a timer still running before its id is overwritten; otherwise it could no longer be
    // killed.
    stopZoomTimer();
    m_zoomTimerId = startTimer(kZoomIntervalMs, Qt::CoarseTimer);
    // The first step is taken at once, so a short tap zooms even if it ends before the first tick.
    zoom();
}

// Turns the camera's lens id into a position in m_lenses. With ids 3 and 5 and a camera on 5 the
// result is 1; an id not in the list counts as the first lens.
int PtzOperationWidget::getCurLensIndex(const QString& deviceId) const
{
    const int lensId = win_getCurrentLensId(deviceId.toStdString(), 0);
    if (m_lenses.empty() || m_lenses[0].lensId == lensId)
        return 0;
    for (std::size_t i = 1; i < m_lenses.size(); ++i) {
        if (m_lenses[i].lensId == lensId)
            return static_cast<int>(i);
    }
    return 0;
}

void PtzOperationWidget::zoom()
{
    if (!canOperate() || m_switchingLens || m_lenses.size() < 2)
        return;
    const QString id = deviceId();
    double scale = m_curScale;
    // At the wide end of the second lens the zoom goes on at the far end of the first one, so the
    // scale jumps from 1.0 to m_maxScale. On the first lens there is nothing wider and the step
    // does nothing.
    if (scale <= 1.0 && m_direction == win::LenFocalLengthLessen) {
        if (m_curLensIndex == 1 && switchLens(id, m_lenses[0].lensId)) {
            m_curLensIndex = 0;
            m_curScale = m_maxScale;
        }
        return;
    }
    if (scale >= m_maxScale) {
        if (m_direction == win::LenFocalLengthEnlarge) {
            // The index and the scale move only if the switch was accepted. The view gets the new
            // scale later, in onSwitchLensTimeout, so the old lens's picture is not rescaled while
            // the switch is under way.
            if (m_curLensIndex == 0 && switchLens(id, m_lenses[1].lensId)) {
                m_curLensIndex = 1;
                m_curScale = 1.0;
            }
            return;
        }
        scale -= kZoomStep;
    } else {
        scale += m_direction == win::LenFocalLengthEnlarge ? kZoomStep : -kZoomStep;
    }
    // Held within the lens's range, so the ends are reached exactly.
    m_curScale = std::clamp(scale, 1.0, m_maxScale);
    if (PlayView* view = m_card->getPlayView())
        view->setScale(static_cast<float>(m_curScale));
}

void PtzOperationWidget::endZoom()
{
    stopZoomTimer();
    // Two lenses are zoomed by the timer alone, so there is no motor to stop.
    if (m_lenses.size() > 1)
        return;
    if (canOperate())
        win_stopFocalLength(deviceId().toStdString(), m_direction, 0, WCallbackInterface<int>());
}

void PtzOperationWidget::stopZoomTimer()
{
    if (m_zoomTimerId != 0) {
        killTimer(m_zoomTimerId);
        m_zoomTimerId = 0;
    }
}

bool PtzOperationWidget::switchLens(const QString& deviceId, int lensId)
{
    m_switchingLens = true;
    // The answer carries this number, and one that no longer matches m_switchSerial is dropped.
    const quint64 serial = ++m_switchSerial;
    QPointer<PtzOperationWidget> self(this);
    WCallbackInterface<int> callback([self, serial](WCallback<int>) {
        GuiThread::post(self, [serial](PtzOperationWidget* panel) {
            if (panel->m_switchSerial != serial)
                return;
            panel->m_switchGuard->stop();
            panel->onSwitchLensTimeout();
        });
    });
    callback.owner = this;
    const bool accepted = win_switchCameraLensLenId(deviceId.toStdString(), lensId, callback);
    if (!m_switchGuard) {
        m_switchGuard = new QTimer(this);
        m_switchGuard->setSingleShot(true);
        connect(m_switchGuard, &QTimer::timeout, this, &PtzOperationWidget::onSwitchLensTimeout);
    }
    // Started whether or not the switch was accepted, so m_switchingLens is cleared after 3
    // seconds even when no answer comes.
    m_switchGuard->start(kSwitchGuardMs);
    return accepted;
}

// Ends a switch for both the answer and the guard timer. It then gives the view the scale that
// zoom chose for the new lens, or the unchanged one if the switch was refused.
void PtzOperationWidget::onSwitchLensTimeout()
{
    m_switchingLens = false;
    if (m_switchGuard)
        m_switchGuard->stop();
    if (!canOperate())
        return;
    if (PlayView* view = m_card->getPlayView())
        view->setScale(static_cast<float>(m_curScale));
}

void PtzOperationWidget::timerEvent(QTimerEvent* event)
{
    QWidget::timerEvent(event);
    // Timer ids are never 0, so 0 can stand for no zoom running; ticks of other timers are left to
    // the base class.
    if (event->timerId() == m_zoomTimerId && m_zoomTimerId != 0)
        zoom();
}
