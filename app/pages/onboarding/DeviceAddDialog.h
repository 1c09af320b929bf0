#pragma once

#include "BaseDialog.h"

class DeviceAddManuallyWidget;
class DeviceLANAddWidget;
class PushTabBar;
class QStackedWidget;

// The page that points to the mobile app.
class DeviceAddOtherWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceAddOtherWidget(QWidget* parent = nullptr);
};

// Puts new cameras on the account: the LAN search (which starts as the
// dialog is built), adding by code, and the mobile app, behind a tab bar.
// There is no OK or Cancel: the title bar's close button closes it. GUI
// thread only.
class DeviceAddDialog : public BaseDialog
{
    Q_OBJECT

public:
    enum Tab { LanTab = 0, CodeTab = 1, OtherTab = 2 };

    explicit DeviceAddDialog(QWidget* parent = nullptr);

    PushTabBar* tabBar() const { return m_tabBar; }
    int currentPage() const;
    DeviceLANAddWidget* lanPage() const { return m_lanPage; }
    DeviceAddManuallyWidget* codePage() const { return m_codePage; }

public slots:
    void onTabBarClicked(int id);

private:
    PushTabBar* m_tabBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    DeviceLANAddWidget* m_lanPage = nullptr;
    DeviceAddManuallyWidget* m_codePage = nullptr;
};
