#ifndef WARDEYE_MAINWINDOW_H
#define WARDEYE_MAINWINDOW_H

#include "BaseWindow.h"
#include "MetaTypes.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>

class BaseContentWindow;
class IconButton;
class MainFullWidget;
class MenuWidget;
class NotificationMessagePopup;
class QAction;
class QButtonGroup;
class QSpacerItem;
class QStackedWidget;
class TitleButton;
class VoiceCallPopup;

// The window of a logged-in user: a BaseWindow whose title bar carries one
// button per page and the user button, and whose body is the page stack.
//
// Page protocol: the pages are those registered with registerPage() when the
// window is built, by id (0 live view, 1 playback, 2 messages, 3
// transcoding, 4 system); an id without a page has no title button. The
// first page is built with the window; the others one at a time from the
// event loop once the window has painted, or at once when asked for
// (page(), a switch) before that. A page
// switch calls onLeave() on the page left, shows the new page, then calls its
// onEnter(); choosing the page already shown calls neither.
//
// Device event notices: each one beeps (sendBeep) when sounds are on. From
// onPopupTimeout() on (15 s after the build) it also goes to the notice
// pop-up (sendEventPopup) when pop-ups are on, or else counts on the message
// button's badge while another page is shown; calls from the device also go
// to the voice-call pop-up (sendVoiceCall). The window owns both pop-ups and
// keeps them at its upper and lower right.
//
// Full-window display: a widget sent with GlobalMessage::sendFullWidget
// leaves a placeholder at its place in its parent's layout and fills the
// window alone, title bar and pages hidden, the window full screen, until
// the host gives it back (Escape); then it takes the placeholder's place
// again and the window its earlier state. A hosted widget that is deleted
// gives the pages back by itself.
//
// GUI thread only. Created and deleted by MainObject.
class MainWindow : public BaseWindow
{
    Q_OBJECT
public:
    enum PageId : int {
        LivePage = 0,
        PlaybackPage = 1,
        MessagePage = 2,
        TranscodePage = 3,
        SystemPage = 4,
        PageCount = 5,
    };
    // Builds a page in `parent`, the window's stack, which takes it in.
    using PageFactory = std::function<BaseContentWindow*(QWidget* parent)>;

    // Registers (or, with an empty factory, removes) the page of an id for
    // the main windows built from now on. Ids outside 0 to 4 are ignored.
    static void registerPage(int id, PageFactory factory);

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // True once the deferred build (10 ms after construction) has run.
    bool isBuilt() const { return m_built; }
    bool isPopupAllowed() const { return m_popupAllowed; }
    // The page shown, -1 without pages.
    int currentPage() const { return m_currentId; }
    // The page of an id, built now if it was not yet; null without a page.
    BaseContentWindow* page(int id);
    TitleButton* pageButton(int id) const { return m_pageButtons.value(id); }
    IconButton* userButton() const { return m_userBtn; }
    NotificationMessagePopup* noticePopup() const { return m_noticePopup; }
    VoiceCallPopup* voiceCallPopup() const { return m_voicePopup; }
    MainFullWidget* fullHost() const { return m_fullHost; }

    // The user button shows the name with the avatar beside it; the button
    // grows with the name up to a limit, and an empty name changes nothing.
    void setUserName(const QString& name);

    // Stops the account's jobs, closes the window (storing its geometry)
    // and asks the library to log out. A refused logout is reported with
    // sendLogoutRefused().
    void logout();

signals:
    void sendBeep();
    void sendEventPopup(const QString& deviceId, const win::DeviceEventInfo& eInfo);
    void sendVoiceCall(const QString& deviceId);
    void sendLogoutRefused();
    // The user closed the window to quit (not to log out).
    void sendQuit();

public slots:
    void onCloseBtnClicked(bool checked = false) override;
    void onUserMenuClicked(QAction* action);
    void onTitleBtnClicked(int id);
    void onThirdLogout();
    void onUserInfoChange();
    void onNetStateChange(bool online);
    void onPopupTimeout();
    void onDeviceEventNotice(const QString& deviceId, const win::DeviceEventInfo& eInfo);
    void onShowAlarmEventByNotice();
    void onDeviceRemoveResult(int code, QString deviceId);
    void onShearDeviceResult(int code, const QString& device, const QString& userId);
    void onDownloadFinished(int dId, const QString& downInfo);
    void onVideoTransCodingFinished(int tId, const QString& info);
    void onFullWidget(QWidget* widget);
    void onFullQuit(QWidget* widget);
    // Another page asks to play a device's recordings of today: the
    // playback page is shown and plays it. An empty id does nothing, and so
    // does a window without a playback page.
    void onRecordVideo(const QString& deviceId);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void fitTitleBar();
    void initView();
    void initConnect();
    void initData();
    void initUserInfo();
    // Builds and stacks the page of an id unless it exists; null when the id
    // has no page (its button goes then).
    BaseContentWindow* buildPage(int id);
    void buildNextPendingPage();
    void updateNoticePos();
    void updateVoicePos();
    // The exit question, with the jobs counted; true when the user confirms
    // and nothing holds the quit back.
    bool confirmQuit();

    static QMap<int, PageFactory>& pageFactories();

    QStackedWidget* m_stack = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    QMap<int, BaseContentWindow*> m_pages;
    // Factories of the pages not built yet.
    QMap<int, PageFactory> m_pendingPages;
    QMap<int, TitleButton*> m_pageButtons;
    IconButton* m_userBtn = nullptr;
    QSpacerItem* m_userGap = nullptr; // owned by the title bar's button layout
    MenuWidget* m_userMenu = nullptr;
    MainFullWidget* m_fullHost = nullptr;
    // Holds the hosted widget's place in its parent's layout; it goes with
    // that parent if the page is deleted meanwhile.
    QPointer<QWidget> m_placeholder;
    QMetaObject::Connection m_fullGone;
    NotificationMessagePopup* m_noticePopup = nullptr;
    VoiceCallPopup* m_voicePopup = nullptr;
    // The state that the full-window display gives back.
    Qt::WindowState m_stateBeforeFull = Qt::WindowNoState;
    int m_currentId = -1;
    bool m_built = false;
    bool m_restScheduled = false;
    bool m_popupAllowed = false;
    bool m_loggingOut = false;
    bool m_loggedOut = false;
};

#endif // WARDEYE_MAINWINDOW_H
