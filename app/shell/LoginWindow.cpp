/*
 * Shows the frameless login window: a picture on the left and, on the right, a stack of four pages
 * in a scroll area. Signals from the pages lead to slots that switch the stack, and sendClosed
 * tells the outside how the window ended, true after a login and false otherwise. fitTo ties the
 * window to its screen: it sets the window size, gives the picture what the form leaves over and
 * has drawPicture render it again when its size or pixel ratio changed. The mouse handlers move
 * the window, as it has no system title bar.
 */
#include "LoginWindow.h"

#include "AccountLoginWidget.h"
#include "IconButton.h"
#include "MsgTipToast.h"
#include "NetworkManager.h"
#include "QrLoginWidget.h"
#include "ResUtils.h"
#include "ScreenFit.h"
#include "SdkManager.h"
#include "UserManager.h"
#include "UserRegisterWidget.h"
#include "UserRetrievePwdWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// At full size the picture takes 618 of the 1098 px, which leaves 480 for the form.
constexpr int kWidth = 1098;
constexpr int kHeight = 657;
constexpr int kPictureWidth = 618;
// What the pages need beside the picture.
constexpr int kFormWidth = kWidth - kPictureWidth;
// Equal to the border radius in the frame's style sheet; the two have to change together, or the
// picture's corners stop matching the frame's.
constexpr int kRadius = 20;

// The pages' stack: as wide as its widest page, as tall as the page it
// shows. As tall as the tallest page, a shorter one was stretched to that
// height in the scroll area, its foot (the way back to Log In) below the
// window.
class PageStack : public QStackedWidget
{
public:
    // Another page can mean another height, so the surrounding layout has to ask for the size
    // hints again.
    explicit PageStack(QWidget* parent) : QStackedWidget(parent)
    {
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override { return shown(QStackedWidget::sizeHint(), &QWidget::sizeHint); }
    QSize minimumSizeHint() const override
    {
        return shown(QStackedWidget::minimumSizeHint(), &QWidget::minimumSizeHint);
    }
    // A page without a height-for-width answers -1, and the stack's own answer is used then.
    int heightForWidth(int width) const override
    {
        const int height = currentWidget() ? currentWidget()->heightForWidth(width) : -1;
        return height >= 0 ? height : QStackedWidget::heightForWidth(width);
    }

private:
    // Joins the width of the whole stack with the height of the current page. With pages of
    // 400x500 and 446x600, showing the first gives 446x500. `hint` selects which of the two size
    // hints is asked, and an empty stack keeps `all`.
    QSize shown(const QSize& all, QSize (QWidget::*hint)() const) const
    {
        return currentWidget() ? QSize(all.width(), (currentWidget()->*hint)().height()) : all;
    }
};
} // namespace

// The order matters: initConnect and initData use the widgets that initView creates, and placeOn
// redraws the picture whose name initData has chosen.
LoginWindow::LoginWindow(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // Lets the desktop show through outside the frame's rounded corners, where paintEvent draws
    // the shadow.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(tr("app_name_wardeye_pro"));
    initView();
    initConnect();
    initData();
    placeOn(nullptr);
    if (!NetworkManager::getInstance()->isNetWorkOnline())
        MsgTipToast::showMisTips(tr("toast_network_request_failed"), this);
}

void LoginWindow::initView()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("MainWidget"));
    frame->setStyleSheet(QStringLiteral("QFrame#MainWidget{border-style:solid;border-width:0px;border-color:rgba(0, "
                                        "0, 0, 0.2);border-radius:20px;background:#FFFFFF}"));
    auto* windowLayout = new QVBoxLayout(this);
    // This margin is the rim in which the shadow stays visible; the frame covers the rest of the
    // window.
    windowLayout->setContentsMargins(3, 3, 3, 3);
    windowLayout->setSpacing(0);
    windowLayout->addWidget(frame);

    m_pictureLabel = new QLabel(frame);
    m_pictureLabel->setObjectName(QStringLiteral("LoginPicture"));
    m_pictureLabel->setFixedSize(kPictureWidth, kHeight);

    m_closeBtn = new IconButton(frame);
    m_closeBtn->setObjectName(QStringLiteral("CloseBtn"));
    m_closeBtn->setFixedSize(26, 26);
    m_closeBtn->setIconName(QStringLiteral("login_close"));
    m_closeBtn->setIconSize(20, 20);
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setToolTip(tr("btn_text_quit"));

    m_stack = new PageStack(frame);
    m_stack->setObjectName(QStringLiteral("PageStack"));
    m_accountPage = new AccountLoginWidget(m_stack);
    m_qrPage = new QrLoginWidget(m_stack);
    m_registerPage = new UserRegisterWidget(m_stack);
    m_retrievePwdPage = new UserRetrievePwdWidget(m_stack);
    // The page constants double as stack indexes. insertWidget appends when an index is out of
    // range, so the constants must run from 0 in this order for setCurrentIndex to reach the right
    // page.
    m_stack->insertWidget(AccountPage, m_accountPage);
    m_stack->insertWidget(QrPage, m_qrPage);
    m_stack->insertWidget(RegisterPage, m_registerPage);
    m_stack->insertWidget(RetrievePwdPage, m_retrievePwdPage);
    m_stack->setCurrentIndex(AccountPage);

    // The pages scroll where the screen is less tall than they are.
    auto* scroll = new QScrollArea(frame);
    // fitTo finds the scroll area by this name.
    scroll->setObjectName(QStringLiteral("PageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent}"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_stack);
    // Has to follow setWidget, which turns the background filling of its widget on.
    m_stack->setAutoFillBackground(false);

    auto* right = new QVBoxLayout();
    right->setContentsMargins(14, 14, 14, 14);
    right->setSpacing(0);
    right->addWidget(m_closeBtn, 0, Qt::AlignRight);
    right->addWidget(scroll, 1);

    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(m_pictureLabel);
    frameLayout->addLayout(right);
}

void LoginWindow::initConnect()
{
    // The account page leads to the other three, the QR page to registration or back, and the last
    // two only back to the account page.
    connect(m_closeBtn, &QPushButton::clicked, this, &LoginWindow::onCloseBtnClicked);
    connect(NetworkManager::getInstance(), &NetworkManager::sendNetOnlineStateChange, this,
            &LoginWindow::onNetStateChange);
    connect(m_accountPage, &AccountLoginWidget::sendQrLogin, this, &LoginWindow::onQrLogin);
    connect(m_accountPage, &AccountLoginWidget::sendRegister, this, &LoginWindow::onRegister);
    connect(m_accountPage, &AccountLoginWidget::sendRetPwd, this, &LoginWindow::onRetPwd);
    connect(m_qrPage, &QrLoginWidget::sendRegister, this, &LoginWindow::onRegister);
    connect(m_qrPage, &QrLoginWidget::sendAccountLogin, this, &LoginWindow::onAccountLogin);
    connect(m_registerPage, &UserRegisterWidget::sendAccountLogin, this, &LoginWindow::onAccountLogin);
    connect(m_retrievePwdPage, &UserRetrievePwdWidget::sendAccountLogin, this, &LoginWindow::onAccountLogin);
}

// The picture's name is kept in m_pictureName, so drawPicture can render it again for another size
// or ratio without asking for the language.
void LoginWindow::initData()
{
    QString picture;
    switch (ResUtils::getSystemLanguage()) {
    case 2:
        picture = QStringLiteral("login_info_en");
        break;
    case 3:
        picture = QStringLiteral("login_info_tw");
        break;
    default:
        picture = QStringLiteral("login_info");
        break;
    }
    m_pictureName = picture;
    drawPicture();
    m_accountPage->initData();
}

// Cheap to call often: it returns at once when the label already holds a picture of the right
// ratio and pixel size. The label's minimum size is read because setFixedSize sets it, so it is
// right even before the layout has run.
void LoginWindow::drawPicture()
{
    const qreal ratio = devicePixelRatioF();
    const QPixmap* shown = m_pictureLabel->pixmap();
    const QSize side = m_pictureLabel->minimumSize();
    // The size is rounded as in framedPicture, or the two would never agree and each call would
    // draw again. For 618x657 at ratio 1.5 both give 927x986.
    if (shown && !shown->isNull() && qFuzzyCompare(shown->devicePixelRatioF(), ratio)
        && shown->size() == (QSizeF(side) * ratio).toSize())
        return;
    m_pictureLabel->setPixmap(framedPicture(m_pictureName, ratio, side));
}

// The form keeps its 480 px and the picture gives way. A window 900 px wide leaves the picture
// 420; one of 500 px leaves 20, which is not more than twice the corner radius (40), so the
// picture is hidden.
void LoginWindow::fitTo(const QScreen* screen)
{
    const QSize size = ScreenFit::bounded(QSize(kWidth, kHeight), ScreenFit::areaOf(screen));
    setFixedSize(size);
    // The pages scroll only where the window is less tall than they were
    // drawn for; at full height they stand as they are.
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("PageScroll")))
        scroll->setVerticalScrollBarPolicy(size.height() < kHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QSize side(qMax(0, size.width() - kFormWidth), size.height());
    m_pictureLabel->setFixedSize(side);
    m_pictureLabel->setVisible(side.width() > 2 * kRadius);
    drawPicture();
}

void LoginWindow::placeOn(QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The size is settled before centring, since the centred position depends on it.
    fitTo(screen);
    ScreenFit::centreOn(this, screen);
}

bool LoginWindow::event(QEvent* event)
{
    // Shown on, or moved to, a screen of another size or pixel ratio.
    if (event->type() == QEvent::ScreenChangeInternal)
        fitTo(screen());
    // Show covers a ratio that changed before the window appeared. After a screen change fitTo has
    // already drawn, and this second call finds nothing to do.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        drawPicture();
    return QWidget::event(event);
}

// Returns a null pixmap when the image cannot be loaded or the side is empty; an invalid `wanted`
// stands for the full 618x657.
QPixmap LoginWindow::framedPicture(const QString& name, qreal ratio, const QSize& wanted)
{
    const QPixmap source = ResUtils::getImagePixmap(name);
    if (source.isNull())
        return source;
    // Fills the side without distortion (the middle of the picture, scaled
    // up), rounded only where the window's corners are. Drawn in one pass:
    // it is on the way to the first window a user sees.
    const QSizeF side = wanted.isValid() ? QSizeF(wanted) : QSizeF(kPictureWidth, kHeight);
    if (side.isEmpty())
        return QPixmap();
    // The larger factor fills both directions, and the overhang is cut off evenly. A source of
    // 309x400 for 618x657 gets max(2, 1.64) = 2, so 309x328.5 of it is used, starting 35.75 px
    // from the top.
    const double scale = std::max(side.width() / source.width(), side.height() / source.height());
    const QSizeF cut(side.width() / scale, side.height() / scale);
    const QRectF from((source.width() - cut.width()) / 2, (source.height() - cut.height()) / 2, cut.width(),
                      cut.height());
    // At the screen's own pixels: scaled by the window system after, it
    // would be blurred.
    QPixmap framed((side * ratio).toSize());
    // Set before painting, so the drawing below works in logical units while the pixmap holds
    // device pixels.
    framed.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, and the corners outside the clip are not painted over.
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath leftRounded;
    // The path is one radius wider than the picture, so its right-hand curves fall outside and
    // only the left corners come out rounded.
    leftRounded.addRoundedRect(QRectF(0, 0, side.width() + kRadius, side.height()), kRadius, kRadius);
    painter.setClipPath(leftRounded);
    painter.drawPixmap(QRectF(QPointF(0, 0), side), source, from);
    return framed;
}

int LoginWindow::currentPage() const
{
    return m_stack->currentIndex();
}

// Only reports the wish to close; the window does not close itself here.
void LoginWindow::onCloseBtnClicked()
{
    emit sendClosed(false);
}

void LoginWindow::onLoginFinished()
{
    qInfo().noquote() << QStringLiteral("登录成功");
    if (m_stack->currentIndex() == AccountPage)
        m_accountPage->onLoginFinished();
    // The temporary sign-in data is emptied before sendClosed(true), so a directly connected
    // receiver no longer finds it.
    UserManager::getInstance()->setTemporaryPwd(QString());
    // The account a reset left for this sign-in has served: the next login
    // window opens on the account signed in with.
    UserManager::getInstance()->setTemporaryAccount(QString());
    UserManager::getInstance()->setTemporaryAreaCode(QString());
    emit sendClosed(true);
}

void LoginWindow::onNetStateChange(bool online)
{
    // The SDK is told of both changes, loss and return, before the user sees the toast.
    SdkManager::getInstance()->setNetState(online);
    MsgTipToast::showMisTips(online ? tr("toast_network_restored") : tr("toast_network_disconnected"), this);
}

void LoginWindow::onQrLogin()
{
    m_stack->setCurrentIndex(QrPage);
    // Runs on each switch to the page, as with the account and password pages; registration is
    // shown without such a call.
    m_qrPage->initData();
}

void LoginWindow::onAccountLogin()
{
    m_stack->setCurrentIndex(AccountPage);
    m_accountPage->initData();
}

void LoginWindow::onRegister()
{
    m_stack->setCurrentIndex(RegisterPage);
}

void LoginWindow::onRetPwd()
{
    m_retrievePwdPage->initData();
    m_stack->setCurrentIndex(RetrievePwdPage);
}

// A left press starts the drag and records the grab distance, which the moves then keep. Presses
// that a child widget accepts, such as those on a button, do not arrive here.
void LoginWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_lastPos = event->globalPos();
        m_grab = ScreenFit::grabAt(this, m_lastPos);
    }
    QWidget::mousePressEvent(event);
}

void LoginWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed) {
        // With the pointer where the user sees it, also across screens.
        m_lastPos = event->globalPos();
        move(ScreenFit::draggedTo(this, m_lastPos, m_grab));
    }
    QWidget::mouseMoveEvent(event);
}

void LoginWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left button ends the drag; another button released meanwhile leaves it running.
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // Wholly in reach where the drag ends.
        ScreenFit::pullIn(this);
    }
    QWidget::mouseReleaseEvent(event);
}

// Draws the shadow as nested outlines, from the innermost (k = 0) outwards, each fainter than the
// one before until the floor is reached: alpha is 150 for k = 0, 82 for k = 1 and 55 for k = 2.
// From k = 5 on the formula gives 0 or less, and the clamp holds it at 1.
void LoginWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (int k = 0; k < m_shadowWidth; ++k) {
        const int inset = m_shadowWidth - k;
        const int alpha = std::clamp(static_cast<int>(150 - 30 * std::sqrt(5.0 * k)), 1, 225);
        painter.setPen(QColor(150, 150, 150, alpha));
        painter.drawRoundedRect(rect().adjusted(inset, inset, -inset, -inset), 22, 22);
    }
    // Ended by hand, so this painter is no longer active on the window when the base handler runs.
    painter.end();
    QWidget::paintEvent(event);
}

// A close that comes from the window system is reported like a press on the close button, as an
// end without login.
void LoginWindow::closeEvent(QCloseEvent* event)
{
    emit sendClosed(false);
    QWidget::closeEvent(event);
}
