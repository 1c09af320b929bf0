#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

// One device found on the LAN.
struct DeviceBriefIPInfo
{
    QString name;
    QString deviceId;
    QString IP;
};

// A found device's card: its name, id and address (plain text, elided to the
// card) and an add button. GUI thread only.
class DeviceAddItemCard : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kWidth = 390;

    explicit DeviceAddItemCard(const DeviceBriefIPInfo& info, QWidget* parent = nullptr);

    QString deviceId() const { return m_deviceId; }
    QString deviceName() const { return m_name; }
    QPushButton* addButton() const { return m_addBtn; }

signals:
    void sendAddBtnClicked(QString deviceId, QString deviceName);

public slots:
    void onAddBtnClicked();

private:
    QString m_deviceId;
    QString m_name;
    QPushButton* m_addBtn = nullptr;
};
