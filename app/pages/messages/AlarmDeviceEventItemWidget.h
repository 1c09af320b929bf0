#pragma once

#include "AlarmEventInfo.h"
#include "BaseListViewItemWidget.h"
#include "EventPictureRequest.h"

#include <QFont>
#include <QPixmap>

class IconButton;
class QLabel;

// One event row of the message page's list: check box, the event's picture
// (asked once the row is shown), face id, device id and name, type and
// time, and the details and delete buttons. The row copies what it shows:
// it holds no pointer into the event store. The list hands a row the
// events of one page after another: a row given another event drops the
// last one's picture and asks for the new one. A row that goes, or moves on,
// while its picture is on the way withdraws its ask. GUI thread only.
class AlarmDeviceEventItemWidget : public BaseListViewItemWidget
{
    Q_OBJECT

public:
    explicit AlarmDeviceEventItemWidget(QWidget* parent = nullptr);

    void setEventInfo(const AlarmEventInfo* info);
    // Shows the first fetched picture's thumbnail, if any, and enables its
    // button, which shows the picture at full size.
    void updateImageInfo();
    void setChecked(bool checked);
    bool isChecked() const;
    // The first hover makes the device id, name and type selectable with
    // the mouse; the face id and time are from the start.
    void setHovered(bool hovered) override;

    QString eventId() const { return m_eventId; }
    bool hasPicture() const { return !m_picture.isNull(); }
    IconButton* checkButton() const { return m_checkBtn; }
    IconButton* pictureButton() const { return m_pictureBtn; }
    IconButton* detailButton() const { return m_detailBtn; }
    IconButton* deleteButton() const { return m_deleteBtn; }
    QStringList texts() const;

    // The least width of the device id column, header and rows alike: a
    // whole id of ten letters and digits (up to three letters, then digits,
    // as device ids are made) in the list's 16 px text of `font`. A column
    // narrower than that cuts the id in the middle.
    static int deviceIdColumnWidth(QFont font);

signals:
    void sendChecked(QString eventId, bool checked);
    void sendDelete(QString eventId);
    void sendDetail(QString eventId);

protected:
    void onDoubleClicked() override;
    void updateStyle() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onChecked(bool checked);
    void onIconBtnClicked();
    void onDetailBtnClicked();
    void onDeleteBtnClicked();

private:
    // The device id cut in the middle with "…" where its column is too
    // narrow: an id has no place to break a line.
    void showDeviceId();
    // The face id on at most two lines, broken after its hyphens, the rest
    // cut in the middle with "…" where the column is too narrow.
    void showFaceId();
    // The device name on one line, cut at its end with "…" where the column
    // is too narrow: its start tells the devices apart.
    void showName();
    void askPicture();

    IconButton* m_checkBtn = nullptr;
    IconButton* m_pictureBtn = nullptr;
    QLabel* m_faceIdLabel = nullptr;
    QLabel* m_deviceIdLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    IconButton* m_detailBtn = nullptr;
    IconButton* m_deleteBtn = nullptr;
    QPixmap m_picture;
    QString m_eventId;
    QString m_deviceId;
    QString m_deviceName;
    QString m_faceId;
    QDateTime m_start;
    bool m_selectable = false;
    // The button was clicked while the picture set was fetched again.
    bool m_showWhenFetched = false;
    EventPictureRequest m_pictureRequest {this};
};
