#ifndef WARDEYE_LOGINWINDOW_H
#define WARDEYE_LOGINWINDOW_H

#include <QPixmap>
#include <QPoint>
#include <QWidget>

class AccountLoginWidget;
class IconButton;
class QLabel;
class QScreen;
class QStackedWidget;
class QrLoginWidget;
class UserRegisterWidget;
class UserRetrievePwdWidget;

// The window shown while nobody is logged in: a fixed-size frameless window
// with a picture on the left and four pages on the right (account login, QR
// login, registration, password retrieval), bounded by the screen it is on.
// On a screen smaller than its 1098 x 657, the picture gives up width and
// the pages scroll. The whole window drags; it does not resize. sendClosed
// tells MainObject whether it was left by a login (true) or closed by the
// user (false). GUI thread only.
class LoginWindow : public QWidget
{
    Q_OBJECT
public:
    // Indexes of the page stack ("PageStack").
    enum Page : int {
        AccountPage = 0,
        QrPage = 1,
        RegisterPage = 2,
        RetrievePwdPage = 3,
    };

    explicit LoginWindow(QWidget* parent = nullptr);

    int currentPage() const;
    // The picture of that name as the left side shows it: filling the side
    // and rounded at the window's corners, drawn for a screen of that
    // device pixel ratio.
    // The side is 618 x 657, narrower on a small screen.
    static QPixmap framedPicture(const QString& name, qreal ratio = 1.0, const QSize& side = QSize());
    // Sizes the window for `screen` (null: the primary one), bounded by its
    // available geometry, and centres it there.
    void placeOn(QScreen* screen);
    AccountLoginWidget* accountPage() const { return m_accountPage; }
    QrLoginWidget* qrPage() const { return m_qrPage; }
    UserRegisterWidget* registerPage() const { return m_registerPage; }
    UserRetrievePwdWidget* retrievePwdPage() const { return m_retrievePwdPage; }

signals:
    void sendClosed(bool loginFinish);

public slots:
    void onCloseBtnClicked();
    // The account layer reports the login complete: the account page stores
    // the account when it is on display, and the window reports it is done.
    void onLoginFinished();
    void onNetStateChange(bool online);
    void onQrLogin();
    void onAccountLogin();
    void onRegister();
    void onRetPwd();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The picture is drawn again for the screen's pixel ratio.
    bool event(QEvent* event) override;
    // A close the window manager asks for counts as the close button.
    void closeEvent(QCloseEvent* event) override;

private:
    void initView();
    void initConnect();
    void initData();
    void drawPicture();
    // The window's size for `screen`: 1098 x 657 where it fits; on a smaller
    // screen the picture gives up width and the page scrolls.
    void fitTo(const QScreen* screen);

    QString m_pictureName;
    IconButton* m_closeBtn = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QStackedWidget* m_stack = nullptr;
    AccountLoginWidget* m_accountPage = nullptr;
    QrLoginWidget* m_qrPage = nullptr;
    UserRegisterWidget* m_registerPage = nullptr;
    UserRetrievePwdWidget* m_retrievePwdPage = nullptr;
    int m_shadowWidth = 5;
    bool m_pressed = false;
    QPoint m_lastPos;
    // The pointer's distance from the window's corner at the press, in the
    // server's pixels.
    QPoint m_grab;
};

#endif // WARDEYE_LOGINWINDOW_H
