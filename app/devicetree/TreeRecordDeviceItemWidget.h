#pragma once

#include "DeviceMainInfo.h"
#include "TreeDeviceItemWidget.h"

// A device row of the playback list: online, shared and playing marks, the
// alive picture in card layout; a double-click or a drag asks to play the
// device's recordings. GUI thread only.
class TreeRecordDeviceItemWidget : public TreeDeviceItemWidget
{
    Q_OBJECT

public:
    explicit TreeRecordDeviceItemWidget(const QString& deviceId, QWidget* parent = nullptr);

    void initData() override;
    void onDoubleClicked() override;
    void updateStyle() override;
    void setOnlineState(EN_ZJ_DEVICE_STATUS state) override;
    // Whether the playback page plays the device; the page tells the tree.
    void setPlayState(bool playing) override;
    void setShareState(bool shared) override;

    bool isPlaying() const { return m_playing; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DeviceMainInfo m_info;
    bool m_online = false;
    bool m_playing = false;
    bool m_shared = false;
};
