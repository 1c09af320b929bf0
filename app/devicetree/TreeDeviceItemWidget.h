#pragma once

#include "BaseTreeItemWidget.h"

#include <QPixmap>
#include <QPoint>

class BasicLabel;
class IconButton;
class IconLabel;
class QDrag;
class QHBoxLayout;
class QVBoxLayout;

// A device row of the tree (or of a page's search list). The live and
// playback rows share a card view built here: the alive picture above a row
// of check box, online icon, name, marks; the alarm row builds its own.
// GUI thread only. The row holds no pointer into the device table: each
// initData() copies again, and an unknown device leaves the texts as they
// were.
class TreeDeviceItemWidget : public BaseTreeItemWidget
{
    Q_OBJECT

public:
    explicit TreeDeviceItemWidget(const QString& deviceId, QWidget* parent = nullptr);

    virtual QString getDeviceId() const { return m_deviceId; }
    // Stores the layout, then updateLayMode() and updateEditEnable().
    virtual void setLayMode(bool card);
    virtual void setOnlineState(EN_ZJ_DEVICE_STATUS state) { Q_UNUSED(state) }
    virtual void setPlayState(bool playing) { Q_UNUSED(playing) }
    virtual void setShareState(bool shared) { Q_UNUSED(shared) }
    // Stores the flag, then updateStyle().
    virtual void setSelected(bool selected);
    // The rest act on the card view of the live and playback rows and do
    // nothing in a row without one.
    // Shows or hides the box, unchecked.
    virtual void setCheckable(bool checkable);
    virtual void setChecked(bool checked);
    // False while the box is hidden.
    virtual bool isChecked() const;
    // A null picture shows the default one.
    virtual void updateAlivePixmap(const QPixmap& pixmap);
    // The drag picture: the whole row in list layout, the picture and the
    // row under it in card layout.
    virtual QPixmap getGrabImage();
    virtual void updateLayMode();
    virtual void updateEditEnable() {}

    bool isCardMode() const { return m_cardMode; }
    // The EN_ZJ_DEVICE_STATUS value last set.
    int onlineStatus() const { return m_status; }
    bool isSelected() const { return m_selected; }
    bool isCheckBoxShown() const;
    bool isSharedMarkShown() const;
    QString sharedMarkToolTip() const;
    bool isPlayingMarkShown() const;
    QString nameText() const;
    // The picture as shown in card layout (rounded at the top).
    QPixmap alivePixmap() const { return m_alivePixmap; }
    // Null for a card row that never showed its box.
    IconButton* checkBox() const { return m_checkBox; }

    // The default alive picture, rounded for the picture's size.
    static QPixmap defaultAlivePixmap();
    // The statuses that show the online icon: 1, 3 and 5.
    static bool isOnlineStatus(int status);

signals:
    void sendPlay(QString deviceId);
    void sendChecked(QString deviceId, bool checked);
    void sendSelectedItem(TreeDeviceItemWidget* item);
    void sendRecordVideo(QString deviceId);

protected:
    // The card view of the live and playback rows.
    void initCardView();
    void setOnlineIcon(EN_ZJ_DEVICE_STATUS state);
    // The icon, and the default picture at once when the device is not
    // online.
    void showOnlineLook(EN_ZJ_DEVICE_STATUS state);
    void showNameColor(bool highlighted);
    void setSharedMark(bool shared, const QString& ownerName);
    // The marks, like the picture, the box and the rename parts, are made
    // when first shown: a thousand rows would otherwise build thousands of
    // widgets that few of them ever show. The row reads: box, online icon,
    // rename edit, name, rename button, shared mark, stretch, tour mark,
    // playing mark.
    int stretchIndex() const;
    // Null when the mark was never shown and is not now.
    IconLabel* showMark(IconLabel*& mark, bool shown, const QString& iconName, int side, int index);
    void showPlayingMark(bool shown);
    void showTourMark(bool shown);
    // The box of a card row is made when it is first shown: most rows never
    // show it.
    IconButton* ensureCheckBox();
    // Card layout: a grey card behind the row; list layout: the highlight
    // (or the hover shade) over the row.
    void paintCard(bool highlighted);

    void rememberPress(const QPoint& pos);
    bool isDragDistance(const QPoint& pos) const;
    // Left release ends a press.
    void mouseReleaseEvent(QMouseEvent* event) override;
    // In card layout, and unless the status is 0, asks for the alive picture.
    void showEvent(QShowEvent* event) override;

    // Drags the device id with the row's picture.
    void startDeviceDrag();
    // A card row's box was clicked: reports it.
    virtual void onCardCheckBoxClicked(bool checked);
    // Runs the drag; tests replace it to see the drag without a drag loop.
    virtual void execDrag(QDrag* drag);

    const QString m_deviceId;
    bool m_cardMode = false;
    bool m_selected = false;
    // The EN_ZJ_DEVICE_STATUS value last set.
    int m_status = 0;
    bool m_pressed = false;
    QPoint m_pressPos;

    QVBoxLayout* m_mainLayout = nullptr;
    IconLabel* m_pictureLabel = nullptr;
    QWidget* m_rowWidget = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
    IconButton* m_checkBox = nullptr;
    IconLabel* m_onlineIcon = nullptr;
    BasicLabel* m_nameLabel = nullptr;
    IconLabel* m_sharedMark = nullptr;
    IconLabel* m_tourMark = nullptr;
    IconLabel* m_playingMark = nullptr;
    QPixmap m_alivePixmap;
};
