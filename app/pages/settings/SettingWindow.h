#pragma once

#include "BaseContentWindow.h"

class AboutView;
class ConfigView;
class IconButton;
class QButtonGroup;
class QStackedWidget;

// The system page (page 4 of the main window): a navigation column on the
// left and, beside it, a stack of the configuration form (id 0) and the
// about view (id 1). The form is shown first; entering the page refreshes
// the form from the settings (the about view has nothing to refresh). GUI
// thread only.
class SettingWindow : public BaseContentWindow
{
    Q_OBJECT

public:
    enum ViewId : int {
        ConfigViewId = 0,
        AboutViewId = 1,
    };

    explicit SettingWindow(QWidget* parent = nullptr);

    void onEnter() override;

    ConfigView* configView() const { return m_configView; }
    AboutView* aboutView() const { return m_aboutView; }
    QStackedWidget* stack() const { return m_stack; }
    QButtonGroup* navGroup() const { return m_navGroup; }
    IconButton* navButton(int id) const;

public slots:
    // Shows the view with that id; ids outside the stack are ignored.
    void onBtnGroupClicked(int id);

private:
    void initView();
    void initConnect();
    void initData();

    QButtonGroup* m_navGroup = nullptr;
    QStackedWidget* m_stack = nullptr;
    ConfigView* m_configView = nullptr;
    AboutView* m_aboutView = nullptr;
};
