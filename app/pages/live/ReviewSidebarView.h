#pragma once

#include <QFrame>

class IconButton;
class QButtonGroup;
class QStackedWidget;
class QTimer;
class PtzOperationWidget;
class ReviewDeviceListWidget;
class ReviewFaceAlarmWidget;
class ReviewPlayCardWidget;

// The live page's side bar: the device list and the face-capture list behind
// two tabs, or in their place the PTZ panel. It slides in and out in 20 ms
// steps of 45 px. GUI thread only.
class ReviewSidebarView : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kWidth = 300;

    explicit ReviewSidebarView(QWidget* parent = nullptr);

    void showSidebar();
    void hideSidebar();
    ReviewDeviceListWidget* deviceList() const { return m_deviceList; }
    ReviewFaceAlarmWidget* faceList() const { return m_faceList; }
    int currentTab() const;

    // The PTZ panel in place of the lists, and back.
    void showPtz();
    void closePtz();
    bool isPtzMode() const;
    PtzOperationWidget* ptzWidget() const { return m_ptzWidget; }
    // The card whose camera the PTZ panel drives; null for none.
    void setCurPlayCardWidget(ReviewPlayCardWidget* card);

public slots:
    void onTitleBtnClicked(int id);
    void onTimeout();

private:
    IconButton* makeTab(const QString& icon, const QString& checkedIcon, const QString& text);

    QStackedWidget* m_outerStack = nullptr;
    QStackedWidget* m_innerStack = nullptr;
    ReviewDeviceListWidget* m_deviceList = nullptr;
    ReviewFaceAlarmWidget* m_faceList = nullptr;
    IconButton* m_deviceTab = nullptr;
    IconButton* m_faceTab = nullptr;
    QButtonGroup* m_tabGroup = nullptr;
    PtzOperationWidget* m_ptzWidget = nullptr;
    QTimer* m_slideTimer = nullptr;
    int m_slideStep = 0;
};
