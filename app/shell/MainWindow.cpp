#include "MainWindow.h"

#include "AccountJobs.h"
#include "AccountInfoDialog.h"
#include "Application.h"
#include "BaseContentWindow.h"
#include "Clock.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "GlobalMessage.h"
#include "GroupManager.h"
#include "IconButton.h"
#include "MainFullWidget.h"
#include "MediaVideoDownloadManager.h"
#include "MenuWidget.h"
#include "MsgTipDialog.h"
#include "MsgTipToast.h"
#include "NetworkManager.h"
#include "NotificationMessagePopup.h"
#include "RecordPlayVideoManager.h"
#include "RecordWindow.h"
#include "ScreenFit.h"
#include "SdkManager.h"
#include "TitleButton.h"
#include "TransCodeManager.h"
#include "UserManager.h"
#include "VoiceCallPopup.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLayout>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct PageButtonInfo
{
    const char* textKey;
    const char* icon;
    const char* checkedIcon;
};

// By page id.
const PageButtonInfo kPageButtons[MainWindow::PageCount] = {
    {QT_TRANSLATE_NOOP("MainWindow", "nav_menu_item_video_preview_simplify"), "title_review", "title_review_checked"},
    {QT_TRANSLATE_NOOP("MainWindow", "menu_item_video_playback_simplify"), "title_record", "title_record_checked"},
    {QT_TRANSLATE_NOOP("MainWindow", "nav_menu_item_warning_message_simplify"), "title_alarm", "title_alarm_checked"},
    {QT_TRANSLATE_NOOP("MainWindow", "nav_menu_item_sd_card_transcoding_simplify"), "title_tf", "title_tf_checked"},
    {QT_TRANSLATE_NOOP("MainWindow", "nav_menu_item_system_configuration_simplify"), "title_setting",
     "title_setting_checked"},
};

bool isCallEvent(int eventType)
{
    return eventType == 100100 || eventType == 103401 || eventType == 103700;
}

const int kPopupWidth = 418;
const int kUserMinWidth = 140;
const int kUserMaxWidth = 240;
// The gap between the page buttons and the user button, the title's least
// width as the window base sets it, and the least each gives way to.
const int kUserGap = 40;
const int kUserLeastGap = 12;
const int kTitleWidth = 100;
const int kTitleLeastWidth = 60;
const int kUserIconSize = 50;
// The user button's width with the whole name, as the name set it.
constexpr char kUserFullWidth[] = "fullWidth";

} // namespace

QMap<int, MainWindow::PageFactory>& MainWindow::pageFactories()
{
    static QMap<int, PageFactory> factories;
    return factories;
}

void MainWindow::registerPage(int id, PageFactory factory)
{
    if (id < 0 || id >= PageCount)
        return;
    if (factory)
        pageFactories().insert(id, std::move(factory));
    else
        pageFactories().remove(id);
}

MainWindow::MainWindow(QWidget* parent) : BaseWindow(parent)
{
    QString title = tr("app_name_platform");
    if (ConfigManager::getInstance()->isTestServer())
        title += QStringLiteral("(测试环境)");
    setTitle(title);
    // Both bounded by the screen: on a laptop, or at a scale of 2, the
    // screen is smaller than either.
    ScreenFit::setSizes(this, QSize(1400, 800), QSize(1500, 900));
    setWindowTitle(tr("app_name_wardeye_pro"));
    // The managers start empty for the new login.
    GroupManager::clear();
    DeviceManager::clear();
    connect(SdkManager::getInstance(), &SdkManager::sendLogout, this, [this] { m_loggedOut = true; });
    connect(this, &MainWindow::sendBeep, this, [] { QApplication::beep(); });
    QTimer::singleShot(10, this, &MainWindow::build);
}

MainWindow::~MainWindow() = default;

void MainWindow::build()
{
    m_popupAllowed = false;
    initView();
    initConnect();
    initData();
    // Only checks the first page's button: its page is on display already,
    // so it is not entered again.
    if (TitleButton* first = m_pageButtons.value(m_currentId))
        first->click();
    m_built = true;
}

void MainWindow::initView()
{
    auto* central = new QWidget(this);
    m_stack = new QStackedWidget(central);
    m_stack->setObjectName(QStringLiteral("PageStack"));
    m_fullHost = new MainFullWidget(central);
    m_fullHost->setObjectName(QStringLiteral("FullHost"));
    m_fullHost->hide();
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(m_stack);
    centralLayout->addWidget(m_fullHost);
    setCentralWidget(central);

    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    auto* buttonLayout = new QHBoxLayout();
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(0);
    // One button per registered page. The first page is built now; the
    // others once the window has painted, or on first use before that.
    m_pendingPages = pageFactories();
    for (auto it = m_pendingPages.constBegin(); it != m_pendingPages.constEnd(); ++it) {
        const PageButtonInfo& info = kPageButtons[it.key()];
        auto* button = new TitleButton(tr(info.textKey), this);
        button->setIconName(QLatin1String(info.icon), QLatin1String(info.checkedIcon));
        button->setCheckable(true);
        m_buttonGroup->addButton(button, it.key());
        buttonLayout->addWidget(button);
        m_pageButtons.insert(it.key(), button);
    }
    for (const int id : m_pageButtons.keys()) {
        if (buildPage(id)) {
            m_currentId = id;
            m_stack->setCurrentWidget(m_pages.value(id));
            break;
        }
    }

    m_userBtn = new IconButton(this);
    m_userBtn->setObjectName(QStringLiteral("UserBtn"));
    m_userBtn->setIconName(QStringLiteral("user_avatar"));
    m_userBtn->setFixedWidth(kUserMinWidth);
    m_userBtn->setIconSize(kUserIconSize, kUserIconSize);
    m_userBtn->setText(QString());
    m_userBtn->setMargin(2);
    m_userBtn->setTextColor(QColor("#666666"));
    m_userBtn->setAdaptiveSize(false);
    m_userBtn->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_userBtn->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;}\t"
                       "QPushButton:menu-indicator{image:none;}\tQLabel{background:transparent;}"));
    m_userMenu = MenuWidget::getUserMenu(m_userBtn);
    m_userBtn->setMenu(m_userMenu);
    m_userGap = new QSpacerItem(kUserGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    buttonLayout->addSpacerItem(m_userGap);
    buttonLayout->addWidget(m_userBtn);
    setCentralBtnLayout(buttonLayout);
    fitTitleBar();

    m_noticePopup = new NotificationMessagePopup(this);
    m_voicePopup = new VoiceCallPopup(this);
    for (QWidget* popup : {static_cast<QWidget*>(m_noticePopup), static_cast<QWidget*>(m_voicePopup)}) {
        popup->setFixedWidth(kPopupWidth);
        popup->hide();
        popup->raise();
    }
}

BaseContentWindow* MainWindow::page(int id)
{
    return buildPage(id);
}

BaseContentWindow* MainWindow::buildPage(int id)
{
    if (BaseContentWindow* built = m_pages.value(id))
        return built;
    const PageFactory factory = m_pendingPages.take(id);
    // Made in the stack: a page made elsewhere and moved in would have its
    // whole tree styled again.
    BaseContentWindow* content = factory ? factory(m_stack) : nullptr;
    if (!content) {
        // A factory that gives no page leaves no button.
        if (TitleButton* button = m_pageButtons.take(id)) {
            m_buttonGroup->removeButton(button);
            // It may be the button being clicked.
            button->hide();
            button->deleteLater();
        }
        return nullptr;
    }
    m_stack->addWidget(content);
    m_pages.insert(id, content);
    return content;
}

void MainWindow::buildNextPendingPage()
{
    if (m_pendingPages.isEmpty())
        return;
    buildPage(m_pendingPages.firstKey());
    // One page per turn of the event loop: input and painting go between.
    if (!m_pendingPages.isEmpty())
        QTimer::singleShot(0, this, &MainWindow::buildNextPendingPage);
}

bool MainWindow::event(QEvent* event)
{
    const bool result = BaseWindow::event(event);
    if (event->type() == QEvent::Paint && m_built && !m_restScheduled) {
        m_restScheduled = true;
        QTimer::singleShot(0, this, &MainWindow::buildNextPendingPage);
    }
    return result;
}

void MainWindow::initConnect()
{
    SdkManager* sdk = SdkManager::getInstance();
    connect(m_userMenu, &QMenu::triggered, this, &MainWindow::onUserMenuClicked);
    connect(UserManager::getInstance(), &UserManager::sendUserInfoChange, this, &MainWindow::onUserInfoChange);
    connect(NetworkManager::getInstance(), &NetworkManager::sendNetOnlineStateChange, this,
            &MainWindow::onNetStateChange);
    // The connection to the cloud: the pages recover by themselves, the user
    // is told when it drops.
    connect(sdk, &SdkManager::sendCloudConnectionChange, this, &MainWindow::onNetStateChange);
    connect(sdk, &SdkManager::sendThirdLogout, this, &MainWindow::onThirdLogout);
    connect(sdk, &SdkManager::sendDeviceEventNotice, this, &MainWindow::onDeviceEventNotice);
    connect(sdk, &SdkManager::sendDeviceRemoveResult, this, &MainWindow::onDeviceRemoveResult);
    connect(sdk, &SdkManager::sendShearDeviceResult, this, &MainWindow::onShearDeviceResult, Qt::QueuedConnection);
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &MainWindow::onTitleBtnClicked);
    connect(m_fullHost, &MainFullWidget::sendQuit, this, &MainWindow::onFullQuit);
    connect(GlobalMessage::getInstance(), &GlobalMessage::sendFullWidget, this, &MainWindow::onFullWidget);
    connect(GlobalMessage::getInstance(), &GlobalMessage::sendRecordVideo, this, &MainWindow::onRecordVideo);
    connect(MediaVideoDownloadManager::getInstance(), &MediaVideoDownloadManager::sendDownloadFinished, this,
            &MainWindow::onDownloadFinished);
    connect(MediaVideoDownloadManager::getInstance(), &MediaVideoDownloadManager::sendDownloadFailed, this,
            [this](int, const QString& downInfo, const QString& reason) {
                MsgTipToast::showMisTips(tr("toast_video_download_failed").arg(downInfo, reason), this);
            });
    connect(MediaVideoDownloadManager::getInstance(), &MediaVideoDownloadManager::sendDownloadStopped, this,
            [this](int, const QString& downInfo, const QString& reason) {
                MsgTipToast::showMisTips(tr("toast_video_download_stopped").arg(downInfo, reason), this);
            });
    connect(TransCodeManager::getInstance(), &TransCodeManager::sendTaskFinished, this,
            &MainWindow::onVideoTransCodingFinished);

    connect(m_noticePopup, &NotificationMessagePopup::sendShowAlarmEvent, this, &MainWindow::onShowAlarmEventByNotice);
    connect(this, &MainWindow::sendEventPopup, m_noticePopup,
            qOverload<const QString&, const win::DeviceEventInfo&>(&NotificationMessagePopup::addEventNotice));
    connect(this, &MainWindow::sendVoiceCall, this, [this](const QString& deviceId) {
        m_voicePopup->addVoiceCall(deviceId);
        updateVoicePos();
    });
}

void MainWindow::initData()
{
    initUserInfo();
    QTimer::singleShot(2000, Qt::CoarseTimer, this, &MainWindow::initUserInfo);
    QTimer::singleShot(3000, Qt::CoarseTimer, this,
                       [] { RecordPlayVideoManager::getInstance()->setVideoAutoUpdateState(true); });
    QTimer::singleShot(15000, Qt::CoarseTimer, this, &MainWindow::onPopupTimeout);
    updateNoticePos();
}

void MainWindow::initUserInfo()
{
    setUserName(UserManager::getInstance()->getUserDisplayName());
}

void MainWindow::setUserName(const QString& name)
{
    if (name.isEmpty() || !m_userBtn)
        return;
    // As wide as the name needs beside the avatar, from the usual 140 px up
    // to a limit; only a name past the limit is cut.
    const int need = kUserIconSize + 10 + QFontMetrics(m_userBtn->font()).horizontalAdvance(name) + 2 * 6;
    const int width = qBound(kUserMinWidth, need, kUserMaxWidth);
    m_userBtn->setProperty(kUserFullWidth, width);
    m_userBtn->setFixedWidth(width);
    m_userBtn->setText(name);
    m_userBtn->setIconName(QStringLiteral("user_default_avatar"));
    // Once the bar's layout has taken the button's new width.
    QTimer::singleShot(0, this, &MainWindow::fitTitleBar);
}

void MainWindow::fitTitleBar()
{
    if (!m_userGap)
        return;
    // What the bar needs with the usual gap, title, page buttons and user
    // button, against what it has: on a narrow window (a laptop at a scale
    // of 2) the gap before the user button gives way first, then the
    // title's least width, before the page buttons would be pressed over
    // each other. Narrower still (960 px, a small screen at a scale of 2),
    // the page buttons show their icons alone, and then the user's name
    // gives way down to the avatar, cut with an ellipsis.
    // Measured from the widths the buttons have now, which a new name or a
    // compact button may have changed since the layouts last ran.
    m_btnArea->layout()->invalidate();
    m_btnArea->updateGeometry();
    m_titleWidget->layout()->invalidate();
    int pagesShown = 0;
    int pagesFull = 0;
    for (TitleButton* button : qAsConst(m_pageButtons)) {
        pagesShown += button->minimumWidth();
        pagesFull += button->fullWidth();
    }
    const int userFull = m_userBtn->property(kUserFullWidth).isValid() ? m_userBtn->property(kUserFullWidth).toInt()
                                                                       : kUserMinWidth;
    const int need = m_titleWidget->layout()->minimumSize().width() - m_userGap->sizeHint().width() + kUserGap
                     - m_titleLabel->minimumWidth() + kTitleWidth - pagesShown + pagesFull - m_userBtn->minimumWidth()
                     + userFull;
    const int shortfall = qMax(0, need - m_titleWidget->width());
    const int gap = qMax(kUserLeastGap, kUserGap - shortfall);
    const int title = qMax(kTitleLeastWidth, kTitleWidth - (shortfall - (kUserGap - gap)));
    int left = shortfall - (kUserGap - gap) - (kTitleWidth - title);
    const bool compact = left > 0;
    if (compact)
        left -= pagesFull - TitleButton::compactWidth() * m_pageButtons.size();
    const int user = qMax(kUserIconSize + 2 * 6, userFull - qMax(0, left));
    for (TitleButton* button : qAsConst(m_pageButtons))
        button->setCompact(compact);
    if (user != m_userBtn->minimumWidth())
        m_userBtn->setFixedWidth(user);
    if (title != m_titleLabel->minimumWidth())
        m_titleLabel->setMinimumWidth(title);
    if (gap != m_userGap->sizeHint().width())
        m_userGap->changeSize(gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_btnArea->layout()->invalidate();
    m_btnArea->updateGeometry();
    m_titleWidget->layout()->activate();
}

void MainWindow::onUserInfoChange()
{
    initUserInfo();
}

void MainWindow::onTitleBtnClicked(int id)
{
    if (!page(id))
        return;
    if (TitleButton* button = m_pageButtons.value(id))
        button->setChecked(true);
    if (id == MessagePage)
        m_pageButtons.value(id)->clearNotice();
    if (id == m_currentId)
        return;
    if (BaseContentWindow* left = m_pages.value(m_currentId))
        left->onLeave();
    m_currentId = id;
    m_stack->setCurrentWidget(m_pages.value(id));
    m_pages.value(id)->onEnter();
}

void MainWindow::onPopupTimeout()
{
    m_popupAllowed = true;
}

void MainWindow::onDeviceEventNotice(const QString& deviceId, const win::DeviceEventInfo& eInfo)
{
    qInfo().noquote() << QStringLiteral("事件通知") << deviceId << eInfo.eventType;
    ConfigManager* config = ConfigManager::getInstance();
    if (config->getTipsSoundState())
        emit sendBeep();
    if (!m_popupAllowed) {
        qInfo().noquote() << QStringLiteral("应用启动不允许触发弹窗事件");
        return;
    }
    if (config->getHoverTipsState()) {
        emit sendEventPopup(deviceId, eInfo);
    } else if (TitleButton* message = m_pageButtons.value(MessagePage)) {
        if (!message->isChecked())
            message->addNoticeNum();
    }
    if (isCallEvent(eInfo.eventType))
        emit sendVoiceCall(deviceId);
}

void MainWindow::onShowAlarmEventByNotice()
{
    // Without a message page there is nothing to show the events in.
    TitleButton* message = m_pageButtons.value(MessagePage);
    if (!message)
        return;
    if (!message->isChecked())
        message->click();
    else if (BaseContentWindow* shown = m_pages.value(m_currentId))
        shown->onEnter();
}

void MainWindow::onDeviceRemoveResult(int code, QString deviceId)
{
    if (code == 0) {
        MsgTipToast::showMisTips(tr("toast_device_deleted_successfully").arg(deviceId), this);
        return;
    }
    qWarning().noquote() << QStringLiteral("删除设备失败-") + deviceId << code;
    MsgTipToast::showMisTips(tr("toast_device_deletion_failed").arg(deviceId), this);
}

void MainWindow::onShearDeviceResult(int code, const QString& device, const QString& userId)
{
    const QString text = code == 0 ? tr("toast_shared_succ") : tr("toast_shared_failed");
    MsgTipToast::showMisTips(text.arg(device, userId), this);
}

void MainWindow::onDownloadFinished(int, const QString& downInfo)
{
    MsgTipToast::showMisTips(tr("toast_video_download_complete").arg(downInfo), this);
}

void MainWindow::onVideoTransCodingFinished(int, const QString& info)
{
    MsgTipToast::showMisTips(tr("toast_video_transcoding_complete").arg(info), this);
}

void MainWindow::onFullWidget(QWidget* widget)
{
    // A widget without a parent has no place to come back to.
    if (!widget || !widget->parentWidget() || !m_fullHost || widget == m_fullHost->getWidget())
        return;
    // One at a time: the widget shown now goes home first.
    if (!m_fullHost->isHidden())
        m_fullHost->onQuit();

    QWidget* home = widget->parentWidget();
    if (!m_placeholder)
        m_placeholder = new QWidget(this);
    QLayoutItem* left = home->layout()
                            ? home->layout()->replaceWidget(widget, m_placeholder, Qt::FindChildrenRecursively)
                            : nullptr;
    if (left) {
        delete left;
    } else {
        // Placed by hand: the placeholder keeps the parent and geometry.
        m_placeholder->setParent(home);
        m_placeholder->setGeometry(widget->geometry());
    }
    m_placeholder->show();

    m_fullGone = connect(
        widget, &QObject::destroyed, this,
        [this] {
            if (m_fullHost && !m_fullHost->isHidden() && !m_fullHost->getWidget())
                m_fullHost->onQuit();
        },
        Qt::QueuedConnection);
    m_fullHost->setWidget(widget);
    m_stack->hide();
    setTitleVisible(false);
    m_fullHost->show();
    // The widget takes the whole screen, not only the window.
    if (!isWindowFullScreen()) {
        m_stateBeforeFull = isWindowMaximized() ? Qt::WindowMaximized : Qt::WindowNoState;
        showWindowState(Qt::WindowFullScreen);
    }
}

void MainWindow::onFullQuit(QWidget* widget)
{
    disconnect(m_fullGone);
    if (widget) {
        QWidget* home = m_placeholder ? m_placeholder->parentWidget() : nullptr;
        QLayoutItem* left = home && home->layout()
                                ? home->layout()->replaceWidget(m_placeholder, widget, Qt::FindChildrenRecursively)
                                : nullptr;
        if (left) {
            delete left;
            widget->show();
        } else if (home) {
            widget->setParent(home);
            widget->setGeometry(m_placeholder->geometry());
            widget->show();
        } else {
            // The page that held it is gone: so is its place.
            widget->hide();
            widget->deleteLater();
        }
    }
    // Also when the widget went while hosted: no empty slot stays behind.
    delete m_placeholder;
    m_fullHost->hide();
    m_stack->show();
    setTitleVisible(true);
    if (isWindowFullScreen())
        showWindowState(m_stateBeforeFull);
}

void MainWindow::onRecordVideo(const QString& deviceId)
{
    auto* playback = qobject_cast<RecordWindow*>(page(PlaybackPage));
    TitleButton* button = m_pageButtons.value(PlaybackPage);
    if (deviceId.isEmpty() || !playback || !button)
        return;
    button->click();
    playback->recordVideo(deviceId, Clock::today());
}

void MainWindow::onNetStateChange(bool online)
{
    // A toast, not a modal question: nothing waits on the user while the
    // cards show the loss and play again by themselves.
    if (!online)
        MsgTipToast::showMisTips(tr("toast_network_abnormal"), this);
}

void MainWindow::onThirdLogout()
{
    // The session has ended: its calls, jobs and recordings end now, and
    // the notice says what was stopped, since the user chose none of it.
    if (m_voicePopup)
        m_voicePopup->endAllCalls();
    MsgTipDialog dialog(AccountJobs::stopAllAndTell(tr("toast_account_has_logged")), this);
    dialog.exec();
    logout();
}

void MainWindow::onUserMenuClicked(QAction* action)
{
    switch (action ? action->data().toInt() : 0) {
    case 1: {
        AccountInfoDialog dialog(this);
        dialog.exec();
        break;
    }
    case 2:
        if (AccountJobs::confirm(tr("modal_text_after_logging_out"), this))
            logout();
        break;
    default:
        break;
    }
}

bool MainWindow::confirmQuit()
{
    if (!AccountJobs::confirm(tr("modal_text_sure_exit"), this))
        return false;
    int result = 0;
    emit GlobalMessage::getInstance()->sendSystemQuit(result);
    return result == 0;
}

void MainWindow::onCloseBtnClicked(bool checked)
{
    if (confirmQuit())
        BaseWindow::onCloseBtnClicked(checked);
}

void MainWindow::logout()
{
    // Before the library ends the session: it may free the streams the
    // jobs still read.
    AccountJobs::stopAll();
    m_loggingOut = true;
    m_loggedOut = false;
    close();
    // An accepted logout emits sendLogout inside this call: MainObject has
    // replaced this window by the login window when it returns.
    SdkManager::getInstance()->logout();
    if (!m_loggedOut) {
        m_loggingOut = false;
        emit sendLogoutRefused();
    }
}

void MainWindow::updateNoticePos()
{
    if (!m_noticePopup)
        return;
    m_noticePopup->setMaximumHeight(int((height() - 130) * 0.8));
    m_noticePopup->setPos(QPoint(width() - m_noticePopup->width() - 20, 100));
}

void MainWindow::updateVoicePos()
{
    if (!m_voicePopup)
        return;
    m_voicePopup->setMaximumHeight(height() - 150);
    m_voicePopup->updatePos();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    BaseWindow::resizeEvent(event);
    fitTitleBar();
    updateNoticePos();
    updateVoicePos();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close from outside the program (the window manager's close button,
    // Alt+F4, a taskbar) arrives as a spontaneous event and asks what the
    // title bar's close button asks; on No the window stays. The program's
    // own closes (after that question, at sign-out) are not spontaneous, and
    // a session that is ending is not held up by a question.
    if (event->spontaneous() && !m_loggingOut && !qApp->isSavingSession() && !confirmQuit()) {
        event->ignore();
        return;
    }
    ConfigManager* config = ConfigManager::getInstance();
    // Full screen counts as the state it came from.
    const bool maximized = isWindowMaximized() || (isWindowFullScreen() && m_stateBeforeFull == Qt::WindowMaximized);
    if (maximized) {
        config->setWindowType(WindowType_Maximized);
        // The normal place too, when the window has had one: it tells the
        // next start which screen to maximise on. Qt reads 0,0 for a window
        // never shown in its normal state; then the last kept place stays.
        const QRect normal = normalWindowGeometry();
        if (normal.isValid() && !normal.topLeft().isNull())
            config->setWindowRect(ScreenFit::keptPlace(normal));
    } else {
        config->setWindowType(WindowType_Normal);
        // No larger than its screen, and on it.
        config->setWindowRect(ScreenFit::keptPlace(normalWindowGeometry()));
    }
    if (!m_loggingOut) {
        // A move into a group waiting for its save is written now, so that
        // the question below knows whether anything will be lost.
        DeviceManager::flushPendingSave();
        if (!Application::confirmExitWithUnsaved(this)) {
            event->ignore();
            return;
        }
    }
    DeviceManager::clear();
    GroupManager::clear();
    event->accept();
    if (!m_loggingOut)
        emit sendQuit();
}
