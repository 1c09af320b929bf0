/*
 * Pictures the QR login, registration and password retrieval pages in their main states, then
 * again in each language. A page is first shown at the size it has in the login window, then
 * filled by object name and submitted, or driven by calling its answer handlers directly. Cells
 * without a toast hand over the live widget. Cells with a toast hand over an image, because a
 * toast is a window of its own and would not be in a picture of the page.
 */
#include "GallerySheet.h"

#include "AccountLineEditFrame.h"
#include "CheckCodeLineEdit.h"
#include "LineEditFrame.h"
#include "MenuButton.h"
#include "MsgTipToast.h"
#include "QrLoginWidget.h"
#include "UserRegisterWidget.h"
#include "UserRetrievePwdWidget.h"
#include "simcloud_control.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The room a page has in the login window: 1098 px less the frame (6), the
// picture (618) and the margins (28) wide; 657 px less the frame, the margins
// and the close button (26) tall.
const QSize kPageSize(446, 597);

// Filling the background gives the page a ground of its own without the login window behind it.
// Processing events lets the show and layout take effect before the page is used. The page is
// returned so that the call can stand inside addCell.
QWidget* shown(QWidget* page)
{
    page->setAutoFillBackground(true);
    page->resize(kPageSize);
    page->show();
    QApplication::processEvents();
    return page;
}

// The name must belong to a LineEditFrame on the page, as the last line uses the result without a
// check. An account field also gets the area code +86, even when the text is an e-mail address;
// for other fields the cast gives null and the step is skipped.
void fill(QWidget* page, const char* name, const QString& text)
{
    if (auto* account = qobject_cast<AccountLineEditFrame*>(page->findChild<LineEditFrame*>(name)))
        account->areaCodeButton()->setStrData(QStringLiteral("+86"));
    page->findChild<LineEditFrame*>(name)->setText(text);
}

// Goes through the real button, so the page's own checks run. A disabled button would ignore the
// click.
void submit(QWidget* page)
{
    page->findChild<QPushButton*>(QStringLiteral("submitButton"))->click();
}

// The page as it stands with the toasts it raised painted over it where
// they stood; the toasts are closed.
QImage withToasts(QWidget* page)
{
    // Lets toasts that were just raised appear and take their place before they are looked for.
    QApplication::processEvents();
    QImage image = page->grab().toImage();
    QPainter painter(&image);
    // The list is a copy, so deleting a toast inside the loop does not disturb it.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* toast = qobject_cast<MsgTipToast*>(w);
        if (!toast)
            continue;
        // A top-level widget's position is in screen coordinates, so it is mapped into the page.
        // Deleting the toast afterwards keeps it out of the next picture.
        painter.drawPixmap(page->mapFromGlobal(toast->pos()), toast->grab());
        delete toast;
    }
    return image;
}

} // namespace

WARDEYE_GALLERY_SHEET(LoginPages)
{
    sheet.addRow("QR code: drawn, scanned, expired, request failed (with its toast)");
    auto* drawn = new QrLoginWidget();
    shown(drawn);
    drawn->onQueryUrl(QStringLiteral("auth=https://web.wardeye.example/qr/7f3a9c&flag=50"));
    sheet.addCell("code", drawn);
    auto* scanned = new QrLoginWidget();
    shown(scanned);
    scanned->onLogging();
    sheet.addCell("scanned", scanned);
    auto* expired = new QrLoginWidget();
    shown(expired);
    expired->onQueryTimeOut();
    sheet.addCell("expired", expired);
    // On the stack, since the cell keeps only an image; the live pages above are allocated with
    // new.
    QrLoginWidget failed;
    shown(&failed);
    failed.onRequestFailed(QString());
    sheet.addCell("request failed", withToasts(&failed));

    sheet.addRow("Registration: empty, hint under the account, password rule, waiting, refusal toast");
    sheet.addCell("empty", shown(new UserRegisterWidget()));
    auto* noAccount = new UserRegisterWidget();
    shown(noAccount);
    submit(noAccount);
    sheet.addCell("no account", noAccount);
    auto* rule = new UserRegisterWidget();
    shown(rule);
    fill(rule, "accountEdit", QStringLiteral("13900000001"));
    // Six letters and no digit, to bring up the password rule.
    fill(rule, "pwdEdit", QStringLiteral("abcdef"));
    submit(rule);
    sheet.addCell("letters-only password", rule);
    // Signed up: the registration waits for an answer the cloud never sends.
    const auto signUpPending = [](UserRegisterWidget* page) {
        shown(page);
        fill(page, "accountEdit", QStringLiteral("13900000001"));
        fill(page, "codeEdit", QStringLiteral("123456"));
        fill(page, "pwdEdit", QStringLiteral("new_pwd1"));
        // Set before the click, because the click sends the request. Set afterwards, the request
        // could already have its answer and the page would not stay waiting.
        simcloud_drop_next("ZJ_RegistByMobile");
        submit(page);
    };
    auto* pending = new UserRegisterWidget();
    signUpPending(pending);
    sheet.addCell("signing up: the form locked", pending);
    UserRegisterWidget refused;
    signUpPending(&refused);
    // The page is first brought into its waiting state, as a real refusal would find it. The empty
    // message makes the page supply its own text.
    refused.onRegisterFailed(-1, QString());
    sheet.addCell("refused without a message", withToasts(&refused));

    sheet.addRow("Password retrieval: empty, no code, mismatch, code request confirmed");
    sheet.addCell("empty", shown(new UserRetrievePwdWidget()));
    auto* noCode = new UserRetrievePwdWidget();
    shown(noCode);
    fill(noCode, "accountEdit", QStringLiteral("user@example.com"));
    submit(noCode);
    sheet.addCell("no code", noCode);
    auto* mismatch = new UserRetrievePwdWidget();
    shown(mismatch);
    fill(mismatch, "accountEdit", QStringLiteral("13800000001"));
    fill(mismatch, "codeEdit", QStringLiteral("123456"));
    fill(mismatch, "pwdEdit", QStringLiteral("new_pwd1"));
    // Differs from the password in the last character only. Every other field is filled, so the
    // mismatch is what remains to report.
    fill(mismatch, "confirmEdit", QStringLiteral("new_pwd2"));
    submit(mismatch);
    sheet.addCell("passwords differ", mismatch);
    UserRetrievePwdWidget codeSent;
    shown(&codeSent);
    fill(&codeSent, "accountEdit", QStringLiteral("13800000001"));
    codeSent.onRetVerifyCodeFinish();
    sheet.addCell("code requested", withToasts(&codeSent));

    // The texts of the pages in each language: the placeholders beside the
    // code button and its count-down, the titles above the first field.
    galleryInLanguages([&](const QString& lang) {
        sheet.addRow("In " + lang + ": QR code, registration, retrieval, retrieval counting down");
        // New pages are built inside the callback, so their texts are made for the language at
        // hand.
        auto* qr = new QrLoginWidget();
        shown(qr);
        qr->onQueryUrl(QStringLiteral("auth=https://web.wardeye.example/qr/7f3a9c&flag=50"));
        sheet.addCell(lang + ", QR code", qr);
        sheet.addCell(lang + ", registration", shown(new UserRegisterWidget()));
        sheet.addCell(lang + ", retrieval", shown(new UserRetrievePwdWidget()));
        auto* counting = new UserRetrievePwdWidget();
        shown(counting);
        // Found by type without a name, so this takes the first check code field on the page.
        counting->findChild<CheckCodeLineEdit*>()->startCountDown();
        sheet.addCell(lang + ", counting down", counting);
    });
}
