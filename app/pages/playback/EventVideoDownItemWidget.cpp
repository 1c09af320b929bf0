/*
 * A checkable card for one alarm event, with its picture, start time, length in seconds and a
 * numbered badge. It can be ticked only while a recording covers the event, which updateCoverage
 * decides. The picture is asked for when the card is shown without one, the request is withdrawn
 * if the card is hidden before it came, and onImageDownFinished takes the result from the picture
 * manager by event id. Each resize places the badge again and chooses how much of the time fits.
 */
#include "EventVideoDownItemWidget.h"

#include "EventPictureRequest.h"
#include "IconLabel.h"
#include "PictureDownloadManager.h"
#include "RecordPlayVideoManager.h"
#include "ResUtils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Twice the 10px radius in the badge's style sheets, which is what makes it a circle; the two have
// to change together.
constexpr int kBadgeSize = 20;
constexpr int kBadgeInset = 6;

} // namespace

EventVideoDownItemWidget::EventVideoDownItemWidget(const AlarmEventInfo& info, QWidget* parent)
    : QPushButton(parent), m_info(info)
{
    // Creates the labels and the badge that initData writes to.
    initView();
    initData();
    setFixedHeight(206);
    setCheckable(true);
    setStyleSheet(QStringLiteral(".EventVideoDownItemWidget{border:none}"));
}

void EventVideoDownItemWidget::initView()
{
    m_request = new EventPictureRequest(this);
    m_picture = new IconLabel(QString(), this);
    m_picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_picture->setStyleSheet(QStringLiteral("QLabel{background:#F2F2F2;border:none;border-top-left-radius:6px;"
                                            "border-top-right-radius:6px;}"));
    // The picture, the strip and the badge cover the button, so each lets the mouse through;
    // otherwise a click on them would not reach the button and tick the card.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* strip = new QFrame(this);
    strip->setFixedHeight(36);
    // The leading dot limits the first rule to plain QFrame objects. Without it the labels, which
    // derive from QFrame, would get the rounded background too.
    strip->setStyleSheet(QStringLiteral(".QFrame{background:#F2F2F2;border:none;border-bottom-left-radius:6px;"
                                        "border-bottom-right-radius:6px;}QLabel{color:#666666;font-size:14px}"
                                        "QLabel:disabled{color:#BBBBBB}"));
    strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(10, 0, 10, 0);
    stripLayout->setSpacing(10);
    m_timeLabel = new QLabel(strip);
    m_durationLabel = new QLabel(strip);
    stripLayout->addWidget(m_timeLabel);
    stripLayout->addStretch();
    stripLayout->addWidget(m_durationLabel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_picture, 1);
    layout->addWidget(strip);

    // Not part of the layout, since it floats over the picture; resizeEvent gives it its position.
    m_badge = new QLabel(this);
    m_badge->setFixedSize(kBadgeSize, kBadgeSize);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EventVideoDownItemWidget::initData()
{
    // Whole until the card is laid out at its width (see showTime).
    m_timeLabel->setText(m_info.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    setCurSerial(0);
    updateCoverage();
}

void EventVideoDownItemWidget::updateCoverage()
{
    // Covered means that a slice was found and that it does not begin after the event's end. For
    // an event ending at 10:00:20, a slice starting at 10:00:20 still counts and one starting at
    // 10:00:21 does not.
    RecordVideoInfo slice;
    const bool covered = RecordPlayVideoManager::getInstance()->getStartTime(m_info.deviceId, m_info.start, slice)
                         && !(m_info.end < slice.start);
    // Disabling a button leaves its tick in place, and the user could no longer remove it, so it
    // is cleared here first. This emits toggled, which tells listeners of the change.
    if (!covered && isChecked())
        setChecked(false);
    setEnabled(covered);
    m_durationLabel->setText(tr("unit_text_seconds").arg(covered ? m_info.duration : 0));
}

// Anything below 1 is kept as 0 and means no number: the badge becomes a blank white disc.
void EventVideoDownItemWidget::setCurSerial(int serial)
{
    m_serial = serial < 1 ? 0 : serial;
    if (m_serial == 0) {
        m_badge->clear();
        m_badge->setStyleSheet(QStringLiteral("QLabel{background:#FFFFFF;border-radius:10px;color:#FFFFFF}"));
    } else {
        m_badge->setText(QString::number(m_serial));
        m_badge->setStyleSheet(
            QStringLiteral("QLabel{background:#5A80E5;border:1px solid #FFFFFF;border-radius:10px;color:#FFFFFF}"));
    }
}

bool EventVideoDownItemWidget::hasPicture() const
{
    return !m_picture->isNull();
}

void EventVideoDownItemWidget::onImageDownFinished()
{
    const QList<QPixmap> pictures = PictureDownloadManager::getInstance()->getPictures(m_info.eventId);
    // With nothing to show the card stays without a picture, so hasPicture remains false and the
    // next showEvent asks again.
    if (pictures.isEmpty())
        return;
    // Before the first layout the label has no size yet: the picture takes
    // the item's usual one.
    const QSize size = m_picture->size().isEmpty() ? QSize(280, 170) : m_picture->size();
    // The radius of 6 matches the top corners in the label's style sheet.
    m_picture->setPixmap(ResUtils::getTopRoundRectPixmap(pictures.first(), size, 6));
}

void EventVideoDownItemWidget::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    if (!hasPicture())
        m_request->ask(m_info.deviceId, m_info.eventId, m_info.start, false);
}

void EventVideoDownItemWidget::hideEvent(QHideEvent* event)
{
    QPushButton::hideEvent(event);
    if (!hasPicture())
        m_request->withdraw();
}

void EventVideoDownItemWidget::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // Measured from the right edge: on a card 280 wide the badge goes to x = 280 - 20 - 6 = 254, y
    // = 6.
    m_badge->move(width() - m_badge->width() - kBadgeInset, kBadgeInset);
    m_badge->raise();
    showTime();
}

void EventVideoDownItemWidget::showTime()
{
    // A card too narrow for the date shows the time of day alone, with its
    // seconds (the dialog is of one day); the date stays in the tool tip.
    m_timeLabel->ensurePolished();
    // The full text is measured every time and not the one now shown, so a card that grows wide
    // enough gets its date back.
    const QString full = m_info.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QMargins margins = m_timeLabel->parentWidget()->layout()->contentsMargins();
    const int spacing = m_timeLabel->parentWidget()->layout()->spacing();
    // With margins of 10 and 10, a spacing of 10 and a duration text 30 wide, a card of 280 leaves
    // 220 for the time. The duration's size hint is used because it follows its current text, not
    // the width of the last layout.
    const int room = width() - margins.left() - margins.right() - spacing - m_durationLabel->sizeHint().width();
    const bool whole = m_timeLabel->fontMetrics().horizontalAdvance(full) <= room;
    m_timeLabel->setText(whole ? full : m_info.start.toString(QStringLiteral("HH:mm:ss")));
    m_timeLabel->setToolTip(whole ? QString() : full);
}
