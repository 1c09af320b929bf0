/*
 * Builds the digital-zoom bar, in which the slider's value is the one place the zoom is kept. The
 * buttons and onEnter only set that value; valueChanged then leads to onSlideValueChange, which
 * rewrites the floating label, moves it above the handle and sends the scale on. A set that leaves
 * the value as it was sends no scale. Each resize picks sizes by the bar's height, restyles the
 * controls and places the label again.
 */
#include "ReviewScaleToolbarWidget.h"

#include "IconButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSlider>
#include <QTimer>

namespace {

// The 20 px are a starting size; resizeEvent replaces them by the size for the bar's height.
IconButton* makeButton(const char* icon, QWidget* parent)
{
    auto* button = new IconButton(QString::fromLatin1(icon), parent);
    button->setFixedSize(20, 20);
    button->setIconSize(20, 20);
    return button;
}

// Sizes by the bar's height: layout top margin, label font (also the label's
// and the slider's height and the handle's size), buttons and icons, groove.
struct ScaleSizes
{
    int top;
    int font;
    int button;
    int groove;
};

// A bar 56 px high gets a top margin of 12, a 14 px label and handle, 16 px buttons and a 4 px
// groove. The margin pushes the row down, which leaves room for the label above the slider.
ScaleSizes scaleSizes(int h)
{
    if (h < 40)
        return {(h - 20) / 2, 10, 12, 4};
    if (h < 50)
        return {10, 12, 14, 4};
    if (h < 60)
        return {12, 14, 16, 4};
    if (h < 70)
        return {10, 16, 18, 6};
    return {0, 18, 20, 6};
}

} // namespace

ReviewScaleToolbarWidget::ReviewScaleToolbarWidget(QWidget* parent) : QFrame(parent)
{
    m_lessen = makeButton("lessen", this);
    m_enlarge = makeButton("enlarge", this);
    m_close = makeButton("close_bold", this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(1, 8);
    // Qt's default page step of 10 would cross the whole range at once.
    m_slider->setPageStep(1);
    m_slider->setFixedHeight(18);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(40, 0, 36, 0);
    m_layout->setSpacing(20);
    m_layout->addWidget(m_lessen, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_slider, 1, Qt::AlignVCenter);
    m_layout->addWidget(m_enlarge, 0, Qt::AlignVCenter);
    m_layout->addSpacing(10);
    m_layout->addWidget(m_close, 0, Qt::AlignVCenter);

    // Outside the layout: it follows the handle.
    m_valueLabel = new QLabel(this);
    m_valueLabel->setAlignment(Qt::AlignCenter);
    m_valueLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;color:#FFFFFF;font:bold;font-size:18px}"));

    connect(m_slider, &QSlider::valueChanged, this, &ReviewScaleToolbarWidget::onSlideValueChange);
    connect(m_lessen, &QPushButton::clicked, this, &ReviewScaleToolbarWidget::onLessenBtnClicked);
    connect(m_enlarge, &QPushButton::clicked, this, &ReviewScaleToolbarWidget::onEnlargeBtnClicked);
    connect(m_close, &QPushButton::clicked, this, &ReviewScaleToolbarWidget::onCloseBtnClicked);
    // setRange has already put the slider at 1, so no valueChanged comes for the first value; this
    // call writes the label's first text.
    onSlideValueChange(1);
}

void ReviewScaleToolbarWidget::onEnter()
{
    m_slider->setValue(1);
}

void ReviewScaleToolbarWidget::onSlideValueChange(int value)
{
    m_valueLabel->setText(QStringLiteral("%1x").arg(value));
    m_valueLabel->adjustSize();
    updateValuePos();
    emit sendScaleChange(value);
}

void ReviewScaleToolbarWidget::onLessenBtnClicked()
{
    // At 1 the slider bounds the 0 back to 1, so nothing changes and no scale is sent.
    m_slider->setValue(m_slider->value() - 1);
}

void ReviewScaleToolbarWidget::onEnlargeBtnClicked()
{
    m_slider->setValue(m_slider->value() + 1);
}

void ReviewScaleToolbarWidget::onCloseBtnClicked()
{
    // The reset goes first, so that a listener gets scale 1 before the signal to quit.
    m_slider->setValue(1);
    emit sendQuitScale();
}

void ReviewScaleToolbarWidget::updateValuePos()
{
    const QRect slider = m_slider->geometry();
    const int span = qMax(1, m_slider->maximum() - m_slider->minimum());
    // The handle's travel is taken as the slider's width less 10, and the 5 is half of that 10.
    // With the slider at x 100 and 360 wide, value 3 and a label 24 wide, this gives 100 + 350 * 2
    // / 7 - 12 + 5 = 193.
    const int x = slider.x() + ((slider.width() - 10) * (m_slider->value() - m_slider->minimum())) / span
                  - m_valueLabel->width() / 2 + 5;
    const int y = slider.y() - m_valueLabel->height() - m_valueLabel->height() / 3;
    m_valueLabel->move(x, y);
}

void ReviewScaleToolbarWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const ScaleSizes sizes = scaleSizes(event->size().height());
    QMargins margins = m_layout->contentsMargins();
    margins.setTop(sizes.top);
    m_layout->setContentsMargins(margins);

    m_valueLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;color:#FFFFFF;font:bold;font-size:%1px}").arg(sizes.font));
    m_valueLabel->setFixedHeight(sizes.font);
    m_valueLabel->adjustSize();
    m_slider->setFixedHeight(sizes.font);
    for (IconButton* button : {m_lessen, m_enlarge, m_close}) {
        button->setFixedSize(sizes.button, sizes.button);
        button->setIconSize(sizes.button, sizes.button);
    }
    const int g = sizes.groove;
    const int s = sizes.font;
    // The negative margin lets the handle stand out above and below the groove: a 14 px handle on
    // a 4 px groove gets -5 px, and a radius of 7 makes it round.
    m_slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal{ height: %1px; border: 0px solid transparent;}"
                       "QSlider::handle{ background:#5A80E5;width:%2px;height:%2px; margin: -%3px 0px; "
                       "border-radius: %4px;}"
                       "QSlider::add-page:horizontal{ background: #F4F7FF; border: 0px solid transparent; "
                       "border-radius: %5px;}"
                       "QSlider::sub-page:horizontal{ background: #5A80E5; border: 0px solid transparent; "
                       "border-radius: %5px;}")
            .arg(g)
            .arg(s)
            .arg((s - g) / 2)
            .arg(s / 2)
            .arg(g / 2));
    // The layout places the slider after this event.
    QTimer::singleShot(200, this, &ReviewScaleToolbarWidget::updateValuePos);
}
