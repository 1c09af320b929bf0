#pragma once

#include "DeviceMainInfo.h"
#include "TreeDeviceItemWidget.h"

class BasicLabel;
class LineEditFrame;
class MenuWidget;
class QAction;

// A device row of the live list: online, shared, playing and tour marks,
// the alive picture in card layout, inline rename, the device menu, and
// the press, double-click and drag that select, play or place the device.
// GUI thread only.
class TreeReviewDeviceItemWidget : public TreeDeviceItemWidget
{
    Q_OBJECT

public:
    explicit TreeReviewDeviceItemWidget(const QString& deviceId, QWidget* parent = nullptr);

    void initData() override;
    void onDoubleClicked() override;
    void updateStyle() override;
    void setOnlineState(EN_ZJ_DEVICE_STATUS state) override;
    void setPlayState(bool playing) override;
    void setShareState(bool shared) override;
    void updateEditEnable() override;

    bool isTourMarkShown() const;
    bool isRenameButtonShown() const;
    bool isRenaming() const;
    LineEditFrame* renameEdit() const { return m_nameEdit; }
    // "Renaming…" beside the name while the cloud has not answered a rename.
    bool isRenamePendingShown() const;

    // The device menu as it opens for this row: rename only for an own
    // device that is online, share only for an own device and only while a
    // dialog factory is installed. The caller owns it.
    MenuWidget* createDeviceMenu();
    // The longest name sent to the library is its last 30 characters, cut
    // so that no surrogate pair is split.
    static QString cutDeviceName(const QString& name);

public slots:
    void onDeviceTourState(const QString& deviceId, bool state);
    // 50 rename, 52 playback, 53 share, a group id (1000 and above): move.
    void onDeviceMenuClicked(QAction* action);
    void onEditBtnClicked();
    void onEditFinish();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Escape in the rename edit ends the edit and keeps the name.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Opens the menu at a global position and returns the chosen entry;
    // tests replace it to pick one.
    virtual QAction* execMenu(MenuWidget* menu, const QPoint& globalPos);

    // Then, when the device's live player is recording, asks whether to go
    // on; a no unchecks the box again.
    void onCardCheckBoxClicked(bool checked) override;

private:
    void initConnect();
    void showTourOrPlaying();
    void openDeviceMenu(const QPoint& globalPos);
    void closeRenameEdit();
    void onRenameFailed(const QString& deviceId);
    void onRenamePending(const QString& deviceId, bool pending);

    DeviceMainInfo m_info;
    bool m_playing = false;
    bool m_shared = false;
    // The rename button and edit are made when first shown: a thousand rows
    // would otherwise build a thousand of each that are hardly ever used.
    IconButton* m_renameButton = nullptr;
    LineEditFrame* m_nameEdit = nullptr;
    // "Renaming…", made when first shown.
    BasicLabel* m_pendingLabel = nullptr;
    // This row asked for a new name and has not heard of a refusal since.
    bool m_renameAsked = false;
};
