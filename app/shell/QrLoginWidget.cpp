/*
 * Lays out the scan-to-log-in page and turns it as the code's state changes. A stack holds the
 * code at index 0 and a mask at index 1, and the mask carries two overlays, one for a scanned code
 * and one for a failure. Opening the page or pressing refresh requests a code from the exchange
 * object, whose signals come back to the slots here: a URL is drawn as a code, a scan or failure
 * turns the stack to the mask, and a token goes on to SdkManager.
 */
#include "QrLoginWidget.h"

#include "BasicPushButton.h"
#include "IconLabel.h"
#include "MsgTipToast.h"
#include "QRcodeEncode.h"
#include "QrLoginNetUtils.h"
#include "ResUtils.h"
#include "SdkManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Side in pixels shared by the stack, the mask and both overlays, so that an overlay covers the
// code exactly.
constexpr int kCodeSize = 215;

// Builds a square panel with an icon and the given widgets below it, held in the middle by a
// stretch at each end. It is returned hidden, so nothing covers the mask until showOverlay() picks
// a panel.
QWidget* makeOverlay(QWidget* parent, const QString& iconName, std::initializer_list<QWidget*> below)
{
    auto* overlay = new QWidget(parent);
    overlay->setFixedSize(kCodeSize, kCodeSize);
    auto* layout = new QVBoxLayout(overlay);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    auto* icon = new IconLabel(iconName, overlay);
    icon->setFixedSize(42, 42);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    for (QWidget* widget : below) {
        // The callers may create these widgets without a parent; from here on the overlay owns and
        // deletes them.
        widget->setParent(overlay);
        layout->addWidget(widget, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    overlay->hide();
    return overlay;
}

} // namespace

// The view comes first because initConnect() connects the buttons that it creates.
QrLoginWidget::QrLoginWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
}

QrLoginWidget::~QrLoginWidget()
{
    // The exchange object has no parent to delete it. The pointer is still null if no code was
    // ever requested, and deleting null does nothing.
    delete m_netUtils;
}

void QrLoginWidget::initView()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(46, 46, 46, 46);
    layout->setAlignment(Qt::AlignCenter);

    auto* title = new QLabel(tr("article_title_log_in_scanning"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel{font:bold;font-size:32px;color:#5A80E5}"));
    auto* subTitle = new QLabel(tr("article_title_phone_scan"), this);
    subTitle->setStyleSheet(QStringLiteral("QLabel{font:bold;font-size:18px;}"));
    auto* hint = new QLabel(tr("text_scan_qr_code"), this);
    hint->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:#999999}"));
    // Wrapped rather than widening the page over the login picture.
    for (QLabel* label : {title, subTitle, hint}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
    }
    // Full width, centred by the labels themselves: a wrapped label placed
    // by the layout's alignment would keep one line's height.
    layout->addWidget(title, 1);
    layout->addWidget(subTitle);
    layout->addWidget(hint);
    layout->addSpacing(30);

    m_codeStack = new QStackedWidget(this);
    m_codeStack->setFixedSize(kCodeSize, kCodeSize);
    auto* codeFrame = new QFrame(m_codeStack);
    codeFrame->setStyleSheet(QStringLiteral("QFrame{border-style:solid;border-width:1px;border-color:#DDDDDD;"
                                            "background-color:#FFFFFF;border-radius:10px}"));
    auto* codeLayout = new QVBoxLayout(codeFrame);
    // onQueryUrl() relies on these margins: 12 on each side make the 24 it subtracts from the
    // stack's side.
    codeLayout->setContentsMargins(12, 12, 12, 12);
    m_codeLabel = new QLabel(codeFrame);
    m_codeLabel->setObjectName(QStringLiteral("codeLabel"));
    m_codeLabel->setStyleSheet(QStringLiteral("QLabel{border:none}"));
    codeLayout->addWidget(m_codeLabel);
    // The order of adding sets the indexes that the slots use: this frame becomes 0, the mask
    // below becomes 1.
    m_codeStack->addWidget(codeFrame);

    auto* mask = new QLabel(m_codeStack);
    mask->setFixedSize(kCodeSize, kCodeSize);
    mask->setPixmap(ResUtils::getImagePixmap(QStringLiteral("qr_mask")).scaled(kCodeSize, kCodeSize));
    auto* scannedText = new QLabel(tr("toast_scan_successful"));
    scannedText->setStyleSheet(QStringLiteral("QLabel{color:#666666}"));
    m_scannedOverlay = makeOverlay(mask, QStringLiteral("login_finished"), {scannedText});
    m_scannedOverlay->setObjectName(QStringLiteral("scannedOverlay"));
    m_stateLabel = new QLabel();
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_stateLabel->setFixedHeight(22);
    m_stateLabel->setStyleSheet(QStringLiteral("QLabel{color:#666666}"));
    m_refreshBtn = new BasicPushButton();
    m_refreshBtn->setObjectName(QStringLiteral("refreshButton"));
    m_refreshBtn->setText(tr("btn_text_click_refresh"), Color7);
    // Both overlays are children of the mask at the same place, so they appear only with index 1
    // and at most one may be visible at a time.
    m_failureOverlay = makeOverlay(mask, QStringLiteral("login_warning"), {m_stateLabel, m_refreshBtn});
    m_failureOverlay->setObjectName(QStringLiteral("failureOverlay"));
    m_codeStack->addWidget(mask);
    layout->addWidget(m_codeStack, 0, Qt::AlignHCenter);
    layout->addSpacing(50);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(0);
    m_accountLoginBtn = new BasicPushButton(this);
    m_accountLoginBtn->setObjectName(QStringLiteral("accountLoginButton"));
    m_accountLoginBtn->setText(tr("btn_text_account_login"));
    m_registerBtn = new BasicPushButton(this);
    m_registerBtn->setObjectName(QStringLiteral("registerButton"));
    m_registerBtn->setText(tr("btn_text_free_registration"), Color3);
    row->addStretch();
    row->addWidget(m_accountLoginBtn);
    row->addSpacing(67);
    row->addWidget(m_registerBtn);
    row->addStretch();
    layout->addLayout(row);
}

void QrLoginWidget::initConnect()
{
    connect(m_accountLoginBtn, &QPushButton::clicked, this, &QrLoginWidget::sendAccountLogin);
    connect(m_registerBtn, &QPushButton::clicked, this, &QrLoginWidget::sendRegister);
    connect(m_refreshBtn, &QPushButton::clicked, this, &QrLoginWidget::onRefreshQr);
}

// The early return keeps the connections from being made twice, and making them before the object
// is handed out means that no answer to a request is missed.
QrLoginNetUtils* QrLoginWidget::netUtils()
{
    if (m_netUtils)
        return m_netUtils;
    m_netUtils = new QrLoginNetUtils();
    connect(m_netUtils, &QrLoginNetUtils::sendRequestFailed, this, &QrLoginWidget::onRequestFailed);
    connect(m_netUtils, &QrLoginNetUtils::sendQueryUrl, this, &QrLoginWidget::onQueryUrl);
    connect(m_netUtils, &QrLoginNetUtils::sendLogging, this, &QrLoginWidget::onLogging);
    connect(m_netUtils, &QrLoginNetUtils::sendToken, this, &QrLoginWidget::onToken);
    connect(m_netUtils, &QrLoginNetUtils::sendQueryTimeOut, this, &QrLoginWidget::onQueryTimeOut);
    return m_netUtils;
}

void QrLoginWidget::initData()
{
    netUtils()->requestQrData();
}

// The stack is left as it is: the failure overlay stays up until onQueryUrl() brings the code page
// back.
void QrLoginWidget::onRefreshQr()
{
    netUtils()->requestQrData();
}

void QrLoginWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window hides its pages spontaneously; the code stays
    // valid then. Leaving the page ends the session.
    if (!event->spontaneous() && m_netUtils)
        m_netUtils->stop();
}

void QrLoginWidget::onQueryUrl(const QString& url)
{
    // The code page must be current before the label is measured, since a label on the page behind
    // counts as not visible.
    m_codeStack->setCurrentIndex(0);
    // The label's size once laid out; before the page is first shown, the
    // room the frame leaves inside the stack.
    QSize size = m_codeLabel->size();
    // The fallback is 215 - 24 = 191 pixels a side.
    if (!m_codeLabel->isVisible() || size.isEmpty())
        size = QSize(kCodeSize - 24, kCodeSize - 24);
    QPixmap pixmap(size);
    // A new pixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    QRcodeEncode::getInstance()->gernerateQRCode(url, pixmap, 10);
    // Fast scaling does not smooth, so the edges of the code's squares stay sharp for the camera.
    m_codeLabel->setPixmap(pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    m_codeLabel->show();
}

void QrLoginWidget::showOverlay(QWidget* overlay)
{
    m_codeStack->setCurrentIndex(1);
    // Hiding the other overlay matters when the state changes without a new code in between, such
    // as a scanned code that then expires.
    QWidget* other = overlay == m_scannedOverlay ? m_failureOverlay : m_scannedOverlay;
    other->hide();
    // The stack's size serves for the mask, which is equally large. With both at 215 the offset is
    // (215 - 215) / 2 = 0 each way.
    overlay->move((m_codeStack->width() - overlay->width()) / 2, (m_codeStack->height() - overlay->height()) / 2);
    overlay->show();
}

void QrLoginWidget::onLogging()
{
    showOverlay(m_scannedOverlay);
}

// Expiry and a failed request share this overlay and its refresh button; only the text differs.
void QrLoginWidget::showFailure(const QString& state)
{
    m_stateLabel->setText(state);
    showOverlay(m_failureOverlay);
}

void QrLoginWidget::onQueryTimeOut()
{
    showFailure(tr("article_title_qr_code_invalid"));
}

// The message received is dropped, and the user sees fixed translated texts in a toast and on the
// overlay.
void QrLoginWidget::onRequestFailed(const QString& msg)
{
    Q_UNUSED(msg);
    MsgTipToast::showMisTips(tr("toast_network_failed"), this);
    showFailure(tr("article_title_qr_code_request_failed"));
}

// The page shown does not change here, so a scanned overlay stays up while the login runs.
void QrLoginWidget::onToken(const QString& token, const QString& userId)
{
    SdkManager::getInstance()->qrCodeLogin(token, userId);
}
