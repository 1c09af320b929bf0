#pragma once

#include "PlayMask.h"

#include <QWidget>

class RecordPlayCardWidget;

// The playback page's picture area: one play card, and the drop target for
// devices dragged from a device list (DeviceTreeWidget's drag format). It
// relays the card's requests to the page. GUI thread only.
class RecordPlayView : public QWidget
{
    Q_OBJECT

public:
    explicit RecordPlayView(QWidget* parent = nullptr);

    void setPlayDevice(const QString& deviceId);
    void setPlayMaskState(PlayMask::MaskState state);
    RecordPlayCardWidget* card() const { return m_card; }

signals:
    void sendClosePlay();
    void sendStartPlay();
    // A device of the account was dropped.
    void sendDropsPlay(const QString& deviceId);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    RecordPlayCardWidget* m_card = nullptr;
};
