#ifndef WARDEYE_MAINOBJECT_H
#define WARDEYE_MAINOBJECT_H

#include <QObject>
#include <QPointer>

class LoginWindow;
class MainWindow;
class QScreen;

// Owns the top level of the user interface: the login window while nobody is
// logged in, the main window while someone is, never both. It switches after
// a login and after a logout, and ends the event loop (with 0) when the user
// closes the login window or quits from the main window. A logout also
// empties the group, device and timeline stores of the old account.
//
// The windows come and go by its hand alone: the toolkit's rule that ends the
// program when the last window closes is switched off, since the main window
// closes before the login window of a logout appears.
//
// GUI thread only; build it after the library has started.
class MainObject : public QObject
{
    Q_OBJECT
public:
    explicit MainObject(QObject* parent = nullptr);
    ~MainObject() override;

    // The program's one question for the login state: logged in to both the
    // account state (UserManager::isLogin) and the library's server status
    // (SdkManager::isLogin). Nothing else reads those two.
    bool isLogin();
    // Shows the window that fits the login state.
    void intoSystem();

    LoginWindow* loginWindow() const { return m_loginWindow; }
    MainWindow* mainWindow() const { return m_mainWindow; }

public slots:
    void onLoginClose(bool loginFinish);
    void onLoginFinished();
    void onLogout();

private slots:
    void onLogoutRefused();
    void onMainQuit();

private:
    void initConnect();
    void showMainWindow();

    LoginWindow* m_loginWindow = nullptr;
    MainWindow* m_mainWindow = nullptr;
    // The screen of the window the user used last: the login window after a
    // sign-out opens there (at start, on the primary screen), and so does a
    // main window maximised with no normal place kept.
    QPointer<QScreen> m_lastScreen;
};

#endif // WARDEYE_MAINOBJECT_H
