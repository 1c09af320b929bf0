/*
 * Shows how long a recording has run, beside a button that ends it. Time is a sum of timer ticks,
 * not a clock reading, so pausing the timer pauses the count. A hold freezes and rewinds it until
 * released; stopping resets it.
 */
#include "ReviewRecordToolbarWidget.h"

#include "IconButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTime>
#include <QTimer>

ReviewRecordToolbarWidget::ReviewRecordToolbarWidget(QWidget* parent) : QFrame(parent)
{
    m_label = new QLabel(this);
    m_label->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:12px}"));
    m_powerBtn = new IconButton(QStringLiteral("btn_power"), this);
    m_powerBtn->setFixedSize(16, 16);
    m_powerBtn->setIconSize(16, 16);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(20);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
    layout->addStretch();
    layout->addWidget(m_powerBtn, 0, Qt::AlignVCenter);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &ReviewRecordToolbarWidget::onTimeout);
    connect(m_powerBtn, &QPushButton::clicked, this, &ReviewRecordToolbarWidget::onPowerBtnClicked);
}

void ReviewRecordToolbarWidget::steart()
{
    m_elapsed = 0;
    m_held = false;
    m_timer->start(m_tickMs);
}

void ReviewRecordToolbarWidget::stop()
{
    // Clearing the hold as well makes a release that arrives after the stop a no-op, so it cannot
    // restart the timer.
    m_elapsed = 0;
    m_held = false;
    m_timer->stop();
}

void ReviewRecordToolbarWidget::holdCount(bool hold, qint64 sincePictureMs)
{
    // Repeated calls change nothing, and a hold needs a running count to act on.
    if (hold == m_held || (hold && !m_timer->isActive()))
        return;
    m_held = hold;
    if (!hold) {
        m_timer->start(m_tickMs);
        return;
    }
    m_timer->stop();
    // Back to the tick at or before the last picture.
    const qint64 back = (qMax<qint64>(0, sincePictureMs) + m_tickMs - 1) / m_tickMs * m_tickMs;
    // Rounded up to whole ticks: with a 1000 ms tick, a picture 2300 ms ago takes 3000 off, so
    // 10000 becomes 7000. It stops at zero.
    m_elapsed = int(qMax<qint64>(0, m_elapsed - back));
    showElapsed();
}

bool ReviewRecordToolbarWidget::isCounting() const
{
    // Also false during a hold, which stops the timer.
    return m_timer->isActive();
}

void ReviewRecordToolbarWidget::onTimeout()
{
    m_elapsed += m_tickMs;
    showElapsed();
}

void ReviewRecordToolbarWidget::showElapsed()
{
    const QString time = QTime(0, 0).addMSecs(m_elapsed).toString(QStringLiteral("mm:ss"));
    m_label->setText(tr("text_have_recorded").replace(QStringLiteral("%1"), time));
}

void ReviewRecordToolbarWidget::onPowerBtnClicked()
{
    // Stopped before the signal, so directly connected slots already find the count ended.
    stop();
    emit sendStopRecord();
}

void ReviewRecordToolbarWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int h = event->size().height();
    // From 50 px up the current sizes stay; a height of 35 gives an 18 px icon and 14 px text.
    if (h >= 50)
        return;
    const int side = h < 30 ? 16 : (h < 40 ? 18 : 20);
    const int font = h < 30 ? 12 : (h < 40 ? 14 : 16);
    m_powerBtn->setFixedSize(side, side);
    m_powerBtn->setIconSize(side, side);
    m_label->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:%1px}").arg(font));
}
