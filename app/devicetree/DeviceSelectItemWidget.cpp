/*
 * Builds a group box with its device boxes and keeps the two levels in step. Clicking the group
 * box sets the device boxes, and clicking a device box works out the group box again. Both
 * handlers listen to clicked, which setChecked does not emit, so changes made in code neither loop
 * back nor send a signal. The boxes are created once, in the constructor, and later queries read
 * names, ids and states straight from them.
 */
#include "DeviceSelectItemWidget.h"

#include "DeviceManager.h"
#include "GroupManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariant>

namespace {
constexpr int kBoxesPerRow = 5;
constexpr int kBoxSpacing = 20;
const char* const kDeviceIdProperty = "deviceId";
} // namespace

DeviceSelectItemWidget::DeviceSelectItemWidget(int gId, QWidget* parent) : QWidget(parent), m_groupId(gId)
{
    m_buttonGroup = new QButtonGroup(this);
    // A button group is exclusive by default and would let just one device be checked at a time.
    m_buttonGroup->setExclusive(false);
    // Must come before the connections, as it creates m_groupBox.
    initData();
    connect(m_groupBox, &QCheckBox::clicked, this, &DeviceSelectItemWidget::onGroupBtnClicked);
    connect(m_buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &DeviceSelectItemWidget::onDeviceBtnClicked);
}

QSize DeviceSelectItemWidget::textSize(const QWidget* widget, const QString& text)
{
    // Measured with the font of the given widget: a text 60 wide gives a box of 82 by 22.
    return QSize(QFontMetrics(widget->font()).boundingRect(text).width() + 22, 22);
}

void DeviceSelectItemWidget::initData()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(20, 2, 20, 2);
    m_layout->setSpacing(10);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMinimumHeight(26);

    const QString groupName = GroupManager::getInstance()->getGroupInfo(m_groupId).name;
    m_groupBox = new QCheckBox(groupName, this);
    m_groupBox->setFixedSize(textSize(this, groupName));
    m_layout->addWidget(m_groupBox);

    // Measured now, before the block is placed: a parentless widget's width.
    const int blockWidth = width();
    QHBoxLayout* row = nullptr;
    int rowBoxes = 0;
    int usedWidth = 0;
    const QList<DeviceInfo*> devices = DeviceManager::getInstance()->getDeviceInfoList(m_groupId);
    for (DeviceInfo* device : devices) {
        if (!device)
            continue;
        auto* box = new QCheckBox(device->getDeviceName(), this);
        box->setProperty(kDeviceIdProperty, device->getDeviceId());
        const QSize size = textSize(this, box->text());
        box->setFixedSize(size);
        box->setStyleSheet(QStringLiteral("QCheckBox{color:#666666}"));
        m_buttonGroup->addButton(box);
        // usedWidth includes the gap after each box. In a block 640 wide with boxes of 150, three
        // boxes use 510, and a fourth would reach 660, so it opens a new row. A box wider than the
        // block still gets a row to itself.
        if (!row || rowBoxes == kBoxesPerRow || usedWidth + size.width() > blockWidth) {
            row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(kBoxSpacing);
            row->setAlignment(Qt::AlignLeft);
            m_layout->addLayout(row);
            ++m_rows;
            rowBoxes = 0;
            usedWidth = 0;
        }
        row->addWidget(box);
        ++rowBoxes;
        usedWidth += size.width() + kBoxSpacing;
    }
    // The group box of 22 with margins of 2 above and below makes 26; a row adds its 22 and the
    // layout spacing of 10. No devices give 26, two rows give 90.
    setFixedHeight(26 + 32 * m_rows);
}

QList<QCheckBox*> DeviceSelectItemWidget::deviceBoxes() const
{
    QList<QCheckBox*> boxes;
    // The cast holds because initData puts nothing but QCheckBox objects into the button group.
    for (QAbstractButton* button : m_buttonGroup->buttons())
        boxes.append(static_cast<QCheckBox*>(button));
    return boxes;
}

bool DeviceSelectItemWidget::isSelectAll() const
{
    return m_groupBox->isChecked();
}

void DeviceSelectItemWidget::setSelectAll(bool checked)
{
    m_groupBox->setChecked(checked);
    for (QAbstractButton* button : m_buttonGroup->buttons())
        button->setChecked(checked);
}

QStringList DeviceSelectItemWidget::getCheckedDevice(bool checked) const
{
    QStringList ids;
    for (QAbstractButton* button : m_buttonGroup->buttons()) {
        if (button->isChecked() == checked)
            ids.append(button->property(kDeviceIdProperty).toString());
    }
    return ids;
}

bool DeviceSelectItemWidget::findDevice(const QString& text) const
{
    for (QAbstractButton* button : m_buttonGroup->buttons()) {
        // An empty text is contained in any name, so it finds every block that has a device; a
        // block without devices is not found by any text.
        if (button->text().contains(text, Qt::CaseSensitive) || button->property(kDeviceIdProperty).toString() == text)
            return true;
    }
    return false;
}

void DeviceSelectItemWidget::onGroupBtnClicked(bool checked)
{
    for (QAbstractButton* button : m_buttonGroup->buttons())
        button->setChecked(checked);
    emit sendAllSelectStateChange(m_groupId, checked);
}

void DeviceSelectItemWidget::onDeviceBtnClicked(QAbstractButton* button)
{
    Q_UNUSED(button)
    bool all = true;
    // The clicked box already has its new state here. From three checked boxes, clearing one turns
    // the group box off and sends the signal; clearing a second changes nothing at group level and
    // returns early.
    for (QAbstractButton* box : m_buttonGroup->buttons())
        all = all && box->isChecked();
    if (m_groupBox->isChecked() == all)
        return;
    // The device boxes keep their states, since this does not run onGroupBtnClicked.
    m_groupBox->setChecked(all);
    emit sendAllSelectStateChange(m_groupId, all);
}
