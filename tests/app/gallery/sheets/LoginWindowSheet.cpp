#include "AccountLineEditFrame.h"
#include "AccountLoginWidget.h"
#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "GallerySheet.h"
#include "LoginWindow.h"
#include "MsgTipToast.h"
#include "PwdLineEditFrame.h"
#include "simcloud_control.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>

namespace {

AccountLoginWidget* accountPage(LoginWindow* window)
{
    return window->accountPage();
}

void fill(LoginWindow* window, const QString& account, const QString& password)
{
    accountPage(window)->findChild<AccountLineEditFrame*>("AccountEdit")->setText(account);
    accountPage(window)->findChild<PwdLineEditFrame*>("PwdEdit")->setText(password);
}

// A login window with a hint: the page's own check runs on Log In; the
// button sends nothing while a field is empty.
LoginWindow* afterLoginClick(const QString& account, const QString& password)
{
    auto* window = new LoginWindow();
    fill(window, account, password);
    accountPage(window)->findChild<BasicPushButton*>("LoginBtn")->click();
    return window;
}

// Log In pressed on a filled page: the sign-in waits for an answer that the
// cloud never sends.
void signInPending(LoginWindow* window)
{
    fill(window, QStringLiteral("13800000001"), QStringLiteral("Wardeye_2026"));
    simcloud_drop_next("ZJ_LoginByMobile");
    accountPage(window)->findChild<BasicPushButton*>("LoginBtn")->click();
}

LoginWindow* afterRefusal(int code)
{
    auto* window = new LoginWindow();
    signInPending(window);
    accountPage(window)->onLoginFailed(code, QString());
    return window;
}

// The window with the toast that a refusal without a field of its own
// shows, drawn where it floats: centred over the page.
QImage withToast(int code, const QString& message)
{
    LoginWindow window;
    signInPending(&window);
    window.show();
    QApplication::processEvents();
    accountPage(&window)->onLoginFailed(code, message);
    QImage image = window.grab().toImage();
    QPainter painter(&image);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* toast = qobject_cast<MsgTipToast*>(widget);
        if (!toast || !toast->isVisible())
            continue;
        const QImage tip = toast->grab().toImage();
        const QPoint at = accountPage(&window)->mapTo(&window, accountPage(&window)->rect().center());
        painter.drawImage(at.x() - tip.width() / 2, at.y() - tip.height() / 2, tip);
        delete toast;
    }
    return image;
}

} // namespace

WARDEYE_GALLERY_SHEET(LoginWindow)
{
    sheet.addRow("Account page");
    sheet.addCell("as opened, nothing stored", new LoginWindow());
    auto* remembered = new LoginWindow();
    fill(remembered, QStringLiteral("13800000001"), QStringLiteral("Wardeye_2026"));
    accountPage(remembered)->findChild<QCheckBox*>("RememberBox")->setChecked(true);
    sheet.addCell("filled, remember ticked", remembered);
    // After a sign-in with China's code: the account comes back under it.
    ConfigManager* config = ConfigManager::getInstance();
    config->setUserAccount(QStringLiteral("13800000001"));
    config->setUserAreaCode(QStringLiteral("+86"));
    sheet.addCell("signed out: the account with its area code", new LoginWindow());
    auto* pending = new LoginWindow();
    signInPending(pending);
    sheet.addCell("signing in: the form locked until the answer", pending);
    config->setUserAccount(QString());
    config->setUserAreaCode(QString());

    sheet.addRow("Hints, in the order the checks run");
    sheet.addCell("no account", afterLoginClick(QString(), QString()));
    sheet.addCell("account, no password", afterLoginClick(QStringLiteral("13800000001"), QString()));
    sheet.addCell("refused 2004: no such account", afterRefusal(2004));
    sheet.addCell("refused 2005: wrong password", afterRefusal(2005));

    sheet.addRow("Other refusals as toasts");
    sheet.addCell("the account layer's text", withToast(2015, QStringLiteral("The account format is incorrect")));
    sheet.addCell("time-out without text: the generic failure", withToast(-1001, QString()));
}
