#pragma once

#include "BaseDialog.h"
#include "ConfigManager.h"

#include <QStringList>

class BasicPushButton;
class SlidingButton;
class SpinLineEdit;
class TourWindowSelectionWidget;

// The video tour's settings: the on/off switch, the interval, the windows of
// the live grid's layout and the devices to cycle. OK applies everything to
// VideoTourManager at once: it always stops the running tour and stores the
// interval, and starts the tour again only when the switch is on and the
// choice is valid (else a toast, nothing applied, the dialog stays open).
// The switch and the interval show the tour's state; windows and devices
// start afresh at every opening. The opener calls setSplitMode before
// exec(). GUI thread only.
class VideoTourSiteDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit VideoTourSiteDialog(QWidget* parent = nullptr);

    void setSplitMode(SplitScreenMode mode);
    QStringList checkedDevices() const { return m_devices; }

public slots:
    // Runs the device selection dialog modally; an accepted choice replaces
    // the chosen devices.
    void onDeviceBtnClicked();

protected slots:
    void onOkBtnClicked() override;

private:
    void initView();

    SlidingButton* m_tourSwitch = nullptr;
    SpinLineEdit* m_intervalEdit = nullptr;
    TourWindowSelectionWidget* m_windowPicker = nullptr;
    QStringList m_devices;
    BasicPushButton* m_deviceBtn = nullptr;
};
