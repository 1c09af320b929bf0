/*
 * Fills the shared card view from a copied DeviceMainInfo and turns mouse input into signals. A
 * left press selects the row and remembers the position, and moving on from there may start the
 * drag. The playing flag steers most of the behaviour: it colours the name, highlights the row and
 * blocks both double-click and drag.
 */
#include "TreeRecordDeviceItemWidget.h"

#include "BasicLabel.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "IconLabel.h"

#include <QMouseEvent>

TreeRecordDeviceItemWidget::TreeRecordDeviceItemWidget(const QString& deviceId, QWidget* parent)
    : TreeDeviceItemWidget(deviceId, parent)
{
    // The order matters: initCardView() makes the widgets that the following calls fill, and the
    // default picture is in place even if initData() finds no device.
    initCardView();
    updateLayMode();
    updateAlivePixmap(QPixmap());
    initData();
}

void TreeRecordDeviceItemWidget::initData()
{
    const DeviceMainInfo* info = DeviceManager::getInstance()->getDeviceMainInfo(m_deviceId);
    if (!info)
        return;
    // Copied before the setters run, since setShareState() takes the owner's name for the tooltip
    // from m_info.
    m_info = *info;
    setShareState(!m_info.isOwner);
    setOnlineState(static_cast<EN_ZJ_DEVICE_STATUS>(m_info.status));
    m_nameLabel->setText(m_info.name);
}

void TreeRecordDeviceItemWidget::onDoubleClicked()
{
    if (isCheckBoxShown() || m_playing)
        return;
    emit sendSelectedItem(this);
    emit sendPlay(m_deviceId);
}

void TreeRecordDeviceItemWidget::updateStyle()
{
    showNameColor(m_playing);
}

void TreeRecordDeviceItemWidget::setOnlineState(EN_ZJ_DEVICE_STATUS state)
{
    m_status = state;
    m_online = state != 0;
    showOnlineLook(state);
}

void TreeRecordDeviceItemWidget::setPlayState(bool playing)
{
    m_playing = playing;
    showPlayingMark(playing);
    updateStyle();
}

void TreeRecordDeviceItemWidget::setShareState(bool shared)
{
    m_shared = shared;
    setSharedMark(shared, m_info.ownerName);
}

void TreeRecordDeviceItemWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    emit sendSelectedItem(this);
    rememberPress(event->pos());
}

void TreeRecordDeviceItemWidget::mouseMoveEvent(QMouseEvent* event)
{
    // A move event carries no button of its own, so the held buttons are tested.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || m_playing || isCheckBoxShown()
        || !isDragDistance(event->pos()))
        return;
    startDeviceDrag();
}

void TreeRecordDeviceItemWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintCard(m_playing);
}
