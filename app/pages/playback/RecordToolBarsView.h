#pragma once

#include "win_media_types.h"

#include <QWidget>

class IconButton;
class MenuButton;
class MenuWidget;
class QAction;
class QButtonGroup;
class RecordTypeLabel;

// The playback page's bottom bar: the legend of the time axis's two block
// colours with the event-type filter, the eight playback buttons and the
// count of queued downloads as a badge on the download button. It turns
// clicks into signals and shows the state the page hands it; it calls no
// player itself. Disabled from construction until the page selects a
// playable device; the download list stays reachable in every state.
// GUI thread only.
class RecordToolBarsView : public QWidget
{
    Q_OBJECT

public:
    // Button ids, as sendBtnClicked reports them.
    enum ButtonId : int {
        Play = 10,
        Voice = 11,
        FullScreen = 21,
        StepBack = 22,
        GoAhead = 23,
        Speed = 24,
        Download = 25,
        Strategy = 27,
    };
    // The download menu's action ids.
    enum DownloadAction : int {
        DownloadGeneral = 1,
        DownloadEvent = 2,
        DownloadDetails = 3,
    };

    explicit RecordToolBarsView(QWidget* parent = nullptr);

    // Every button but the download button, the event-type button and the
    // download menu's first two entries; the download list stays enabled.
    void setBtnEnable(bool on);
    // 1, 2, 4: pause offered; 3: keep playing offered; 0, 5, 6, 10: start
    // offered; every other state changes nothing.
    void setPlayState(win::PlayStatus state);
    void setVoiceState(bool on);
    // The speed button shows the nearest step of the speed menu.
    void setCurrentSpeed(double speed);
    // Gives the event-type button the device's menu, unless it has one, and
    // chooses "All Events" (sendPlayEventTypeChange(-1)).
    void setCurDeviceId(const QString& deviceId);
    // Start offered, sound off, the player's basic speed, disabled, and the
    // event-type menu deleted.
    void resetBtnState();

    IconButton* button(int id) const;
    MenuButton* eventTypeButton() const { return m_eventTypeBtn; }
    MenuWidget* speedMenu() const { return m_speedMenu; }
    MenuWidget* downloadMenu() const { return m_downloadMenu; }
    RecordTypeLabel* regularLegend() const { return m_regularLabel; }
    RecordTypeLabel* eventLegend() const { return m_eventLabel; }
    // The icon name the speed button shows now.
    QString speedIconName() const { return m_speedIcon; }

    // The speed menu's step of a speed: trunc(speed x 4 + 0.5).
    static int speedStep(double speed);

signals:
    void sendBtnClicked(int btnId);
    void sendSpeedChange(double speed);
    void sendPlayEventTypeChange(int eventId);
    void sendDownloadGeneralVideo();
    void sendDownloadEventVideo();
    void sendShowDownDetails();

public slots:
    void onSpeedMenuClicked(QAction* action);
    void onDownloadMenuClicked(QAction* action);
    void onDownloadStart(int id);
    void onRemoveTask(int id);
    void onDownloadFinished(int id, const QString& info);

private:
    void updateBadge();
    void enableButton(IconButton* button, bool enabled);

    QButtonGroup* m_group = nullptr;
    MenuButton* m_eventTypeBtn = nullptr;
    MenuWidget* m_speedMenu = nullptr;
    MenuWidget* m_downloadMenu = nullptr;
    RecordTypeLabel* m_regularLabel = nullptr;
    RecordTypeLabel* m_eventLabel = nullptr;
    QString m_speedIcon;
};
