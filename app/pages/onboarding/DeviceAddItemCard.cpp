/*
 * Lays out one found device as three text lines beside an add button. The card adds nothing
 * itself: a click is passed on as a signal with the device's id and name, and the receiver starts
 * the add.
 */
#include "DeviceAddItemCard.h"

#include "AppLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kCardWidth = DeviceAddItemCard::kWidth;
constexpr int kButtonWidth = 56;
// The labels' room: the card less its margins, the spacing and the button.
constexpr int kTextWidth = kCardWidth - 2 * 20 - 10 - kButtonWidth;

// Builds one line from its heading and value, which are elided together as one string. The room is
// 390 - 40 - 10 - 56 = 284 pixels, and the tool tip is set only when something was cut off.
QLabel* makeLine(const QString& head, const QString& value, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(kTextWidth);
    const QString whole = head + value;
    const QString shown = AppLook::elidedText(label->fontMetrics(), whole, Qt::ElideRight, kTextWidth);
    label->setText(shown);
    if (shown != whole)
        label->setToolTip(whole);
    return label;
}

} // namespace

DeviceAddItemCard::DeviceAddItemCard(const DeviceBriefIPInfo& info, QWidget* parent)
    : QFrame(parent), m_deviceId(info.deviceId), m_name(info.name)
{
    // The height leaves 146 - 40 = 106 pixels inside the margins; less two gaps of 20, each of the
    // three lines gets 22.
    setFixedSize(kCardWidth, 146);
    setStyleSheet(QStringLiteral("DeviceAddItemCard{border-radius:10px;background:#F2F2F2}\t"
                                 "QLabel{background:transparent}"));
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(20);
    lines->addWidget(makeLine(tr("form_item_label_device_name"), info.name, this));
    lines->addWidget(makeLine(tr("form_item_label_device_id"), info.deviceId, this));
    lines->addWidget(makeLine(tr("form_item_label_ip_address"), info.IP, this));

    m_addBtn = new QPushButton(tr("btn_text_add"), this);
    m_addBtn->setFixedSize(kButtonWidth, 30);
    m_addBtn->setStyleSheet(
        QStringLiteral("QPushButton{color:#666666;background:#FFFFFF;border:1px solid #DDDDDD;border-radius:6px}"
                       "\t\t\t\t\t\t\t\tQPushButton:hover{color:#5A80E5;background:#F4F7FF;border:1px solid #DDDDDD}"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignCenter);
    layout->addLayout(lines);
    layout->addWidget(m_addBtn);

    connect(m_addBtn, &QPushButton::clicked, this, &DeviceAddItemCard::onAddBtnClicked);
}

void DeviceAddItemCard::onAddBtnClicked()
{
    // The values kept from the constructor are sent, not the label texts, which may be elided.
    emit sendAddBtnClicked(m_deviceId, m_name);
}
