#pragma once

#include "BaseListViewItemWidget.h"

#include <QString>

class DeviceInfo;
class IconButton;
class QLabel;

// One row of the tour device table: a check box, then the device's id,
// name, state and group. Its string property "deviceId" holds the id. Every
// change of the box, also one made by setChecked, is reported as
// sendChecked. GUI thread only.
class TourDeviceSelectionItemWidget : public BaseListViewItemWidget
{
    Q_OBJECT

public:
    explicit TourDeviceSelectionItemWidget(QWidget* parent = nullptr);

    void setDeviceInfo(DeviceInfo* info);
    QString deviceId() const { return m_deviceId; }
    // Clicks the box when its state differs.
    void setChecked(bool checked);
    bool isChecked() const;
    QString stateText() const;

signals:
    void sendChecked(const QString& deviceId, bool checked);

protected:
    void onDoubleClicked() override;
    void updateStyle() override;

private:
    IconButton* m_checkBox = nullptr;
    QLabel* m_idLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_groupLabel = nullptr;
    QString m_deviceId;
};
