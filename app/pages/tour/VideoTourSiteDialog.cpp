/*
 * Lets the user edit the tour's settings on a private copy and hands them to VideoTourManager on
 * OK. The constructor reads the switch and interval from the manager, setSplitMode() fills the
 * window picker, and the device dialog fills m_devices. onOkBtnClicked() checks the choice before
 * it touches the manager, so a refused OK leaves a running tour as it was.
 */
#include "VideoTourSiteDialog.h"

#include "AppLook.h"
#include "BasicPushButton.h"
#include "MsgTipToast.h"
#include "SlidingButton.h"
#include "SpinLineEdit.h"
#include "TourWindowSelectionWidget.h"
#include "VideoTourDeviceSelectionDialog.h"
#include "VideoTourManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

// Limits in seconds, used both for the field's range and for the note beside it, so the two cannot
// disagree.
constexpr int kMinInterval = 5;
constexpr int kMaxInterval = 1800;
constexpr int kDefaultInterval = 15;

QLabel* makeNote(const QString& text, int pixelSize, QWidget* parent)
{
    auto* note = new QLabel(text, parent);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("QLabel{font-size:%1px;color:#999999}").arg(pixelSize));
    return note;
}

} // namespace

VideoTourSiteDialog::VideoTourSiteDialog(QWidget* parent) : BaseDialog(tr("btn_text_tooltip_patrol_settings"), parent)
{
    initView();
    connect(m_deviceBtn, &QPushButton::clicked, this, &VideoTourSiteDialog::onDeviceBtnClicked);
    VideoTourManager* tours = VideoTourManager::getInstance();
    // Comes after initView(), which creates the widgets and gives the interval field its default;
    // the tour's own interval then replaces that.
    m_tourSwitch->setToggled(tours->getTourState());
    m_intervalEdit->setValue(tours->getTourInterval());
    resize(578, 628);
    // Lets a click on the dialog's empty area take the focus out of the interval field.
    setFocusPolicy(Qt::StrongFocus);
    // Keeps Return in the interval field from pressing OK.
    okBtn->setDefault(false);
    okBtn->setAutoDefault(false);
}

void VideoTourSiteDialog::initView()
{
    auto* layout = new QVBoxLayout();
    // Spacings that leave the English texts, whose notes wrap to a second
    // line, room on a screen only 600 px tall: squeezed, the note under
    // the window grid was drawn over it.
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(8);
    // The row labels share one column, as wide as the widest label in the
    // language shown (at least 112 px), and 12 px from what they name.
    const QStringList titles = {tr("form_item_label_video_tour_switch"), tr("form_item_label_switching_time"),
                                tr("form_item_label_patrol_position_selection"),
                                tr("form_item_label_patrol_equipment_selection")};
    // The labels are created ahead of their rows because the column width is known only after all
    // of them have been measured.
    QList<QLabel*> labels;
    int labelWidth = 112;
    for (const QString& title : titles) {
        auto* label = new QLabel(title, centralWidget);
        // Applies the style sheet's font now; otherwise the text would be measured in a font that
        // may differ from the one drawn.
        label->ensurePolished();
        labelWidth = qMax(labelWidth, AppLook::textWidth(QFontMetrics(label->font()), title) + 2);
        labels.append(label);
    }
    const int labelSpacing = 12;
    // Starts a row with its label and returns both, so the caller can add the field and align the
    // label. The title must be one of titles, because a miss makes indexOf() return -1, which is
    // no valid position in labels.
    const auto addRow = [&labels, &titles, labelWidth, labelSpacing, layout](const QString& title) {
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->setAlignment(Qt::AlignLeft);
        QLabel* label = labels.at(titles.indexOf(title));
        label->setFixedWidth(labelWidth);
        row->addWidget(label);
        row->addSpacing(labelSpacing - 4);
        layout->addLayout(row);
        return std::make_pair(row, label);
    };

    auto switchRow = addRow(tr("form_item_label_video_tour_switch"));
    m_tourSwitch = new SlidingButton(centralWidget);
    m_tourSwitch->setObjectName(QStringLiteral("tourSwitch"));
    m_tourSwitch->setFixedSize(36, 16);
    switchRow.first->addWidget(m_tourSwitch);
    layout->addWidget(makeNote(tr("summary_turned_on"), 14, centralWidget));
    layout->addSpacing(4);

    auto intervalRow = addRow(tr("form_item_label_switching_time"));
    m_intervalEdit = new SpinLineEdit(centralWidget);
    m_intervalEdit->setObjectName(QStringLiteral("intervalEdit"));
    m_intervalEdit->setFixedSize(130, 36);
    // The range is set before the values, so that they are set with the limits already in place.
    m_intervalEdit->setRange(kMinInterval, kMaxInterval);
    m_intervalEdit->setDefaultValue(kDefaultInterval);
    m_intervalEdit->setValue(kDefaultInterval);
    intervalRow.first->addWidget(m_intervalEdit);
    intervalRow.first->addSpacing(8);
    intervalRow.first->addWidget(new QLabel(tr("text_second"), centralWidget));
    intervalRow.first->addSpacing(8);
    intervalRow.first->addWidget(
        makeNote(tr("validate_text_selectable_range").arg(kMinInterval).arg(kMaxInterval), 12, centralWidget));
    intervalRow.first->addStretch();
    layout->addWidget(makeNote(tr("summary_according_set_time"), 14, centralWidget));
    layout->addSpacing(4);

    auto windowRow = addRow(tr("form_item_label_patrol_position_selection"));
    // The picker is far taller than its label, which would otherwise be centred beside it.
    windowRow.first->setAlignment(windowRow.second, Qt::AlignTop);
    m_windowPicker = new TourWindowSelectionWidget(centralWidget);
    m_windowPicker->setFixedSize(314, 184);
    windowRow.first->addWidget(m_windowPicker);
    auto* hintRow = new QHBoxLayout();
    hintRow->setContentsMargins(0, 0, 0, 0);
    // Indents the note past the label column, by at least 112 + 12 = 124 px, so that it belongs
    // visibly to the grid and not to the label.
    hintRow->addSpacing(labelWidth + labelSpacing);
    hintRow->addWidget(makeNote(tr("summary_select_location"), 14, centralWidget));
    layout->addLayout(hintRow);
    layout->addSpacing(4);

    auto deviceRow = addRow(tr("form_item_label_patrol_equipment_selection"));
    m_deviceBtn = new BasicPushButton(centralWidget);
    m_deviceBtn->setObjectName(QStringLiteral("deviceBtn"));
    m_deviceBtn->setFixedSize(130, 42);
    m_deviceBtn->setBackgroundColor(Color21);
    m_deviceBtn->setText(tr("toast_select_device"));
    m_deviceBtn->setAutoDefault(false);
    deviceRow.first->addWidget(m_deviceBtn);
    layout->addStretch();
    setCentralLayout(layout);
}

// Until this is called the picker has no cells, and OK with the switch on ends in the toast for a
// missing position.
void VideoTourSiteDialog::setSplitMode(SplitScreenMode mode)
{
    m_windowPicker->setSplitMode(mode);
}

void VideoTourSiteDialog::onDeviceBtnClicked()
{
    VideoTourDeviceSelectionDialog dialog(this);
    // The current choice is passed in so that the dialog opens with it checked. A cancel returns
    // before m_devices or the button's count is changed.
    dialog.setCheckedDevice(m_devices);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_devices = dialog.getCheckedDevice();
    m_deviceBtn->setText(tr("text_have_selected").arg(m_devices.size()));
}

void VideoTourSiteDialog::onOkBtnClicked()
{
    const QList<int> windows = m_windowPicker->getCardList();
    const bool on = m_tourSwitch->isToggled();
    // Windows and devices matter only to a tour that is to start, so switching off is accepted
    // without them.
    if (on) {
        // The checks run from the most basic to the last, and only the first failure is shown.
        // There must be at least as many devices as windows: 4 windows with 3 devices are refused,
        // 3 with 3 pass.
        QString fault;
        if (windows.isEmpty())
            fault = tr("toast_no_position_selected");
        else if (m_devices.isEmpty())
            fault = tr("toast_equipment_not_selected");
        else if (windows.size() > m_devices.size())
            fault = tr("toast_number_devices_cannot_less");
        if (!fault.isEmpty()) {
            MsgTipToast::showMisTips(fault, this);
            return;
        }
    }
    // A click on OK need not take the focus from the field, so its value is
    // brought into range here: an empty or out-of-range text would otherwise
    // become the tour's period (0 s makes the timer spin).
    m_intervalEdit->onEditFinished();
    VideoTourManager* tours = VideoTourManager::getInstance();
    // The old tour is stopped before its interval and lists are replaced, so it does not run on a
    // mix of old and new settings.
    tours->stopTour();
    tours->setTourInterval(m_intervalEdit->getValue());
    if (on) {
        // Both lists are handed over before startTour(), so the tour begins with the new choice.
        // With the switch off, the manager's lists are not touched.
        tours->setPlayCardList(windows);
        tours->setPlayDeviceList(m_devices);
        tours->startTour();
    }
    // Reached only once everything is applied; the early return above skips it to keep the dialog
    // open.
    BaseDialog::onOkBtnClicked();
}
