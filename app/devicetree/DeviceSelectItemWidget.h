#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QVBoxLayout;

// One block of the device selection list: a box for the whole group, then
// one box per device of the group, five at most to a row. Each device box
// carries the device id as its "deviceId" property. GUI thread only.
class DeviceSelectItemWidget : public QWidget
{
    Q_OBJECT

public:
    // Filled at once, before it has a parent, so its rows break at the
    // width of a parentless widget.
    explicit DeviceSelectItemWidget(int gId, QWidget* parent = nullptr);

    int getGroupId() const { return m_groupId; }
    bool isSelectAll() const;
    // The group box and every device box, without a signal.
    void setSelectAll(bool checked);
    // The ids of the device boxes in that state, in order.
    QStringList getCheckedDevice(bool checked) const;
    // Some device's name contains the text (same letter case), or its id
    // equals it.
    bool findDevice(const QString& text) const;

    QCheckBox* groupBox() const { return m_groupBox; }
    QList<QCheckBox*> deviceBoxes() const;
    int rowCount() const { return m_rows; }

    // The size a box takes for its text.
    static QSize textSize(const QWidget* widget, const QString& text);

signals:
    void sendAllSelectStateChange(int gId, bool checked);

private slots:
    void onGroupBtnClicked(bool checked);
    void onDeviceBtnClicked(QAbstractButton* button);

private:
    void initData();

    const int m_groupId;
    QVBoxLayout* m_layout = nullptr;
    QCheckBox* m_groupBox = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    int m_rows = 0;
};
