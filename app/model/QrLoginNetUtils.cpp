/*
 * Runs the QR login as a chain of HTTP answers: the answer to requestQrData() starts the poll
 * timer, and a poll answer that brings a code stops it and asks for the token. Each of the three
 * kinds of request has its own network manager, so a finished reply reaches the handler of its
 * step. The handlers share m_open, the replies of the running session, and drop a reply that is
 * not in it. Ending a session is therefore a matter of stopping the timer and emptying that set.
 */
#include "QrLoginNetUtils.h"

#include "JsonUtils.h"

#include <QDebug>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace {

constexpr int kDefaultPollMs = 500;
// Every third failed poll is reported; the others are only logged.
constexpr int kPollErrorReportEvery = 3;

QString errorName(QNetworkReply::NetworkError error)
{
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

// The body as UTF-8 text up to its first zero byte, whatever the locale.
QString bodyText(QNetworkReply* reply)
{
    QByteArray body = reply->readAll();
    const int zero = body.indexOf('\0');
    if (zero >= 0)
        body.truncate(zero);
    return QString::fromUtf8(body);
}

} // namespace

QrLoginNetUtils::QrLoginNetUtils(QObject* parent) : QObject(parent)
{
    m_qrManager = new QNetworkAccessManager(this);
    m_queryManager = new QNetworkAccessManager(this);
    m_tokenManager = new QNetworkAccessManager(this);
    m_timer = new QTimer(this);
    m_timer->setInterval(kDefaultPollMs);
    connect(m_qrManager, &QNetworkAccessManager::finished, this, &QrLoginNetUtils::onQrDataRequestFinished);
    connect(m_queryManager, &QNetworkAccessManager::finished, this, &QrLoginNetUtils::onQueryRequestFinished);
    connect(m_tokenManager, &QNetworkAccessManager::finished, this, &QrLoginNetUtils::onTokenRequestFinished);
    connect(m_timer, &QTimer::timeout, this, &QrLoginNetUtils::onTimeOut);

    const QByteArray fromEnvironment = qgetenv("WARDEYE_QR_SERVER");
    m_baseUrl = QUrl(fromEnvironment.isEmpty() ? QString::fromLatin1(kDefaultBaseUrl)
                                               : QString::fromUtf8(fromEnvironment));
}

QrLoginNetUtils::~QrLoginNetUtils()
{
    // Aborting reports each reply as finished: nothing may be emitted from a
    // half-destroyed object.
    blockSignals(true);
    abortOpen();
}

void QrLoginNetUtils::setBaseUrl(const QUrl& url)
{
    m_baseUrl = url;
}

QUrl QrLoginNetUtils::baseUrl() const
{
    return m_baseUrl;
}

void QrLoginNetUtils::setPollInterval(int ms)
{
    m_timer->setInterval(ms);
}

bool QrLoginNetUtils::isPolling() const
{
    return m_timer->isActive();
}

QUrl QrLoginNetUtils::endpoint(const QString& path) const
{
    // The path of the base address is kept: a base path "/api/" with "/oauth/qrlogin" gives
    // "/api/oauth/qrlogin". Without the chop there would be a double slash.
    QUrl url = m_baseUrl;
    QString base = url.path();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

QNetworkReply* QrLoginNetUtils::post(QNetworkAccessManager* manager, const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = manager->post(request, body);
    m_open.insert(reply);
    return reply;
}

bool QrLoginNetUtils::takeOpen(QNetworkReply* reply)
{
    // Deleted later and not here, because the handlers go on reading the error, headers and body
    // after this returns.
    reply->deleteLater();
    return m_open.remove(reply);
}

void QrLoginNetUtils::abortOpen()
{
    // Taken out first: an aborted reply reports finished at once, and its
    // handler must find it no longer open.
    const QSet<QNetworkReply*> open = std::exchange(m_open, {});
    for (QNetworkReply* reply : open)
        reply->abort();
}

void QrLoginNetUtils::requestQrData()
{
    // Ends the old session first, so that its late answers cannot mix with the new link.
    stop();
    post(m_qrManager, endpoint(QStringLiteral("/oauth/qrlogin")), JsonUtils::getQrLoginData().toUtf8());
}

void QrLoginNetUtils::stop()
{
    m_timer->stop();
    abortOpen();
}

void QrLoginNetUtils::onQrDataRequestFinished(QNetworkReply* reply)
{
    if (!takeOpen(reply))
        return;
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << QStringLiteral("请求登录二维码失败:") << errorName(reply->error());
        emit sendRequestFailed(tr("toast_network_failed"));
        return;
    }
    m_hrefInfo = JsonUtils::getHrefInfo(bodyText(reply));
    // Without a query address there is nothing to poll, so the timer stays off.
    if (m_hrefInfo.queryHref.isEmpty()) {
        emit sendRequestFailed(tr("article_title_qr_code_request_failed"));
        return;
    }
    // The token comes from a response header, not from the body. It is set after getHrefInfo(),
    // whose result replaces the whole record.
    m_hrefInfo.token = QString::fromUtf8(reply->rawHeader("token"));
    emit sendQueryUrl(QStringLiteral("auth=") + m_hrefInfo.selfHref + QStringLiteral("&flag=50"));
    m_pollCount = 0;
    m_timer->start();
}

void QrLoginNetUtils::onTimeOut()
{
    if (m_hrefInfo.queryHref.isEmpty())
        return;
    // Sent on each tick without waiting for the previous answer, so on a slow network several
    // polls can be open at once.
    post(m_queryManager, QUrl(m_hrefInfo.queryHref), QByteArray());
}

void QrLoginNetUtils::onQueryRequestFinished(QNetworkReply* reply)
{
    if (!takeOpen(reply))
        return;
    // Good and failed answers both count. With a limit of 100, answers 1 to 100 keep the session
    // going and the 101st ends it; a failed one is reported when it is answer 3, 6, 9 and so on.
    ++m_pollCount;
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << QStringLiteral("请求扫码状态失败:") << errorName(reply->error());
        if (m_pollCount > kPollLimit) {
            stop();
            emit sendQueryTimeOut();
        } else if (m_pollCount % kPollErrorReportEvery == 0) {
            emit sendRequestFailed(tr("toast_network_failed"));
        }
        return;
    }
    const QString code = JsonUtils::getQueryCode(bodyText(reply));
    if (!code.isEmpty()) {
        // Stopping aborts the other open polls, so a second answer with a code cannot start a
        // second token request. It must come before queryToken(), whose own request it would
        // otherwise abort.
        stop();
        emit sendLogging();
        queryToken(code);
    } else if (m_pollCount > kPollLimit) {
        stop();
        emit sendQueryTimeOut();
    }
}

void QrLoginNetUtils::queryToken(const QString& code)
{
    // The request joins m_open like the others, so stop() can still cancel the login at this step.
    post(m_tokenManager, endpoint(QStringLiteral("/oauth/access_token")), JsonUtils::getTokenQueryData(code).toUtf8());
}

void QrLoginNetUtils::onTokenRequestFinished(QNetworkReply* reply)
{
    if (!takeOpen(reply))
        return;
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << QStringLiteral("获取token失败:") << errorName(reply->error());
        emit sendRequestFailed(tr("toast_network_failed"));
        return;
    }
    const QPair<QString, QString> token = JsonUtils::getTokenInfo(bodyText(reply));
    if (token.first.isEmpty() || token.second.isEmpty()) {
        emit sendRequestFailed(tr("toast_network_failed"));
        return;
    }
    emit sendToken(token.first, token.second);
}
