// What the registration and password pages share, with both pages built:
// each refusal of the account layer reaches its own page only, 2004 goes
// under the account, and an empty message toasts the page's own text.

#include "ShellTest.h"

#include "Application.h"
#include "CheckCodeLineEdit.h"
#include "UserRegisterWidget.h"
#include "UserRetrievePwdWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QTranslator>

#include <functional>

using namespace ShellTest;

namespace {

// Raises a refusal by emitting the account layer's own signal, with no request behind it. The
// index is the "refusal" column of the test: 0 registration code, 1 sign-up, 2 reset code, 3
// reset. A new entry belongs at the end, or the numbers in the rows shift.
const QVector<std::function<void(int, const QString&)>>& refusals()
{
    static const QVector<std::function<void(int, const QString&)>> table = {
        [](int code, const QString& msg) { emit SdkManager::getInstance()->sendRegisterVerifyCodeFailed(code, msg); },
        [](int code, const QString& msg) { emit SdkManager::getInstance()->sendRegisterFailed(code, msg); },
        [](int code, const QString& msg) { emit SdkManager::getInstance()->sendRetVerifyCodeFailed(code, msg); },
        [](int code, const QString& msg) { emit SdkManager::getInstance()->sendRetFailed(code, msg); },
    };
    return table;
}

} // namespace

class tst_LoginFormPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session = std::make_unique<ModelSession>(); }
    void cleanupTestCase()
    {
        clearToasts();
        m_session.reset();
    }
    // The whole list of toasts is compared, so one left from an earlier row would fail the next.
    void init() { clearToasts(); }

    void refusalsReachTheirPage_data()
    {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("onRegisterPage");
        QTest::addColumn<QString>("accountHint");
        const QString notExist = QStringLiteral("The account you entered does not exist, please re-enter");
        // 2004 with an empty message gives the hint under the account and no toast, while the
        // other codes fall back to the page's own text.
        QTest::newRow("registration code: 2004") << 0 << 2004 << ""
                                                 << "" << true << notExist;
        QTest::newRow("registration code: no text") << 0 << -1 << ""
                                                    << "Captcha request failed" << true << "";
        QTest::newRow("registration code: text") << 0 << 2015 << "Bad format"
                                                 << "Bad format" << true << "";
        QTest::newRow("sign-up: no text") << 1 << -1 << ""
                                          << "Account registration failed" << true << "";
        // The same code on a sign-up gets no hint: it is routed under the account only when it
        // answers a request for a code.
        QTest::newRow("sign-up: 2004 is only toasted") << 1 << 2004 << ""
                                                       << "Account registration failed" << true << "";
        QTest::newRow("sign-up: text") << 1 << 2207 << "Wrong code"
                                       << "Wrong code" << true << "";
        QTest::newRow("reset code: 2004") << 2 << 2004 << ""
                                          << "" << false << notExist;
        QTest::newRow("reset code: no text") << 2 << -1 << ""
                                             << "Captcha request failed" << false << "";
        QTest::newRow("reset: no text") << 3 << -1 << ""
                                        << "Password reset failed" << false << "";
        QTest::newRow("reset: text") << 3 << 2207 << "Wrong code"
                                     << "Wrong code" << false << "";
    }
    // Both pages live at once and hear the same signals, so each check covers the page that must
    // react and the one that must stay quiet.
    void refusalsReachTheirPage()
    {
        QFETCH(int, refusal);
        QFETCH(int, code);
        QFETCH(QString, msg);
        QFETCH(QString, toast);
        QFETCH(bool, onRegisterPage);
        QFETCH(QString, accountHint);
        UserRegisterWidget registerPage;
        UserRetrievePwdWidget retrievePage;
        // A sign-up or reset is answered only while the page waits for it.
        if (refusal == 1 || refusal == 3)
            QVERIFY(sendUnanswered(onRegisterPage ? static_cast<QWidget*>(&registerPage) : &retrievePage));
        refusals()[refusal](code, msg);
        // Exactly one toast is allowed; two would mean that the other page had answered as well.
        QCOMPARE(toastTexts(), toast.isEmpty() ? QStringList() : QStringList {toast});
        QCOMPARE(hint(&registerPage, "accountHint"), onRegisterPage ? accountHint : QString());
        QCOMPARE(hint(&retrievePage, "accountHint"), onRegisterPage ? QString() : accountHint);
    }

    // In the room the login window gives a page, in each language: the
    // code field's placeholder shows whole beside the "Get Code" button and
    // beside its count-down, the title stands clear of the first field and
    // the page's last row is on the page.
    void pagesFitTheLoginWindow_data()
    {
        QTest::addColumn<bool>("retrieve");
        QTest::addColumn<int>("language");
        for (const int language : {2, 1, 3}) {
            QTest::addRow("registration, language %d", language) << false << language;
            QTest::addRow("retrieval, language %d", language) << true << language;
        }
    }
    void pagesFitTheLoginWindow()
    {
        QFETCH(bool, retrieve);
        QFETCH(int, language);
        QTranslator catalogue;
        QVERIFY(catalogue.load(Application::translationFile(language)));
        // Has to be installed before the page is built, because tr() looks a text up at the moment
        // it is called.
        QCoreApplication::installTranslator(&catalogue);
        std::unique_ptr<LoginFormPage> page;
        if (retrieve)
            page = std::make_unique<UserRetrievePwdWidget>();
        else
            page = std::make_unique<UserRegisterWidget>();
        // Texts already fetched are plain strings, so taking the catalogue away leaves them
        // translated.
        QCoreApplication::removeTranslator(&catalogue);
        // 1098 x 657 less the frame, the picture, the margins and the close
        // button.
        page->resize(446, 597);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));

        auto* code = page->findChild<CheckCodeLineEdit*>();
        QLineEdit* edit = code->lineEdit();
        const QString placeholder = edit->placeholderText();
        QVERIFY(!placeholder.isEmpty());
        // Measured with the field's own font, and only after the page is shown, when the style
        // sheet has been applied. A placeholder of 120 px, for example, needs a field of at least
        // 125 px.
        const int need = AppLook::textWidth(QFontMetrics(edit->font()), placeholder);
        // QLineEdit keeps 2 px inside each side and one for the cursor.
        QVERIFY2(edit->width() - 5 >= need, qPrintable(QStringLiteral("%1 < %2").arg(edit->width() - 5).arg(need)));
        code->startCountDown();
        // The count-down changes what stands beside the field; its new width is known only after
        // the layout has run.
        QCoreApplication::processEvents();
        QVERIFY2(edit->width() - 5 >= need, qPrintable(QStringLiteral("%1 < %2").arg(edit->width() - 5).arg(need)));
        const QLabel* count = code->countLabel();
        // The count-down text must not be cut either, as room won for the placeholder could be
        // taken from it.
        QVERIFY(count->width() >= AppLook::textWidth(QFontMetrics(count->font()), count->text()));
        code->stopCountDown();

        auto* title = page->findChild<QLabel*>(QStringLiteral("titleLabel"));
        QVERIFY(title);
        // The title may wrap, so the height it needs depends on the width it was given; a lower
        // label would cut the last line.
        QVERIFY(title->height() >= title->heightForWidth(title->width()));
        const QWidget* first = page->findChild<QWidget*>(QStringLiteral("accountEdit"));
        // More than 20 px must lie between the two. geometry() counts from the parent, so the
        // comparison holds for widgets under the same one.
        QVERIFY2(title->geometry().bottom() + 20 < first->geometry().top(),
                 qPrintable(QStringLiteral("title ends at %1, first field starts at %2")
                                .arg(title->geometry().bottom())
                                .arg(first->geometry().top())));
        const QWidget* link = page->findChild<QWidget*>(QStringLiteral("loginLink"));
        // The link back to the sign-in is the last row, so if it fits, the rows above it do too.
        QVERIFY(link->geometry().bottom() < page->height());
    }

private:
    // Fills the page's form and sends it; its request is never answered.
    static bool sendUnanswered(QWidget* page)
    {
        // The cast gives null for the registration page, which is how the one helper serves both
        // forms.
        const bool retrieve = qobject_cast<UserRetrievePwdWidget*>(page);
        // The drop is set before the click, since it applies to the next call of that name. With
        // the answer gone, the page is still waiting when the test emits its own.
        simcloud_drop_next(retrieve ? "ZJ_RestPasswordByMobile" : "ZJ_RegistByMobile");
        setAccount(page, QStringLiteral("13900000021"));
        setField(page, "codeEdit", QStringLiteral("123456"));
        setField(page, "pwdEdit", QStringLiteral("abc123"));
        if (retrieve)
            setField(page, "confirmEdit", QStringLiteral("abc123"));
        part<QPushButton>(page, "submitButton")->click();
        // A disabled submit button is the sign that the form passed its checks and the page now
        // waits; had a check failed, it would have stayed enabled.
        return part<QPushButton>(page, "submitButton")->isEnabled() == false;
    }

    std::unique_ptr<ModelSession> m_session;
};

QTEST_MAIN(tst_LoginFormPage)
#include "tst_loginformpage.moc"
