#ifndef WARDEYE_QRLOGINNETUTILS_H
#define WARDEYE_QRLOGINNETUTILS_H

#include "LoginHrefInfo.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The QR-code login's exchange with the cloud's web server: it asks for a
// code link (POST "/oauth/qrlogin"), polls the link's query address every
// 500 ms until the phone confirms (a "code" comes back) or 101 answers went
// by without one, then trades the code for an access token and open id
// (POST "/oauth/access_token").
//
// The base address is, in this order: the last setBaseUrl(), the
// environment variable WARDEYE_QR_SERVER, kDefaultBaseUrl.
//
// Every request of a session belongs to it: requestQrData() starts a new
// session and stop() ends one; either aborts what is still open, and an
// answer of an ended session is never reported. Failed answers count toward
// the poll limit, so an unreachable server ends in sendQueryTimeOut().
// A token answer without token or open id is a failed request.
//
// GUI thread only: the answers arrive through its event loop.
class QrLoginNetUtils : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kDefaultBaseUrl = "http://web.wardeye.example";
    static constexpr int kPollLimit = 100;

    explicit QrLoginNetUtils(QObject* parent = nullptr);
    ~QrLoginNetUtils() override;

    void setBaseUrl(const QUrl& url);
    QUrl baseUrl() const;
    // 500 ms unless set.
    void setPollInterval(int ms);
    bool isPolling() const;
    // Answers to the poll counted in this session.
    int pollCount() const { return m_pollCount; }

    void requestQrData();
    void queryToken(const QString& code);
    // Ends the session: no more polls, open requests aborted.
    void stop();

signals:
    void sendRequestFailed(QString msg);
    void sendQueryUrl(QString url);
    void sendLogging();
    void sendToken(QString token, QString userId);
    void sendQueryTimeOut();

public slots:
    void onQrDataRequestFinished(QNetworkReply* reply);
    void onQueryRequestFinished(QNetworkReply* reply);
    void onTokenRequestFinished(QNetworkReply* reply);
    void onTimeOut();

private:
    QNetworkReply* post(QNetworkAccessManager* manager, const QUrl& url, const QByteArray& body);
    // True when the reply is one of this session's open requests; it is no
    // longer open afterwards, and is deleted later either way.
    bool takeOpen(QNetworkReply* reply);
    void abortOpen();
    QUrl endpoint(const QString& path) const;

    QNetworkAccessManager* m_qrManager = nullptr;
    QNetworkAccessManager* m_queryManager = nullptr;
    QNetworkAccessManager* m_tokenManager = nullptr;
    LoginHrefInfo m_hrefInfo;
    QTimer* m_timer = nullptr;
    int m_pollCount = 0;
    QUrl m_baseUrl;
    QSet<QNetworkReply*> m_open;
};

#endif // WARDEYE_QRLOGINNETUTILS_H
