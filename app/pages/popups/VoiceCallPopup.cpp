/*
 * Keeps a list of call cards keyed by device id and decides which one may be in conversation. A
 * card's request arrives at onRequestCall, which marks the device in m_currentCall and opens the
 * card. A card's close arrives at onItemWidgetClose, which frees that mark, removes the row and
 * hides the pop-up once the list is empty.
 */
#include "VoiceCallPopup.h"

#include "BaseListWidget.h"
#include "DeviceManager.h"
#include "MsgTipToast.h"
#include "VoiceCallItemWidget.h"

#include <QVBoxLayout>

VoiceCallPopup::VoiceCallPopup(QWidget* parent) : QWidget(parent)
{
    m_listWidget = new BaseListWidget(this);
    m_listWidget->setVoiceCallItemStyle();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(m_listWidget);
    connect(DeviceManager::getInstance(), &DeviceManager::sendDevicePixmapChange, this,
            &VoiceCallPopup::onDevicePixmapChange);
}

void VoiceCallPopup::addVoiceCall(const QString& deviceId)
{
    if (m_listWidget->hasItem(deviceId))
        return;
    addItemWidget(deviceId);
    show();
}

void VoiceCallPopup::updatePos()
{
    if (!parentWidget())
        return;
    // Depends on the current size: 424 px wide in a 1280 px parent gives x = 1280 - 424 - 20 =
    // 836.
    move(parentWidget()->width() - width() - 20, parentWidget()->height() - height() - 60);
}

void VoiceCallPopup::endAllCalls()
{
    // Each close runs onItemWidgetClose inside this loop and removes a row, so a card is looked up
    // by its key just before use.
    for (const QVariant& key : m_listWidget->getAllData()) {
        if (VoiceCallItemWidget* item = callItem(key.toString()))
            item->onCloseBtnClicked();
    }
}

VoiceCallItemWidget* VoiceCallPopup::callItem(const QString& deviceId) const
{
    return qobject_cast<VoiceCallItemWidget*>(m_listWidget->getItemWidget(deviceId));
}

void VoiceCallPopup::onRequestCall(const QString& deviceId)
{
    if (!m_currentCall.isEmpty()) {
        MsgTipToast::showMisTips(tr("toast_end_current_call"), this);
        return;
    }
    VoiceCallItemWidget* item = callItem(deviceId);
    if (!item)
        return;
    m_currentCall = deviceId;
    item->openCall();
}

void VoiceCallPopup::onItemWidgetClose(const QString& deviceId)
{
    // A ringing card that closes must not free the mark of the conversation still open.
    if (deviceId == m_currentCall)
        m_currentCall.clear();
    m_listWidget->removeWidget(deviceId);
    resizeToRows();
    updatePos();
    if (m_listWidget->count() == 0)
        hide();
    else
        scrollToCurrentCall();
}

void VoiceCallPopup::onDevicePixmapChange(const QString& deviceId)
{
    if (VoiceCallItemWidget* item = callItem(deviceId))
        item->updateImage();
}

void VoiceCallPopup::addItemWidget(const QString& deviceId)
{
    auto* item = new VoiceCallItemWidget(deviceId);
    connect(item, &VoiceCallItemWidget::sendClose, this, &VoiceCallPopup::onItemWidgetClose);
    connect(item, &VoiceCallItemWidget::sendRequestCall, this, &VoiceCallPopup::onRequestCall);
    // The new card goes in at the top and pushes the open call down, hence the scroll afterwards.
    m_listWidget->addWidget(item, deviceId, 0);
    resizeToRows();
    scrollToCurrentCall();
}

void VoiceCallPopup::resizeToRows()
{
    // Two calls give 2 * 278 + 4 = 560 px; the 4 is the layout's margin of 2 above and below.
    resize(424, m_listWidget->count() * 278 + 4);
}

void VoiceCallPopup::scrollToCurrentCall()
{
    if (m_currentCall.isEmpty())
        return;
    if (QListWidgetItem* item = m_listWidget->getItem(m_currentCall))
        m_listWidget->scrollToItem(item, QAbstractItemView::PositionAtBottom);
}
