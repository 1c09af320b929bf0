#include "DeviceListFailureView.h"

#include "BasicLabel.h"
#include "BasicPushButton.h"
#include "DeviceManager.h"

#include <QVBoxLayout>

DeviceListFailureView::DeviceListFailureView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->addStretch();
    m_text = new BasicLabel(tr("text_device_list_failed"), this);
    m_text->setFontSize(14);
    m_text->setTextColor(QColor("#666666"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);
    m_retryBtn = new BasicPushButton(this);
    m_retryBtn->setText(tr("btn_text_reload_device_list"));
    m_retryBtn->setMinimumWidth(96);
    m_retryBtn->setFixedHeight(26);
    m_retryBtn->setBackgroundColor(QColor("#3FB4EC"));
    m_retryBtn->setTextColor(QColor(Qt::white));
    layout->addWidget(m_retryBtn, 0, Qt::AlignHCenter);
    layout->addStretch();
    connect(m_retryBtn, &BasicPushButton::clicked, DeviceManager::getInstance(), &DeviceManager::reloadDeviceList);
}

bool DeviceListFailureView::isListUnread()
{
    DeviceManager* devices = DeviceManager::getInstance();
    return devices->isListFailed() && devices->getDeviceInfoList().isEmpty();
}

PlayMask::MaskState DeviceListFailureView::cardMaskState(PlayMask::MaskState state)
{
    return state == PlayMask::NoDevice && isListUnread() ? PlayMask::Blank : state;
}
