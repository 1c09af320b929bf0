#include "MainObject.h"

#include "AccountJobs.h"
#include "Application.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "GroupManager.h"
#include "LoginWindow.h"
#include "MainWindow.h"
#include "MsgTipToast.h"
#include "RecordPlayVideoManager.h"
#include "ScreenFit.h"
#include "SdkManager.h"
#include "UserManager.h"

#include <QApplication>
#include <QTimer>

MainObject::MainObject(QObject* parent) : QObject(parent)
{
    QApplication::setQuitOnLastWindowClosed(false);
    initConnect();
    intoSystem();
}

MainObject::~MainObject()
{
    delete m_loginWindow;
    delete m_mainWindow;
}

void MainObject::initConnect()
{
    SdkManager* sdk = SdkManager::getInstance();
    connect(sdk, &SdkManager::sendLogout, this, &MainObject::onLogout);
    connect(sdk, &SdkManager::sendThirdLoginFinished, this, &MainObject::onLoginFinished);
}

bool MainObject::isLogin()
{
    return UserManager::getInstance()->isLogin() && SdkManager::getInstance()->isLogin();
}

void MainObject::intoSystem()
{
    if (isLogin()) {
        showMainWindow();
        if (m_loginWindow) {
            m_loginWindow->deleteLater();
            m_loginWindow = nullptr;
        }
        return;
    }
    m_loginWindow = new LoginWindow();
    m_loginWindow->placeOn(m_lastScreen);
    m_loginWindow->show();
    connect(m_loginWindow, &LoginWindow::sendClosed, this, &MainObject::onLoginClose);
    if (m_mainWindow) {
        m_mainWindow->deleteLater();
        m_mainWindow = nullptr;
    }
}

void MainObject::showMainWindow()
{
    m_mainWindow = new MainWindow();
    connect(m_mainWindow, &MainWindow::sendLogoutRefused, this, &MainObject::onLogoutRefused);
    connect(m_mainWindow, &MainWindow::sendQuit, this, &MainObject::onMainQuit);
    ConfigManager* config = ConfigManager::getInstance();
    // A place kept from a larger screen (or another scale) is brought
    // inside the screen it was on, the title bar and its buttons within
    // reach, at least as large as the window's minimum there; one on no
    // screen now comes to the primary one. The window takes it before it
    // shows: shown first, it would be made on the primary screen and sized
    // for that one.
    const QRect rect = ScreenFit::keptPlace(m_mainWindow, config->getWindowRect());
    if (config->getWindowType() == WindowType_Normal && rect.left() <= rect.right() && rect.top() <= rect.bottom()) {
        m_mainWindow->setGeometry(rect);
        m_mainWindow->show();
    } else {
        // Maximised on the screen it was on: the one under its kept normal
        // place, else the one the user signed in on. The normal place comes
        // back on restore.
        QScreen* screen = rect.isValid() ? ScreenFit::screenUnder(rect) : m_lastScreen.data();
        if (screen) {
            ScreenFit::boundBy(m_mainWindow, screen);
            if (rect.isValid())
                m_mainWindow->setGeometry(rect);
            else
                ScreenFit::centreOn(m_mainWindow, screen);
        }
        m_mainWindow->showWindowState(Qt::WindowMaximized);
    }
}

void MainObject::onLoginFinished()
{
    if (m_loginWindow)
        m_loginWindow->onLoginFinished();
}

void MainObject::onLoginClose(bool loginFinish)
{
    if (!m_loginWindow) {
        if (loginFinish)
            intoSystem();
        return;
    }
    // Quitting from the login window: a sign-in the disk refused (a
    // password to forget) may still be pending.
    if (!loginFinish && !Application::confirmExitWithUnsaved(m_loginWindow)) {
        // A close from the window manager hides the window once this
        // returns: it comes back.
        QTimer::singleShot(0, m_loginWindow, [window = m_loginWindow] { window->show(); });
        return;
    }
    disconnect(m_loginWindow, &LoginWindow::sendClosed, this, &MainObject::onLoginClose);
    m_lastScreen = m_loginWindow->screen();
    m_loginWindow->hide();
    LoginWindow* old = m_loginWindow;
    m_loginWindow = nullptr;
    if (loginFinish) {
        intoSystem();
        // Its page may still be inside the login request's answer: deleted
        // from the event loop rather than at once.
        old->deleteLater();
        return;
    }
    old->close();
    old->deleteLater();
    QCoreApplication::exit(0);
}

void MainObject::onLogout()
{
    // The account's downloads and conversions end with its session.
    AccountJobs::stopAll();
    if (!m_mainWindow)
        return;
    m_lastScreen = m_mainWindow->screen();
    m_mainWindow->hide();
    MainWindow* old = m_mainWindow;
    m_mainWindow = nullptr;
    intoSystem();
    old->deleteLater();
    GroupManager::clear();
    DeviceManager::clear();
    RecordPlayVideoManager::clear();
}

void MainObject::onLogoutRefused()
{
    // The library keeps the user signed in: the closed window is replaced by
    // a fresh main window, so something stays on screen.
    auto* refused = qobject_cast<MainWindow*>(sender());
    if (!refused || refused != m_mainWindow)
        return;
    m_mainWindow = nullptr;
    m_lastScreen = refused->screen();
    refused->hide();
    refused->deleteLater();
    intoSystem();
    // Signed out after all (the session ended meanwhile): nothing failed,
    // and the account's jobs end with it as at any sign-out.
    if (m_mainWindow)
        MsgTipToast::showMisTips(tr("toast_sign_out_failed"), m_mainWindow);
    else
        AccountJobs::stopAll();
}

void MainObject::onMainQuit()
{
    AccountJobs::stopAll();
    QCoreApplication::exit(0);
}
