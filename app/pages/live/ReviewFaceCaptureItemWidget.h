#pragma once

#include "AlarmEventDetailDialog.h"
#include "AlarmEventInfo.h"
#include "BaseListViewItemWidget.h"
#include "EventPictureRequest.h"

#include <QPointer>

class IconButton;
class IconLabel;
class QLabel;

// One recognised face of the face-capture list: picture, name, time, device
// and face id, on a rounded card that darkens while hovered. An entry that
// goes while its picture is on the way withdraws its ask. GUI thread only.
class ReviewFaceCaptureItemWidget : public BaseListViewItemWidget
{
    Q_OBJECT

public:
    explicit ReviewFaceCaptureItemWidget(const AlarmEventInfo& info, QWidget* parent = nullptr);

    const AlarmEventInfo& alarmEventInfo() const { return m_info; }
    // Asks PictureDownloadManager for the face pictures.
    void downPicture();
    // Shows the first fetched face picture with its left corners rounded;
    // without one the label stays empty.
    void updateImage();
    // Shows `picture` in the same way; a null one is ignored.
    void updateImage(const QPixmap& picture);
    bool hasPicture() const;
    QString nameText() const;
    QString timeText() const;
    QString deviceText() const;
    QString faceIdText() const;
    IconButton* detailButton() const { return m_detailBtn; }
    // The detail dialog while it runs (tests).
    AlarmEventDetailDialog* detailDialog() const { return m_detailDialog; }

public slots:
    // Runs the event detail dialog modally. The dialog hangs on the window,
    // not on this entry, so that it never outlives a pointer to it.
    void onDetailBtnClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateStyle() override;

private:
    void initData();

    AlarmEventInfo m_info;
    IconLabel* m_pictureLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_deviceLabel = nullptr;
    QLabel* m_faceIdLabel = nullptr;
    IconButton* m_detailBtn = nullptr;
    QPointer<AlarmEventDetailDialog> m_detailDialog;
    EventPictureRequest m_pictureRequest {this};
};
