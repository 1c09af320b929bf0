#pragma once

#include <QWidget>

class BasicPushButton;
class QLabel;
class QrLoginNetUtils;
class QStackedWidget;

// Page 1 of the login window: a QR code for the mobile app to scan. It
// follows the code's state (shown, scanned, expired, failed) and hands the
// token the exchange delivers to SdkManager::qrCodeLogin; the login then
// completes like an account login. Polling stops while the page is hidden.
// GUI thread only.
class QrLoginWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QrLoginWidget(QWidget* parent = nullptr);
    ~QrLoginWidget() override;

    // Asks for a new code; called each time the page is shown.
    void initData();
    // The code exchange, made on first use: the login window opens on the
    // account page, and the network stack is not loaded for a page that is
    // never shown.
    QrLoginNetUtils* netUtils();

signals:
    void sendRegister();
    void sendAccountLogin();

public slots:
    void onRequestFailed(const QString& msg);
    void onQueryUrl(const QString& url);
    void onLogging();
    void onToken(const QString& token, const QString& userId);
    void onQueryTimeOut();
    void onRefreshQr();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void initView();
    void initConnect();
    // The mask page with one of its two overlays, centred on the stack.
    void showOverlay(QWidget* overlay);
    void showFailure(const QString& state);

    QrLoginNetUtils* m_netUtils = nullptr;
    QStackedWidget* m_codeStack = nullptr;
    QLabel* m_codeLabel = nullptr;
    QWidget* m_scannedOverlay = nullptr;
    QWidget* m_failureOverlay = nullptr;
    QLabel* m_stateLabel = nullptr;
    BasicPushButton* m_refreshBtn = nullptr;
    BasicPushButton* m_accountLoginBtn = nullptr;
    BasicPushButton* m_registerBtn = nullptr;
};
