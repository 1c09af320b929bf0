#include "MainWindow.h"

#include "AccountInfoDialog.h"
#include "BaseContentWindow.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "GlobalMessage.h"
#include "GroupManager.h"
#include "IconButton.h"
#include "MenuWidget.h"
#include "MsgTipDialog.h"
#include "MsgTipToast.h"
#include "NetworkManager.h"
#include "SdkManager.h"
#include "TitleButton.h"
#include "UserManager.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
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

bool confirmed(const QString& text, QWidget* parent)
{
    MsgTipDialog dialog(text, parent);
    return dialog.exec() == QDialog::Accepted;
}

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
    setMinimumSize(1400, 800);
    resize(1500, 900);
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
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(m_stack);
    setCentralWidget(central);

    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    auto* buttonLayout = new QHBoxLayout();
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(0);
    const QMap<int, PageFactory>& factories = pageFactories();
    for (auto it = factories.constBegin(); it != factories.constEnd(); ++it) {
        BaseContentWindow* content = it.value()();
        if (!content)
            continue;
        const PageButtonInfo& info = kPageButtons[it.key()];
        auto* button = new TitleButton(tr(info.textKey), this);
        button->setIconName(QLatin1String(info.icon), QLatin1String(info.checkedIcon));
        button->setCheckable(true);
        m_buttonGroup->addButton(button, it.key());
        buttonLayout->addWidget(button);
        m_pageButtons.insert(it.key(), button);
        m_stack->addWidget(content);
        m_pages.insert(it.key(), content);
        if (m_currentId < 0)
            m_currentId = it.key();
    }
    if (m_currentId >= 0)
        m_stack->setCurrentWidget(m_pages.value(m_currentId));

    m_userBtn = new IconButton(this);
    m_userBtn->setObjectName(QStringLiteral("UserBtn"));
    m_userBtn->setIconName(QStringLiteral("user_avatar"));
    m_userBtn->setFixedWidth(140);
    m_userBtn->setIconSize(50, 50);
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
    buttonLayout->addSpacing(40);
    buttonLayout->addWidget(m_userBtn);
    setCentralBtnLayout(buttonLayout);
}

void MainWindow::initConnect()
{
    SdkManager* sdk = SdkManager::getInstance();
    connect(m_userMenu, &QMenu::triggered, this, &MainWindow::onUserMenuClicked);
    connect(UserManager::getInstance(), &UserManager::sendUserInfoChange, this, &MainWindow::onUserInfoChange);
    connect(NetworkManager::getInstance(), &NetworkManager::sendNetOnlineStateChange, this,
            &MainWindow::onNetStateChange);
    connect(sdk, &SdkManager::sendThirdLogout, this, &MainWindow::onThirdLogout);
    connect(sdk, &SdkManager::sendDeviceEventNotice, this, &MainWindow::onDeviceEventNotice);
    connect(sdk, &SdkManager::sendDeviceRemoveResult, this, &MainWindow::onDeviceRemoveResult);
    connect(sdk, &SdkManager::sendShearDeviceResult, this, &MainWindow::onShearDeviceResult, Qt::QueuedConnection);
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &MainWindow::onTitleBtnClicked);
}

void MainWindow::initData()
{
    initUserInfo();
    QTimer::singleShot(2000, Qt::CoarseTimer, this, &MainWindow::initUserInfo);
    QTimer::singleShot(15000, Qt::CoarseTimer, this, &MainWindow::onPopupTimeout);
}

void MainWindow::initUserInfo()
{
    const QString name = UserManager::getInstance()->getUserDisplayName();
    if (name.isEmpty())
        return;
    m_userBtn->setText(name);
    m_userBtn->setIconName(QStringLiteral("user_default_avatar"));
}

void MainWindow::onUserInfoChange()
{
    initUserInfo();
}

void MainWindow::onTitleBtnClicked(int id)
{
    if (!m_pages.contains(id))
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
    TitleButton* message = m_pageButtons.value(MessagePage);
    if (message && !message->isChecked())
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

void MainWindow::onNetStateChange(bool online)
{
    if (online)
        return;
    MsgTipDialog dialog(tr("toast_network_abnormal"), this);
    dialog.exec();
}

void MainWindow::onThirdLogout()
{
    MsgTipDialog dialog(tr("toast_account_has_logged"), this);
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
        if (confirmed(tr("modal_text_after_logging_out"), this))
            logout();
        break;
    default:
        break;
    }
}

void MainWindow::onCloseBtnClicked(bool checked)
{
    if (!confirmed(tr("modal_text_sure_exit"), this))
        return;
    int result = 0;
    emit GlobalMessage::getInstance()->sendSystemQuit(result);
    if (result == 0)
        BaseWindow::onCloseBtnClicked(checked);
}

void MainWindow::logout()
{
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

void MainWindow::closeEvent(QCloseEvent* event)
{
    ConfigManager* config = ConfigManager::getInstance();
    if (isMaximized()) {
        config->setWindowType(WindowType_Maximized);
    } else {
        config->setWindowType(WindowType_Normal);
        config->setWindowRect(geometry());
    }
    DeviceManager::clear();
    GroupManager::clear();
    event->accept();
    if (!m_loggingOut)
        emit sendQuit();
}
