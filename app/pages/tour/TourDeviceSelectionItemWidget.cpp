/*
 * Fills a table row from a DeviceInfo and sends check changes along one path, the box's clicked
 * signal. Both setChecked and a double click press the box with click(), so they reach sendChecked
 * just as a mouse click does. The id sent is the one stored by setDeviceInfo, so that call must
 * come before the row is checked.
 */
#include "TourDeviceSelectionItemWidget.h"

#include "DeviceInfo.h"
#include "GroupManager.h"
#include "IconButton.h"

#include <QHBoxLayout>
#include <QLabel>

TourDeviceSelectionItemWidget::TourDeviceSelectionItemWidget(QWidget* parent) : BaseListViewItemWidget(parent)
{
    setFixedHeight(49);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 0, 20, 0);
    layout->setSpacing(10);
    m_checkBox = new IconButton(this);
    m_checkBox->setFixedSize(20, 20);
    m_checkBox->setIconSize(18, 18);
    m_checkBox->setIconName(QStringLiteral("btn_unchecked"), QStringLiteral("btn_checked"));
    m_checkBox->setCheckable(true);
    m_checkBox->setAutoDefault(false);
    layout->addWidget(m_checkBox);
    // Looping over the addresses of the members creates the labels in column order, each with the
    // same stretch.
    for (QLabel** label : {&m_idLabel, &m_nameLabel, &m_stateLabel, &m_groupLabel}) {
        *label = new QLabel(this);
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont font = (*label)->font();
        font.setPixelSize(14);
        (*label)->setFont(font);
        layout->addWidget(*label, 1);
    }
    connect(m_checkBox, &QPushButton::clicked, this, [this](bool checked) { emit sendChecked(m_deviceId, checked); });
    updateStyle();
}

// Null leaves the row showing what it showed before.
void TourDeviceSelectionItemWidget::setDeviceInfo(DeviceInfo* info)
{
    if (!info)
        return;
    m_deviceId = info->getDeviceId();
    m_idLabel->setText(m_deviceId);
    m_nameLabel->setText(info->getDeviceName());
    // A state without its own case is shown as offline, so the cell is not left blank.
    switch (static_cast<int>(info->getDeviceState())) {
    case 1:
    case 5:
        m_stateLabel->setText(tr("btn_text_tooltip_online"));
        break;
    case 3:
        m_stateLabel->setText(tr("status_text_dormant"));
        break;
    default:
        m_stateLabel->setText(tr("btn_text_tooltip_offline"));
        break;
    }
    // Without main info there is no group id to look up, and the cell stays empty.
    const DeviceMainInfo* mainInfo = info->getMainInfo();
    m_groupLabel->setText(mainInfo ? GroupManager::getInstance()->getGroupInfo(mainInfo->groupId).name : QString());
}

// Skipping the click when the state already matches avoids a toggle the wrong way and a needless
// sendChecked.
void TourDeviceSelectionItemWidget::setChecked(bool checked)
{
    if (m_checkBox->isChecked() != checked)
        m_checkBox->click();
}

bool TourDeviceSelectionItemWidget::isChecked() const
{
    return m_checkBox->isChecked();
}

QString TourDeviceSelectionItemWidget::stateText() const
{
    return m_stateLabel->text();
}

void TourDeviceSelectionItemWidget::onDoubleClicked()
{
    m_checkBox->click();
}

void TourDeviceSelectionItemWidget::updateStyle()
{
    // The hover colour is in #AARRGGBB form: alpha 0x25 is 37 of 255, a tint of about 15 percent.
    // Transparent labels let it show across the whole row.
    setStyleSheet(
        isHovered()
            ? QStringLiteral("TourDeviceSelectionItemWidget{background:#255A80E5}QLabel{background:transparent}")
            : QStringLiteral("TourDeviceSelectionItemWidget{background:transparent}QLabel{background:transparent}"));
}
