#ifndef WARDEYE_BASEWINDOW_H
#define WARDEYE_BASEWINDOW_H

#include <QFrame>
#include <QPoint>
#include <QRect>

class IconButton;
class QLabel;
class QLayout;

// A frameless top-level window that draws its own title bar (logo, title, an
// area for page buttons, minimise, maximise and close) and soft shadow. The
// title bar moves the window, the 4 px border resizes it, a double-click on
// the title toggles maximised, and a modal window over it dims it. In the
// maximised and full-screen states there is no border, shadow, move or
// resize. GUI thread only.
//
// Maximised and full screen go through showWindowState(). With a window
// manager that asks the manager, as showMaximized() and showFullScreen() do.
// Without one (a bare X server, see WindowManagerSeam) nobody would honour
// the request, so the window takes the screen's available geometry (the
// whole screen for full screen) itself and gets its normal geometry back on
// restore; minimising is then disabled, since nothing could bring the
// window back.
class BaseWindow : public QFrame
{
    Q_OBJECT
public:
    // Where the pointer is: what a press there would drag.
    enum BorderArea : int {
        AreaNone = 0,
        AreaTopLeft = 1,
        AreaTop = 2,
        AreaTopRight = 3,
        AreaRight = 4,
        AreaBottomRight = 5,
        AreaBottom = 6,
        AreaBottomLeft = 7,
        AreaLeft = 8,
        AreaTitle = 9,
    };

    explicit BaseWindow(QWidget* parent = nullptr);
    ~BaseWindow() override;

    void setTitle(const QString& title);
    void setTitleVisible(bool visible);
    // The widget alone fills the central frame.
    void setCentralWidget(QWidget* widget);
    void setCentralLayout(QLayout* layout);
    // The layout of the title bar's page-button area.
    void setCentralBtnLayout(QLayout* layout);

    int borderArea() const { return m_area; }

    // Qt::WindowNoState, Qt::WindowMaximized or Qt::WindowFullScreen (any
    // other state counts as no state); shows the window.
    void showWindowState(Qt::WindowState state);
    // The state as the window base keeps it, with or without a manager.
    bool isWindowMaximized() const;
    bool isWindowFullScreen() const;
    // The geometry the window has, or gets back, in no state.
    QRect normalWindowGeometry() const;

public slots:
    void onMinBtnClicked(bool checked = false);
    void onMaxBtnClicked(bool checked = false);
    void onTitleWidgetDoubleClicked(const QPoint& pos);
    // Closes the window; subclasses may ask first.
    virtual void onCloseBtnClicked(bool checked = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

    void setCursorShape(Qt::CursorShape shape);
    // Sets the area and cursor for a pointer at p (window coordinates) and
    // returns the area.
    int calculateBorder(const QPoint& p);
    // Drags the current area's edges to g (screen coordinates); an edge that
    // would make the window smaller than its minimum stays where it was.
    void resizeWindow(QPoint g);
    // Moves the window with the pointer, now at g (screen coordinates), in
    // the pixels the user sees: the corner keeps its distance from the
    // pointer that the press found, on any screen and across them.
    void moveWindow(QPoint g);
    // Border, shadow room and maximise icon for the window state.
    void updateBtnState();

    QFrame* m_backgroundWidget = nullptr;
    QFrame* m_titleWidget = nullptr;
    QFrame* m_centralWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QFrame* m_btnArea = nullptr;
    IconButton* m_minBtn = nullptr;
    IconButton* m_maxBtn = nullptr;
    IconButton* m_closeBtn = nullptr;
    QFrame* m_overlay = nullptr;

    int m_borderWidth = 4;
    bool m_pressed = false;
    QPoint m_lastPos;
    // The pointer's distance from the window's corner at the press, in the
    // server's pixels.
    QPoint m_grab;
    int m_area = AreaNone;

private:
    void initView();
    void placeOverlay();
    // Enables minimise only where a manager can bring the window back.
    void updateMinimizeButton();
    // A press on `under` (a child) takes the title bar: anywhere in it but
    // on a control.
    bool isTitleArea(const QWidget* under) const;

    // The state kept by the window itself while no manager runs, and the
    // geometry it restores.
    Qt::WindowState m_ownState = Qt::WindowNoState;
    QRect m_restoreGeometry;
};

#endif // WARDEYE_BASEWINDOW_H
