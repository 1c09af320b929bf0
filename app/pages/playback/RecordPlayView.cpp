/*
 * Wraps a single play card and turns device drags into play requests. Setters pass straight
 * through to the card, and the card's close and start signals are passed on as this widget's own.
 * A drag is judged by its format while it moves, and by the device id it carries once it is
 * dropped.
 */
#include "RecordPlayView.h"

#include "DeviceManager.h"
#include "DeviceTreeWidget.h"
#include "RecordPlayCardWidget.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

// The device list's drag format.
const QString kItemData = QStringLiteral("application/x-itemdata");

// Serves both enter and move events, since QDragEnterEvent derives from QDragMoveEvent. It checks
// the format alone; the id is left to dropEvent, so a drag accepted here can still be refused
// there.
void acceptDeviceDrag(QDragMoveEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasFormat(kItemData))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace

RecordPlayView::RecordPlayView(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    m_card = new RecordPlayCardWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_card);
    connect(m_card, &RecordPlayCardWidget::sendClosePlay, this, &RecordPlayView::sendClosePlay);
    connect(m_card, &RecordPlayCardWidget::sendStartPlay, this, &RecordPlayView::sendStartPlay);
}

void RecordPlayView::setPlayDevice(const QString& deviceId)
{
    m_card->setPlayDevice(deviceId);
}

void RecordPlayView::setPlayMaskState(PlayMask::MaskState state)
{
    m_card->setPlayMaskState(state);
}

void RecordPlayView::dragEnterEvent(QDragEnterEvent* event)
{
    acceptDeviceDrag(event);
}

void RecordPlayView::dragMoveEvent(QDragMoveEvent* event)
{
    acceptDeviceDrag(event);
}

// Changes nothing on the card itself: it only emits sendDropsPlay, and the listener decides
// whether to call setPlayDevice.
void RecordPlayView::dropEvent(QDropEvent* event)
{
    // Another format, an empty id or bytes that are no id give an empty id;
    // an id that names no device of the account is dropped as well.
    const QString deviceId = DeviceTreeWidget::readDragDeviceId(event->mimeData());
    if (deviceId.isEmpty() || !DeviceManager::getInstance()->getDeviceMainInfo(deviceId)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    qInfo().noquote() << QStringLiteral("拖动回放设备") << deviceId;
    emit sendDropsPlay(deviceId);
}
