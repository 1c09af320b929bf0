/*
 * Holds the state and the late-built widgets that device rows share, and the steps by which a row
 * changes its look. A derived row with a card view calls initCardView() first, then
 * updateLayMode(), updateAlivePixmap() and initData(); without the first call m_rowWidget stays
 * null and several functions here return early. The derived setters then push status, marks and
 * picture in, and paintCard() draws the background behind them. A drag runs from rememberPress()
 * through isDragDistance() to startDeviceDrag().
 */
#include "TreeDeviceItemWidget.h"

#include "BasicLabel.h"
#include "DeviceManager.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "ResUtils.h"
#include "TreeItemParts.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Used both as the label's fixed size and as the size pictures are rounded to, so the two cannot
// drift apart.
const QSize kPictureSize(260, 160);
// A group header's margin, arrow and spacing (TopLevelItemWidget): where the
// group's name starts.
constexpr int kListIndent = 16 + 16 + 6;

} // namespace

TreeDeviceItemWidget::TreeDeviceItemWidget(const QString& deviceId, QWidget* parent)
    : BaseTreeItemWidget(parent), m_deviceId(deviceId)
{
}

void TreeDeviceItemWidget::setLayMode(bool card)
{
    // Stored before the two calls because updateLayMode(), and an override of updateEditEnable(),
    // read the flag.
    m_cardMode = card;
    updateLayMode();
    updateEditEnable();
}

bool TreeDeviceItemWidget::isCheckBoxShown() const
{
    // isHidden() is the box's own flag, so the answer holds while the row itself is off screen;
    // isVisible() would be false then.
    return m_checkBox && !m_checkBox->isHidden();
}

bool TreeDeviceItemWidget::isSharedMarkShown() const
{
    return m_sharedMark && !m_sharedMark->isHidden();
}

QString TreeDeviceItemWidget::sharedMarkToolTip() const
{
    return m_sharedMark ? m_sharedMark->toolTip() : QString();
}

bool TreeDeviceItemWidget::isPlayingMarkShown() const
{
    return m_playingMark && !m_playingMark->isHidden();
}

QString TreeDeviceItemWidget::nameText() const
{
    return m_nameLabel ? m_nameLabel->text() : QString();
}

bool TreeDeviceItemWidget::isOnlineStatus(int status)
{
    return status == 1 || status == 3 || status == 5;
}

QPixmap TreeDeviceItemWidget::defaultAlivePixmap()
{
    // Every offline row shows it; a burst of status changes would round the
    // same picture a thousand times.
    static const QPixmap rounded = ResUtils::getTopRoundRectPixmap(
        ResUtils::getImagePixmap(QStringLiteral("review_default")), kPictureSize, 6);
    return rounded;
}

void TreeDeviceItemWidget::initCardView()
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_rowWidget = new QWidget(this);
    m_rowWidget->setMinimumSize(260, 30);
    m_rowLayout = new QHBoxLayout(m_rowWidget);
    m_rowLayout->setSpacing(4);

    m_onlineIcon = TreeItemParts::createIconLabel(QStringLiteral("device_offline"), 14, m_rowWidget);
    m_nameLabel = TreeItemParts::createNameLabel(QColor(QStringLiteral("#666666")), m_rowWidget);

    m_rowLayout->addWidget(m_onlineIcon);
    m_rowLayout->addWidget(m_nameLabel);
    // The stretch is the row's fixed point: stretchIndex() searches for it to put the shared mark
    // on its left and the tour mark on its right.
    m_rowLayout->addStretch();
    m_mainLayout->addWidget(m_rowWidget);
}

void TreeDeviceItemWidget::setSelected(bool selected)
{
    m_selected = selected;
    updateStyle();
}

void TreeDeviceItemWidget::updateLayMode()
{
    if (!m_rowWidget)
        return;
    if (m_cardMode) {
        m_mainLayout->setContentsMargins(20, 5, 20, 5);
        m_rowLayout->setContentsMargins(6, 0, 6, 0);
        if (!m_pictureLabel) {
            m_pictureLabel = new IconLabel(QString(), this);
            m_pictureLabel->setFixedSize(kPictureSize);
            // updateAlivePixmap() stores the picture even while there is no label, so a row that
            // turns to card layout later starts with the latest one.
            m_pictureLabel->setPixmap(m_alivePixmap);
            m_mainLayout->insertWidget(0, m_pictureLabel);
        }
        m_pictureLabel->show();
    } else {
        m_mainLayout->setContentsMargins(0, 0, 0, 0);
        // Indented under its group: the device's icon lines up with the
        // group's name, right of the group's arrow.
        m_rowLayout->setContentsMargins(kListIndent, 0, 16, 0);
        m_rowLayout->setSpacing(4);
        if (m_pictureLabel)
            m_pictureLabel->hide();
        m_nameLabel->setFontSize(14);
    }
}

void TreeDeviceItemWidget::setOnlineIcon(EN_ZJ_DEVICE_STATUS state)
{
    TreeItemParts::setIcon(m_onlineIcon,
                           isOnlineStatus(state) ? QStringLiteral("device_online") : QStringLiteral("device_offline"));
}

void TreeDeviceItemWidget::showOnlineLook(EN_ZJ_DEVICE_STATUS state)
{
    setOnlineIcon(state);
    // An online status keeps the current picture; a newer one arrives through updateAlivePixmap(),
    // for instance from showEvent().
    if (!isOnlineStatus(state))
        updateAlivePixmap(QPixmap());
}

void TreeDeviceItemWidget::updateAlivePixmap(const QPixmap& pixmap)
{
    if (!m_rowWidget)
        return;
    if (pixmap.isNull())
        m_alivePixmap = defaultAlivePixmap();
    else
        m_alivePixmap = ResUtils::getTopRoundRectPixmap(pixmap, kPictureSize, 6);
    if (m_pictureLabel)
        m_pictureLabel->setPixmap(m_alivePixmap);
}

void TreeDeviceItemWidget::showNameColor(bool highlighted)
{
    m_nameLabel->setTextColor(QColor(highlighted ? QStringLiteral("#5A80E5") : QStringLiteral("#666666")));
    update();
}

void TreeDeviceItemWidget::setSharedMark(bool shared, const QString& ownerName)
{
    if (!showMark(m_sharedMark, shared, QStringLiteral("device_shared"), 12, stretchIndex()))
        return;
    if (shared && !ownerName.isEmpty())
        m_sharedMark->setToolTip(tr("text_shared_by").arg(ownerName));
    else
        m_sharedMark->setToolTip(QString());
}

// Searched anew on each call because parts made late shift the positions. With icon, name, stretch
// the result is 2; a shared mark inserted there moves the stretch to 3. A playing mark then goes
// to the end at 4, and a tour mark made after it is inserted at 3 + 1 = 4 and pushes the playing
// mark to 5, so the order holds whichever is made first.
int TreeDeviceItemWidget::stretchIndex() const
{
    for (int i = 0; i < m_rowLayout->count(); ++i) {
        if (m_rowLayout->itemAt(i)->spacerItem())
            return i;
    }
    return m_rowLayout->count();
}

// Takes the pointer by reference so that the new label lands in the caller's member. The index,
// icon name and side matter only on the call that creates the mark; later calls just switch its
// visibility.
IconLabel* TreeDeviceItemWidget::showMark(IconLabel*& mark, bool shown, const QString& iconName, int side, int index)
{
    if (!mark) {
        if (!shown)
            return nullptr;
        mark = TreeItemParts::createIconLabel(iconName, side, m_rowWidget);
        m_rowLayout->insertWidget(index, mark);
    }
    mark->setVisible(shown);
    return mark;
}

void TreeDeviceItemWidget::showPlayingMark(bool shown)
{
    showMark(m_playingMark, shown, QStringLiteral("devive_paly"), 12, m_rowLayout->count());
}

void TreeDeviceItemWidget::showTourMark(bool shown)
{
    showMark(m_tourMark, shown, QStringLiteral("label_tour"), 14, stretchIndex() + 1);
}

IconButton* TreeDeviceItemWidget::ensureCheckBox()
{
    if (!m_checkBox) {
        m_checkBox = TreeItemParts::createCheckBox(m_rowWidget);
        // Hidden explicitly, so that joining the layout does not make the box appear before
        // setCheckable() decides on it.
        m_checkBox->hide();
        m_rowLayout->insertWidget(0, m_checkBox);
        connect(m_checkBox, &IconButton::clicked, this, &TreeDeviceItemWidget::onCardCheckBoxClicked);
    }
    return m_checkBox;
}

void TreeDeviceItemWidget::onCardCheckBoxClicked(bool checked)
{
    emit sendChecked(m_deviceId, checked);
}

void TreeDeviceItemWidget::setCheckable(bool checkable)
{
    if (!m_rowWidget || (!checkable && !m_checkBox))
        return;
    ensureCheckBox()->setVisible(checkable);
    // Cleared on showing and on hiding alike, so no check survives from one round of picking to
    // the next.
    m_checkBox->setChecked(false);
}

void TreeDeviceItemWidget::setChecked(bool checked)
{
    // A row that never showed its box has nothing to check.
    if (m_checkBox)
        m_checkBox->setChecked(checked);
}

bool TreeDeviceItemWidget::isChecked() const
{
    return isCheckBoxShown() && m_checkBox->isChecked();
}

QPixmap TreeDeviceItemWidget::getGrabImage()
{
    if (!m_rowWidget)
        return QPixmap();
    if (!m_cardMode)
        return grab();
    // The rectangle starts at the picture's corner and leaves out the card's margins: with a row
    // 30 high it is 260 x (160 + 30) = 260 x 190. The picture label exists here because
    // setLayMode(true) runs updateLayMode(), which makes it.
    return grab(
        QRect(m_pictureLabel->pos(), QSize(m_pictureLabel->width(), m_pictureLabel->height() + m_rowWidget->height())));
}

void TreeDeviceItemWidget::showEvent(QShowEvent* event)
{
    BaseTreeItemWidget::showEvent(event);
    // Asking on show rather than on creation spares the requests for rows that are never scrolled
    // into view. A status of 0 keeps the default picture.
    if (!m_rowWidget || !m_cardMode || m_status == 0)
        return;
    DeviceManager* devices = DeviceManager::getInstance();
    const QPixmap alive = devices->getAliveImage(m_deviceId);
    if (alive.isNull())
        devices->requestAliveImage(m_deviceId);
    else
        updateAlivePixmap(alive);
}

void TreeDeviceItemWidget::paintCard(bool highlighted)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRect row = m_rowWidget->geometry();
    if (m_cardMode) {
        painter.setBrush(QColor(QStringLiteral("#F2F2F2")));
        // The grey starts 6 pixels above the row, under the picture, which as a child widget is
        // painted over it. If the picture ends at y 165, the card begins at 159, so its rounded
        // top corners stay covered and only the bottom ones show.
        painter.drawRoundedRect(row.adjusted(0, -6, 0, 0), 6, 6);
    } else if (highlighted) {
        painter.fillRect(row, QColor(QStringLiteral("#F4F7FF")));
    } else if (m_hovered) {
        painter.fillRect(row, QColor(QStringLiteral("#F2F2F2")));
    }
}

void TreeDeviceItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}

void TreeDeviceItemWidget::rememberPress(const QPoint& pos)
{
    m_pressed = true;
    m_pressPos = pos;
}

bool TreeDeviceItemWidget::isDragDistance(const QPoint& pos) const
{
    // Adds both axes: with a drag distance of 10, a move of 6 right and 5 down gives 11 and starts
    // the drag.
    return (pos - m_pressPos).manhattanLength() > QApplication::startDragDistance();
}

void TreeDeviceItemWidget::startDeviceDrag()
{
    auto* drag = new QDrag(this);
    drag->setMimeData(DeviceTreeWidget::createDragData(m_deviceId));
    const QPixmap picture = getGrabImage();
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    // Cleared before the drag runs, because the drag takes the mouse release and
    // mouseReleaseEvent() would not see it. Nothing touches the row after execDrag(), whose event
    // loop may outlast it.
    m_pressed = false;
    execDrag(drag);
}

void TreeDeviceItemWidget::execDrag(QDrag* drag)
{
    // The drag manager deletes the drag when it is over.
    drag->exec(Qt::MoveAction);
}
