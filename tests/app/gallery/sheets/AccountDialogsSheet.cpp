/*
 * Pictures the account information dialog while showing, editing and refusing input, then the
 * change password dialog with forms that each trip one check. Each block that needs an account
 * holds a DemoAccount, which signs in when built and stops the library when it goes. Its dialogs
 * are therefore made, pictured and deleted inside that block.
 */
#include "GallerySheet.h"

#include "AccountInfoDialog.h"
#include "BasicPushButton.h"
#include "ChangePawDialog.h"
#include "LineEditFrame.h"
#include "MetaTypes.h"
#include "SdkManager.h"
#include "UserManager.h"
#include "simcloud_control.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// The account dialog shows the signed-in demo account; the library stops
// when it goes.
class DemoAccount
{
public:
    DemoAccount()
    {
        MetaTypes::registerAll();
        simcloud_reset();
        simcloud_set_live_events(false);
        SdkManager* sdk = SdkManager::getInstance();
        sdk->initSdk();
        // The signal is connected before userLogin starts, so a finish reported while the loop
        // runs ends the wait; the timer ends it after 10 seconds if no signal comes.
        QEventLoop loop;
        QObject::connect(sdk, &SdkManager::sendThirdLoginFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        sdk->userLogin(QStringLiteral("86-13800000001"), QStringLiteral("Wardeye_2026"));
        loop.exec();
        UserManager::getInstance()->setUserName(QStringLiteral("Front_desk"));
    }

    ~DemoAccount()
    {
        // The library is stopped first, then up to 5 seconds are given for work to run out, and
        // events queued meanwhile are delivered before the next block starts.
        SdkManager::getInstance()->destroySdk();
        simcloud_wait_idle(5000);
        QCoreApplication::sendPostedEvents();
    }
};

// Finds the button by its translated text, so it must run under the same language the dialog was
// built in. With no match nothing is clicked.
void confirm(QWidget* dialog)
{
    for (auto* button : dialog->findChildren<BasicPushButton*>())
        if (button->text() == QCoreApplication::translate("BaseDialog", "btn_text_confirm"))
            button->click();
}

} // namespace

WARDEYE_GALLERY_SHEET(AccountDialogs)
{
    sheet.addRow("Account information: showing, editing, a refused nickname, a store refused at Confirm");
    {
        DemoAccount account;
        sheet.addCell("showing", new AccountInfoDialog());
        auto* editing = new AccountInfoDialog();
        editing->onEditBtnClicked();
        sheet.addCell("editing", editing);
        auto* refused = new AccountInfoDialog();
        refused->onEditBtnClicked();
        refused->findChild<LineEditFrame*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Back door"));
        refused->onEditFinished();
        sheet.addCell("name with a space", refused);
        auto* unsaved = new AccountInfoDialog();
        unsaved->onEditBtnClicked();
        unsaved->findChild<LineEditFrame*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Garage"));
        // Armed right before the click, so that the failure meets the store call made by Confirm
        // and not an earlier one.
        simcloud_fail_next("ZJ_SetOwnerVCardInfo", -7);
        confirm(unsaved);
        sheet.addCell("store refused at Confirm", unsaved);
        // Toasts are windows of their own and outlive the dialog deleted by addCell.
        // topLevelWidgets returns a list by value, so deleting during the loop is fine.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("MsgTipToast"))
                delete w;
    }

    sheet.addRow("Account information with the demo owner's name, showing and editing");
    {
        DemoAccount account;
        // Replaces the name the constructor set, before any dialog of this block reads it.
        UserManager::getInstance()->setUserName(QStringLiteral("Demo Owner"));
        galleryInLanguages([&](const QString& lang) {
            sheet.addCell(lang, new AccountInfoDialog());
            auto* editing = new AccountInfoDialog();
            editing->onEditBtnClicked();
            sheet.addCell(lang + ", editing", editing);
        });
    }

    sheet.addRow("Change password: empty, each check");
    sheet.addCell("empty", new ChangePawDialog());
    // Old password, new password, confirmation; each form passes the checks before its own. The
    // last has a long enough password and differs only in the final character, abc123 against
    // abc124. Captions pair with forms by index.
    const QList<QStringList> forms = {{"", "", ""}, {"old", "abc", ""}, {"old", "abc123", "abc124"}};
    const char* const captions[] = {"no old password", "new password too short", "confirmation differs"};
    for (int i = 0; i < forms.size(); ++i) {
        auto* dialog = new ChangePawDialog();
        dialog->show();
        // Same order as the three strings of a form, since f indexes both.
        const char* const edits[] = {"oldPwdEdit", "newPwdEdit", "confirmEdit"};
        for (int f = 0; f < 3; ++f)
            dialog->findChild<LineEditFrame*>(edits[f])->setText(forms[i][f]);
        confirm(dialog);
        sheet.addCell(captions[i], dialog);
    }
}
