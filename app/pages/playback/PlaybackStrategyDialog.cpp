/*
 * Edits whether regular recordings are skipped and the speeds for normal and event playback. Each
 * speed is held as a slider step from 0 to 2 and stands for two to the power of that step, so the
 * getters return 1, 2 or 4 whatever speed was set. The dialog neither stores nor applies the
 * choices: its user fills it through the setters and reads the getters afterwards.
 */
#include "PlaybackStrategyDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Tied to the 4.0 limit in speedStep, as two to the power of 2 is 4; a change to one needs the
// other changed too.
constexpr int kMaxStep = 2;

QSlider* makeSlider(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setFixedWidth(120);
    slider->setRange(0, kMaxStep);
    // Qt's default page step of 10 would throw the handle from one end to the other on a click in
    // the groove.
    slider->setPageStep(1);
    slider->setSingleStep(1);
    return slider;
}

} // namespace

PlaybackStrategyDialog::PlaybackStrategyDialog(QWidget* parent)
    : BaseDialog(tr("wrap_title_play_policy_settings"), parent)
{
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(40, 50, 44, 80);
    layout->setSpacing(0);

    auto* skipRow = new QHBoxLayout();
    skipRow->setContentsMargins(0, 0, 0, 0);
    skipRow->addWidget(new QLabel(tr("form_item_label_skip_regular_recording"), centralWidget));
    skipRow->addStretch();
    m_skipBox = new QCheckBox(centralWidget);
    m_skipBox->setFixedSize(18, 18);
    skipRow->addWidget(m_skipBox);
    layout->addLayout(skipRow);
    layout->addSpacing(25);

    // The slider and label are taken by reference, so each call fills the members passed in; the
    // connections below therefore have to come after both calls.
    auto addSpeed = [this, layout](const QString& title, QSlider*& slider, QLabel*& value) {
        auto* label = new QLabel(title, centralWidget);
        label->setFixedHeight(28);
        layout->addWidget(label);
        layout->addSpacing(23);
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addSpacing(20);
        slider = makeSlider(centralWidget);
        row->addWidget(slider);
        row->addStretch();
        // Step 0 matches a new slider's value, so the label reads X1 before any signal has come.
        value = new QLabel(stepText(0), centralWidget);
        row->addWidget(value);
        layout->addLayout(row);
    };
    addSpeed(tr("form_item_label_normal_playback_double_speed"), m_generalSlider, m_generalValue);
    layout->addSpacing(35);
    addSpeed(tr("form_item_label_event_playback_double_speed"), m_eventSlider, m_eventValue);
    setCentralLayout(layout);
    setFixedSize(340, 454);

    connect(m_skipBox, &QCheckBox::clicked, this, &PlaybackStrategyDialog::onSkipBtnClicked);
    connect(m_generalSlider, &QSlider::valueChanged, this, &PlaybackStrategyDialog::onGeneralSliderValueChange);
    connect(m_eventSlider, &QSlider::valueChanged, this, &PlaybackStrategyDialog::onEventSliderValueChange);
}

void PlaybackStrategyDialog::setSkipVideoChecked(bool checked)
{
    m_skipBox->setChecked(checked);
}

bool PlaybackStrategyDialog::getSkipVideoChecked() const
{
    return m_skipBox->isChecked();
}

// Rounds down to a step: 3.0 has a logarithm of about 1.58 and gives step 1, shown as X2, while
// 0.5 gives step 0.
int PlaybackStrategyDialog::speedStep(double speed)
{
    // NaN, zero and negative speeds have no logarithm: the slowest step.
    if (!(speed >= 1.0))
        return 0;
    // Also catches infinity, whose logarithm could not be converted to an int.
    if (speed >= 4.0)
        return kMaxStep;
    return static_cast<int>(std::trunc(std::log2(speed)));
}

QString PlaybackStrategyDialog::stepText(int step)
{
    // The 'g' format drops trailing zeros, so step 2 reads X4 and not X4.00000.
    return QStringLiteral("X") + QString::number(std::pow(2.0, step), 'g', 6);
}

void PlaybackStrategyDialog::setGeneralSpeed(double speed)
{
    m_generalSlider->setValue(speedStep(speed));
    // valueChanged does not come when the value stays.
    onGeneralSliderValueChange(m_generalSlider->value());
}

void PlaybackStrategyDialog::setEventSpeed(double speed)
{
    m_eventSlider->setValue(speedStep(speed));
    // Called directly for the same reason as in setGeneralSpeed: setting 1.0 on a new slider
    // changes nothing and sends no signal.
    onEventSliderValueChange(m_eventSlider->value());
}

double PlaybackStrategyDialog::getGeneralSpeed() const
{
    // Gives the rounded speed, not the one passed in: after setGeneralSpeed(3.0) this returns 2.0.
    return std::pow(2.0, m_generalSlider->value());
}

double PlaybackStrategyDialog::getEventSpeed() const
{
    return std::pow(2.0, m_eventSlider->value());
}

void PlaybackStrategyDialog::onGeneralSliderValueChange(int value)
{
    m_generalValue->setText(stepText(value));
}

void PlaybackStrategyDialog::onEventSliderValueChange(int value)
{
    m_eventValue->setText(stepText(value));
}

void PlaybackStrategyDialog::onSkipBtnClicked() {}
