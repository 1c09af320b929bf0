// The QR-code page against a local web server and simcloud: the code drawn,
// scanned, signed in; the expired code and its refresh; a failed request;
// and no polling while the page is hidden.

#include "ShellTest.h"

#include "../model/HttpFixture.h"

#include "QrLoginNetUtils.h"
#include "QrLoginWidget.h"

#include <QStackedWidget>

using namespace ShellTest;

namespace {

// Takes the first stacked widget under the page; the two helpers below dereference the result
// unchecked, so the page has to contain one.
QStackedWidget* codeStack(QWidget* page)
{
    return page->findChild<QStackedWidget*>();
}

// Index 0 alone is not enough: the label can be in front with no pixmap set yet, and that counts
// as not drawn.
bool codeDrawn(QWidget* page)
{
    return codeStack(page)->currentIndex() == 0 && !part<QLabel>(page, "codeLabel")->pixmap(Qt::ReturnByValue).isNull();
}

// Asks isHidden() and not isVisible(): most tests never show the page, and a child of an unshown
// page is never visible, whereas isHidden() tells only whether the overlay itself was hidden.
bool showing(QWidget* page, const char* overlay)
{
    return codeStack(page)->currentIndex() == 1 && !part<QWidget>(page, overlay)->isHidden();
}

} // namespace

class tst_QrLoginWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session = std::make_unique<ModelSession>(); }
    void cleanupTestCase()
    {
        clearToasts();
        m_session.reset();
    }
    // Runs before each test; when the check fails, Qt Test skips that test's body.
    void init() { QVERIFY(resetWorld()); }

    void scannedCodeSignsIn()
    {
        // With the viewer still signed in, the user id compared at the end could match without any
        // scan.
        if (win_isLogin())
            QVERIFY(win_logout());
        QrServer world;
        // The first answer carries no code and the second does, so the page has to keep polling
        // past an empty one.
        world.polls = {HttpFixture::json("{}"), HttpFixture::json(R"({"code":"c-1"})")};
        // The openid is the id that the signed-in user is compared with below.
        world.token = HttpFixture::json(
            QStringLiteral(R"({"access_token":"qr-token","openid":"%1"})").arg(ModelSession::kViewerUserId).toUtf8());
        QrLoginWidget page;
        page.netUtils()->setBaseUrl(world.server.url());
        page.netUtils()->setPollInterval(10);
        QSignalSpy logging(page.netUtils(), &QrLoginNetUtils::sendLogging);
        QSignalSpy signedIn(SdkManager::getInstance(), &SdkManager::sendThirdLoginFinished);
        page.initData();
        QTRY_VERIFY(codeDrawn(&page));
        QVERIFY(logging.wait(5000));
        QVERIFY(showing(&page, "scannedOverlay"));
        QVERIFY(part<QWidget>(&page, "failureOverlay")->isHidden());
        QVERIFY(signedIn.wait(10000));
        QCOMPARE(UserManager::getInstance()->getUserId(), QString::fromLatin1(ModelSession::kViewerUserId));
        SdkManager::getInstance()->logout();
    }

    // An expired code shows the failure view; refreshing keeps it until the
    // new code is drawn.
    void expiredCodeIsRefreshed()
    {
        QrServer world;
        QrLoginWidget page;
        page.netUtils()->setBaseUrl(world.server.url());
        // An hour between polls keeps the timer out of this test; the expiry comes from the direct
        // call below.
        page.netUtils()->setPollInterval(3600 * 1000);
        page.initData();
        QTRY_VERIFY(codeDrawn(&page));
        page.onQueryTimeOut();
        QVERIFY(showing(&page, "failureOverlay"));
        QVERIFY(part<QWidget>(&page, "scannedOverlay")->isHidden());
        QCOMPARE(hint(&page, "stateLabel"), QStringLiteral("QR code is invalid"));
        QVERIFY(toastTexts().isEmpty());

        part<QPushButton>(&page, "refreshButton")->click();
        // No event loop has run since the click, so no reply can have been handled yet.
        QVERIFY(showing(&page, "failureOverlay"));
        QTRY_VERIFY(codeDrawn(&page));
        // One request from initData() and one from the refresh.
        QCOMPARE(world.server.count("/oauth/qrlogin"), 2);
    }

    // A failed request toasts and shows the failure view; refresh retries.
    void failedRequestIsRetried()
    {
        QrServer world;
        QrLoginWidget page;
        page.netUtils()->setBaseUrl(HttpFixture::unreachable(QString()));
        page.initData();
        QTRY_VERIFY(showing(&page, "failureOverlay"));
        QCOMPARE(hint(&page, "stateLabel"), QStringLiteral("QR code request failed"));
        QCOMPARE(toastTexts(), QStringList {"Network request failed"});

        // The same page and net utils go on; only the address changes before the retry.
        page.netUtils()->setBaseUrl(world.server.url());
        part<QPushButton>(&page, "refreshButton")->click();
        QTRY_VERIFY(codeDrawn(&page));
    }

    void hiddenPageStopsPolling()
    {
        QrServer world;
        QrLoginWidget page;
        page.netUtils()->setBaseUrl(world.server.url());
        // The page is really shown here, because hide() sends a hide event only to a visible
        // widget. That event arrives before hide() returns, so the last check needs no retry.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.initData();
        QTRY_VERIFY(page.netUtils()->isPolling());
        page.hide();
        QVERIFY(!page.netUtils()->isPolling());
    }

    void buttonsAskForTheOtherPages()
    {
        QrLoginWidget page;
        QSignalSpy account(&page, &QrLoginWidget::sendAccountLogin);
        QSignalSpy reg(&page, &QrLoginWidget::sendRegister);
        part<QPushButton>(&page, "accountLoginButton")->click();
        part<QPushButton>(&page, "registerButton")->click();
        // Both buttons were clicked by now, so a count of one each also shows that neither sends
        // the other's signal.
        QCOMPARE(account.count(), 1);
        QCOMPARE(reg.count(), 1);
    }

private:
    std::unique_ptr<ModelSession> m_session;
};

QTEST_MAIN(tst_QrLoginWidget)
#include "tst_qrloginwidget.moc"
