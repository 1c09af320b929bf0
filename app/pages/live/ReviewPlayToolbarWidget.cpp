/*
 * Stacks four pages in one floating bar and brings forward the page that belongs to the card's
 * play type. Clicks and requests from the pages leave through the bar's own signals, while the
 * state setters push the card's play, sound and stream state back into the buttons of the normal
 * page. Showing is immediate, but hiding runs a short timer-driven fade that also slides the bar
 * down. The play type, the fade timer and the tick count together decide whether a show has to
 * undo a fade that has begun.
 */
#include "ReviewPlayToolbarWidget.h"

#include "IconButton.h"
#include "ReviewNormalToolbarWidget.h"
#include "ReviewPlaybackToolbarWidget.h"
#include "ReviewRecordToolbarWidget.h"
#include "ReviewScaleToolbarWidget.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

ReviewPlayToolbarWidget::ReviewPlayToolbarWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    m_normal = new ReviewNormalToolbarWidget(m_stack);
    m_scale = new ReviewScaleToolbarWidget(m_stack);
    m_record = new ReviewRecordToolbarWidget(m_stack);
    m_playback = new ReviewPlaybackToolbarWidget(m_stack);
    m_stack->addWidget(m_normal);
    m_stack->addWidget(m_scale);
    m_stack->addWidget(m_record);
    m_stack->addWidget(m_playback);

    m_fadeTimer = new QTimer(this);
    // The effect sits on the stack and not on the bar, so the fade dims the buttons while the
    // background drawn in paintEvent keeps its strength until the bar is hidden.
    m_opacity = new QGraphicsOpacityEffect(m_stack);
    m_opacity->setOpacity(1.0);
    m_stack->setGraphicsEffect(m_opacity);

    connect(m_fadeTimer, &QTimer::timeout, this, &ReviewPlayToolbarWidget::onToolbarTimeout);
    connect(m_normal, &ReviewNormalToolbarWidget::sendBtnClicked, this, &ReviewPlayToolbarWidget::sendBtnClicked);
    connect(m_scale, &ReviewScaleToolbarWidget::sendQuitScale, this, &ReviewPlayToolbarWidget::sendQuitScale);
    connect(m_scale, &ReviewScaleToolbarWidget::sendScaleChange, this, &ReviewPlayToolbarWidget::sendScaleChange);
    connect(m_record, &ReviewRecordToolbarWidget::sendStopRecord, this, &ReviewPlayToolbarWidget::sendStopRecord);
    connect(m_playback, &ReviewPlaybackToolbarWidget::sendCloseRecordPlay, this,
            &ReviewPlayToolbarWidget::sendCloseRecordPlay);
}

void ReviewPlayToolbarWidget::setPlayType(PlayType type)
{
    // Tested before m_playType is overwritten, so leaving the recording page stops it, and
    // entering it twice stops and starts it afresh.
    if (m_playType == LocalRecord)
        m_record->stop();
    switch (type) {
    case Normal:
        m_stack->setCurrentWidget(m_normal);
        break;
    case Scale:
        m_stack->setCurrentWidget(m_scale);
        m_scale->onEnter();
        break;
    case LocalRecord:
        m_stack->setCurrentWidget(m_record);
        m_record->steart();
        break;
    case InstantReplay:
        m_stack->setCurrentWidget(m_playback);
        break;
    // These types have no page: the previous one stays current underneath, and only the stored
    // type changes, which showTool checks for the tour.
    case Tour:
    case PopupPlay:
        break;
    }
    m_playType = type;
    // The corner radius in paintEvent depends on the current page, so the background must be drawn
    // again.
    update();
}

void ReviewPlayToolbarWidget::showTool()
{
    if (m_playType == Tour)
        return;
    m_fadeTimer->stop();
    m_opacity->setOpacity(1.0);
    if (m_fadeTicks > 0) {
        // Undo the fade's drift: hidden first, then shown afresh.
        m_fadeTicks = 0;
        hide();
    }
    show();
}

void ReviewPlayToolbarWidget::hideTool()
{
    if (!isVisible())
        return;
    m_fadeTicks = 0;
    m_opacity->setOpacity(1.0);
    // Five ticks of 60 ms take the opacity from 1.0 through 0.8, 0.6, 0.4 and 0.2 to about 0, so
    // the bar vanishes after roughly 300 ms, 10 px lower. A call during a fade starts the count
    // and the opacity again.
    m_fadeTimer->start(60);
}

void ReviewPlayToolbarWidget::onToolbarTimeout()
{
    ++m_fadeTicks;
    m_opacity->setOpacity(m_opacity->opacity() - 0.2);
    move(x(), y() + 2);
    // Five steps of 0.2 do not sum to exactly 1 in floating point.
    if (m_opacity->opacity() <= 1e-6) {
        m_fadeTimer->stop();
        hide();
        m_fadeTicks = 0;
    }
}

namespace {

void setButton(IconButton* button, bool checked, const QString& tooltip)
{
    button->setChecked(checked);
    button->setToolTip(tooltip);
    button->update();
}

} // namespace

void ReviewPlayToolbarWidget::setPlayState(bool playing)
{
    setButton(m_normal->button(ReviewNormalToolbarWidget::kPlayId), playing,
              playing ? tr("tooltip_menu_item_pause_playback") : tr("tooltip_menu_item_resume_playback"));
}

void ReviewPlayToolbarWidget::setVoiceState(bool on)
{
    setButton(m_normal->button(ReviewNormalToolbarWidget::kVoiceId), on,
              on ? tr("btn_text_tooltip_mute") : tr("tooltip_menu_item_unmute"));
}

void ReviewPlayToolbarWidget::setStream(bool main)
{
    setButton(m_normal->button(ReviewNormalToolbarWidget::kStreamId), main,
              main ? tr("tooltip_menu_item_fhd") : tr("tooltip_menu_item_hd"));
}

void ReviewPlayToolbarWidget::stopRecord()
{
    m_record->stop();
}

int ReviewPlayToolbarWidget::startPlayback(const QString& deviceId, const QDateTime& from, const QDateTime& to)
{
    return m_playback->startPlayRecord(deviceId, from, to);
}

void ReviewPlayToolbarWidget::stopPlayback()
{
    m_playback->stopPlayRecord();
}

void ReviewPlayToolbarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 0x99));
    // Half the height gives the normal page fully round ends; the other pages get square corners.
    // The brush alpha 0x99 is 153 of 255, or 60% black.
    const int radius = m_stack->currentWidget() == m_normal ? height() / 2 : 0;
    painter.drawRoundedRect(rect(), radius, radius);
}
