// The QR-code login exchange against a local HTTP server: the request
// bodies, the QR text, polling to the token, the poll limit (with answers and
// with an unreachable server), the faults of each answer, and stale answers.

#include "HttpFixture.h"

#include "QrLoginNetUtils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTextCodec>
#include <QTranslator>
#include <QtTest>

namespace {

using Request = HttpFixture::Request;
using Response = HttpFixture::Response;

// A body that is not a JSON object gives an empty object, so a malformed request fails the field
// comparisons instead of stopping the test.
QJsonObject bodyOf(const Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// One spy for each signal the tests watch. A QSignalSpy records only what is emitted after its
// construction, so build this before the first request.
struct Spies
{
    explicit Spies(QrLoginNetUtils* net)
        : failed(net, &QrLoginNetUtils::sendRequestFailed),
          url(net, &QrLoginNetUtils::sendQueryUrl),
          logging(net, &QrLoginNetUtils::sendLogging),
          token(net, &QrLoginNetUtils::sendToken),
          timeOut(net, &QrLoginNetUtils::sendQueryTimeOut)
    {
    }
    QSignalSpy failed, url, logging, token, timeOut;
};

} // namespace

class tst_QrLoginNetUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Answers are UTF-8 whatever the locale says.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        if (m_translator.load(QStringLiteral(":/Trans/Translation/language_en.qm")))
            QCoreApplication::installTranslator(&m_translator);
    }

    void baseAddress()
    {
        // The variable is set before one object is constructed and removed before the next, so the
        // first takes its address from the environment and the second falls back to the default.
        // No request goes to this address.
        qputenv("WARDEYE_QR_SERVER", "http://127.0.0.1:1/api/");
        QrLoginNetUtils fromEnvironment;
        QCOMPARE(fromEnvironment.baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:1/api/")));
        qunsetenv("WARDEYE_QR_SERVER");
        QrLoginNetUtils byDefault;
        QCOMPARE(byDefault.baseUrl(), QUrl(QString::fromLatin1(QrLoginNetUtils::kDefaultBaseUrl)));

        // Paths go under the base address's own path.
        QrServer world;
        // The base has a path of its own, /api/, and the request must arrive at
        // /api/oauth/qrlogin. Resolving an absolute /oauth/qrlogin against the base would lose the
        // /api part.
        byDefault.setBaseUrl(world.server.url(QStringLiteral("/api/")));
        QSignalSpy failed(&byDefault, &QrLoginNetUtils::sendRequestFailed);
        byDefault.requestQrData();
        // The failure only marks the end of the exchange; the check that matters is the path the
        // server recorded.
        QVERIFY(failed.wait(5000));
        QCOMPARE(world.server.requests.value(0).path, QByteArray("/api/oauth/qrlogin"));
    }

    // Walks the whole login: QR request, QR text, polls until a code comes, then the exchange of
    // that code for a token and open id.
    void scannedCodeGivesTheToken()
    {
        QrServer world;
        world.qr = qrAnswer(QStringLiteral("攝像頭-é"), world.server.url(QStringLiteral("/poll/1")).toString());
        // An answer without a code and one with an empty code both mean "not scanned yet"; only
        // the third, c-42, ends the polling. So the server must see at least three polls.
        world.polls = {HttpFixture::json("{}"), HttpFixture::json(R"({"code":""})"),
                       HttpFixture::json(R"({"code":"c-42"})")};
        QrLoginNetUtils net;
        net.setBaseUrl(world.server.url());
        net.setPollInterval(10);
        Spies spies(&net);
        net.requestQrData();
        QVERIFY(spies.url.wait(5000));
        // The self link's value becomes the auth part. Its non-ASCII characters survive only if
        // the answer is decoded as UTF-8, since initTestCase sets the locale codec to ISO-8859-1.
        QCOMPARE(spies.url.at(0).at(0).toString(), QStringLiteral("auth=攝像頭-é&flag=50"));
        QVERIFY(net.isPolling());
        QVERIFY(spies.token.wait(5000));
        QCOMPARE(spies.logging.count(), 1);
        // The token first, then the open id. The test sets no token answer, so both values are the
        // server's defaults.
        QCOMPARE(spies.token.at(0), (QList<QVariant> {QStringLiteral("tk"), QStringLiteral("u10000002")}));
        QVERIFY(!net.isPolling());
        QCOMPARE(spies.failed.count(), 0);

        // The references into the request list hold because the event loop does not turn during
        // these checks, so no new request is added to it.
        const Request& qr = world.server.requests.at(0);
        QCOMPARE(qr.method, QByteArray("POST"));
        QCOMPARE(qr.headers.value("content-type"), QByteArray("application/json"));
        const QJsonObject login = bodyOf(qr).value("login").toObject();
        QCOMPARE(bodyOf(qr).value("client_id").toString(), QStringLiteral("8302157746190385"));
        QCOMPARE(login.value("app_id").toString(), QStringLiteral("4031872265904418"));
        QCOMPARE(login.value("company_id").toString(), QStringLiteral("82539d62f0f54b78"));
        QCOMPARE(login.value("mode").toString(), QStringLiteral("term"));
        QCOMPARE(login.value("product_id").toString(), QStringLiteral("7968e2d41f3c1c45"));

        QCOMPARE(world.server.count("/oauth/access_token"), 1);
        // The token request is the last one only because polling has stopped; a poll sent after
        // the code would take its place.
        const Request& token = world.server.requests.last();
        QCOMPARE(token.path, QByteArray("/oauth/access_token"));
        QCOMPARE(token.method, QByteArray("POST"));
        // Compares the whole object, so an additional field fails as well as a missing one.
        QCOMPARE(bodyOf(token),
                 QJsonObject({{"client_id", "8302157746190385"}, {"code", "c-42"}, {"grant_type", "qr_code"}}));
        // Polls went out empty, and none after the code.
        for (const Request& request : world.server.requests)
            if (request.path.startsWith("/poll/"))
                QVERIFY(request.body.isEmpty());
        QVERIFY(world.server.count("/poll/1") >= 3);
    }

    // The url column tells how far the exchange gets. Empty means the QR answer itself was
    // rejected and no QR text was reported; "auth=&flag=50" means the QR text went out with an
    // empty auth part, as there is no self link, and the failure came from the token step.
    void faultyAnswers_data()
    {
        QTest::addColumn<QByteArray>("qr");
        QTest::addColumn<int>("qrStatus");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<int>("tokenStatus");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("url");
        const QString network = QStringLiteral("Network request failed");
        const QString request = QStringLiteral("QR code request failed");
        const QByteArray goodToken = R"({"access_token":"tk","openid":"u1"})";
        QTest::newRow("code: server error") << QByteArray() << 500 << goodToken << 200 << network << "";
        QTest::newRow("code: no query link")
            << QByteArray(R"({"login":[{"rel":"self","href":"S"}]})") << 200 << goodToken << 200 << request << "";
        QTest::newRow("code: not JSON") << QByteArray("<html>") << 200 << goodToken << 200 << request << "";
        // Relation names are matched with their case: "Query" does not count as "query", so the
        // answer has no query link.
        QTest::newRow("code: relation in capitals")
            << QByteArray(R"({"login":[{"rel":"Query","href":"Q"}]})") << 200 << goodToken << 200 << request << "";
        QTest::newRow("token: server error")
            << QByteArray("self") << 200 << QByteArray("{}") << 500 << network << "auth=&flag=50";
        // Status 200 is not enough: an answer lacking the token or the open id is reported like a
        // failed request.
        QTest::newRow("token: no token") << QByteArray("self") << 200 << QByteArray(R"({"openid":"u1"})") << 200
                                         << network << "auth=&flag=50";
        QTest::newRow("token: no open id")
            << QByteArray("self") << 200 << QByteArray(R"({"access_token":"tk"})") << 200 << network << "auth=&flag=50";
    }
    void faultyAnswers()
    {
        QFETCH(QByteArray, qr);
        QFETCH(int, qrStatus);
        QFETCH(QByteArray, token);
        QFETCH(int, tokenStatus);
        QFETCH(QString, failure);
        QFETCH(QString, url);
        QrServer world;
        // "self": an answer with a query link and no self link.
        if (qr == "self")
            qr = QStringLiteral(R"({"login":[{"rel":"query","href":"%1"}]})")
                     .arg(world.server.url(QStringLiteral("/poll/1")).toString())
                     .toUtf8();
        world.qr = qr;
        // The first poll already brings a code, so rows with a usable QR answer go straight on to
        // the token request.
        world.polls = {HttpFixture::json(R"({"code":"c"})")};
        world.token = HttpFixture::json(token, tokenStatus);
        QrLoginNetUtils net;
        net.setBaseUrl(world.server.url());
        net.setPollInterval(10);
        Spies spies(&net);
        // Replaces the server's handler, so the status applies to whatever is asked and the
        // scripted answers play no part.
        if (qrStatus != 200)
            world.server.handler = [qrStatus](const Request&) { return HttpFixture::json("", qrStatus); };
        net.requestQrData();
        QVERIFY(spies.failed.wait(5000));
        QCOMPARE(spies.failed.count(), 1);
        QCOMPARE(spies.failed.at(0).at(0).toString(), failure);
        QCOMPARE(spies.url.count(), url.isEmpty() ? 0 : 1);
        if (!url.isEmpty())
            QCOMPARE(spies.url.at(0).at(0).toString(), url);
        QCOMPARE(spies.token.count(), 0);
        QVERIFY(!net.isPolling());
    }

    // 100 answers without a code keep polling; the 101st ends it, once.
    // Failed answers count the same way, and every third is reported.
    void pollLimit_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<int>("reported");
        // With a limit of 100, failures 3, 6, up to 99 are reported, which makes 33; the 101st
        // only ends the polling.
        QTest::newRow("empty answers") << true << 0;
        QTest::newRow("unreachable server") << false << 33;
    }
    void pollLimit()
    {
        QFETCH(bool, reachable);
        QFETCH(int, reported);
        QrServer world;
        // Only the poll link points to the unreachable address. The QR request still reaches the
        // server, so polling can start.
        if (!reachable)
            world.qr = qrAnswer(QStringLiteral("S"), HttpFixture::unreachable(QStringLiteral("/poll")).toString());
        QrLoginNetUtils net;
        net.setBaseUrl(world.server.url());
        // The test drives the poll itself.
        net.setPollInterval(3600 * 1000);
        Spies spies(&net);
        net.requestQrData();
        QVERIFY(spies.url.wait(5000));
        // The calls follow each other without a turn of the event loop, so the answers come in
        // afterwards; hence the wait on pollCount() below.
        for (int i = 0; i < QrLoginNetUtils::kPollLimit; ++i)
            net.onTimeOut();
        QTRY_COMPARE_WITH_TIMEOUT(net.pollCount(), QrLoginNetUtils::kPollLimit, 30000);
        QCOMPARE(spies.timeOut.count(), 0);
        QVERIFY(net.isPolling());
        net.onTimeOut();
        QVERIFY(spies.timeOut.wait(5000));
        QVERIFY(!net.isPolling());
        QCOMPARE(spies.failed.count(), reported);
        // Deliberately a fixed time: no second time-out may follow.
        QTest::qWait(50);
        QCOMPARE(spies.timeOut.count(), 1);
    }

    // Refreshing or stopping aborts the open poll, and its late answer (a
    // code) is never reported.
    void staleAnswersAreDropped()
    {
        QrServer world;
        // A held answer leaves the poll open, so there is something to abort.
        Response held = HttpFixture::json(R"({"code":"late"})");
        held.hold = true;
        world.polls = {held};
        QrLoginNetUtils net;
        net.setBaseUrl(world.server.url());
        net.setPollInterval(3600 * 1000);
        Spies spies(&net);
        net.requestQrData();
        QVERIFY(spies.url.wait(5000));
        net.onTimeOut();
        // The poll must have reached the server before the refresh; aborted earlier, it might
        // never be seen there and the dropped count would stay at 0.
        QTRY_COMPARE(world.server.count("/poll/1"), 1);

        // A refresh aborts the open poll, fetches a second QR text and leaves the poll count at 0.
        net.requestQrData();
        QTRY_COMPARE(world.server.dropped, 1);
        QTRY_COMPARE(spies.url.count(), 2);
        QCOMPARE(net.pollCount(), 0);
        net.onTimeOut();
        QTRY_COMPARE(world.server.count("/poll/1"), 2);
        // stop() aborts the second poll in the same way, but asks for no new code.
        net.stop();
        QTRY_COMPARE(world.server.dropped, 2);
        QVERIFY(!net.isPolling());
        // Deliberately a fixed time: the aborted poll may report nothing.
        QTest::qWait(50);
        QCOMPARE(spies.logging.count(), 0);
        QCOMPARE(spies.failed.count(), 0);
        QCOMPARE(net.pollCount(), 0);
    }

    // Deleting it with requests open reports nothing.
    void deletedWithOpenRequests()
    {
        QrServer world;
        Response held = HttpFixture::json("{}");
        held.hold = true;
        world.server.handler = [held](const Request&) { return held; };
        auto* net = new QrLoginNetUtils();
        net->setBaseUrl(world.server.url());
        // The spies outlive the sender, so they would still hold anything emitted during its
        // destruction.
        Spies spies(net);
        net->requestQrData();
        // Deletes only once the server holds the request, so that an open connection is really cut
        // and counted as dropped.
        QTRY_COMPARE(world.server.requests.size(), 1);
        delete net;
        QTRY_COMPARE(world.server.dropped, 1);
        QCOMPARE(spies.failed.count(), 0);
    }

private:
    // A member because the application keeps only a pointer to an installed translator and does
    // not own it.
    QTranslator m_translator;
};

QTEST_GUILESS_MAIN(tst_QrLoginNetUtils)
#include "tst_qrloginnetutils.moc"
