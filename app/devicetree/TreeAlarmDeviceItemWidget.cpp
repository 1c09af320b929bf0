/*
 * Lays its parts out directly on itself instead of calling initCardView(), so m_rowWidget stays
 * null and the inherited card functions that test it return early. Device data comes in through
 * initData(), which asks DeviceManager and hands the state on to setOnlineState(). Checks made by
 * the user go out through onCheckBoxClicked() as sendChecked.
 */
#include "TreeAlarmDeviceItemWidget.h"

#include "BasicLabel.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "TreeItemParts.h"

#include <QHBoxLayout>
#include <QPainter>

TreeAlarmDeviceItemWidget::TreeAlarmDeviceItemWidget(const QString& deviceId, QWidget* parent)
    : TreeDeviceItemWidget(deviceId, parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(22, 0, 16, 0);
    layout->setSpacing(6);
    m_checkBox = TreeItemParts::createCheckBox(this);
    m_onlineIcon = TreeItemParts::createIconLabel(QStringLiteral("device_offline"), 14, this);
    m_nameLabel = TreeItemParts::createNameLabel(QColor(QStringLiteral("#666666")), this);
    m_nameLabel->setFontSize(14);
    layout->addWidget(m_checkBox);
    layout->addWidget(m_onlineIcon);
    layout->addWidget(m_nameLabel);
    layout->addStretch();
    connect(m_checkBox, &IconButton::clicked, this, &TreeAlarmDeviceItemWidget::onCheckBoxClicked);
    initData();
}

void TreeAlarmDeviceItemWidget::initData()
{
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(m_deviceId);
    if (!device)
        return;
    setOnlineState(device->getDeviceState());
    m_nameLabel->setText(device->getDeviceName());
}

void TreeAlarmDeviceItemWidget::onDoubleClicked()
{
    // Clicks the box rather than setting it, so a double-click takes the same route as a mouse
    // click and sendChecked goes out.
    m_checkBox->click();
}

void TreeAlarmDeviceItemWidget::updateStyle()
{
    update();
}

void TreeAlarmDeviceItemWidget::setOnlineState(EN_ZJ_DEVICE_STATUS state)
{
    m_status = state;
    // Any non-zero state counts here, while the icon follows isOnlineStatus(): state 2 makes
    // isOnline() true and still shows device_offline.
    m_online = state != 0;
    setOnlineIcon(state);
}

void TreeAlarmDeviceItemWidget::setChecked(bool checked)
{
    m_checkBox->setChecked(checked);
    updateStyle();
}

bool TreeAlarmDeviceItemWidget::isChecked() const
{
    return m_checkBox->isChecked();
}

void TreeAlarmDeviceItemWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (!m_hovered)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#F2F2F2")));
}

void TreeAlarmDeviceItemWidget::onCheckBoxClicked(bool checked)
{
    emit sendChecked(m_deviceId, checked);
    updateStyle();
}
