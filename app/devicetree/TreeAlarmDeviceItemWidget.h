#pragma once

#include "TreeDeviceItemWidget.h"

// A device row of the message page's list: a check box that picks the
// device's events, the online icon and the name. GUI thread only.
class TreeAlarmDeviceItemWidget : public TreeDeviceItemWidget
{
    Q_OBJECT

public:
    explicit TreeAlarmDeviceItemWidget(const QString& deviceId, QWidget* parent = nullptr);

    void initData() override;
    void onDoubleClicked() override;
    void updateStyle() override;
    void setOnlineState(EN_ZJ_DEVICE_STATUS state) override;
    void setChecked(bool checked) override;
    bool isChecked() const override;

    bool isOnline() const { return m_online; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onCheckBoxClicked(bool checked);

private:
    bool m_online = false;
};
