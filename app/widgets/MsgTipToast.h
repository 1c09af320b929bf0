#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

class QTimer;

// A short notice floating over a widget or above a screen point: opaque for
// two seconds, then fading out in ten steps, after which it deletes itself.
// It is a window of its own and never takes focus; no caller may keep a
// pointer to it. GUI thread only.
//
// It shows above the window it belongs to (the widget's window, or the
// window under the point): the window manager knows it as that window's
// transient, and it is raised when it shows, also where no manager runs.
//
// Toasts shown together never cover each other: the newest stands where a
// toast alone would, and those on screen there move out of its way, in a
// column below it (above it when the window has no room below), the newer
// nearer. When the window has no room for them all, the new one waits,
// unshown, until one has gone. A text already on screen, or waiting, is not shown a
// second time: the toast on screen stays opaque for another two seconds.
class MsgTipToast : public QWidget
{
    Q_OBJECT

public:
    // Centred on `widget` (a null widget leaves the toast where it was made),
    // and kept within the widget's window: text too wide for the window
    // wraps, at spaces where it can and anywhere in a long path. While a
    // modal question is open over that window, the toast stands clear of
    // it: just below it, else just above it, within the window where it
    // has room, else on the question's screen. Stacked with the toasts on
    // screen as above. The widget of a hidden window gives way to the window
    // shown (the active one), when one is.
    static void showMisTips(const QString& text, QWidget* widget);
    // Above `point` (global coordinates): centred on it horizontally when
    // `center`, else with its left edge at the point's x. Stacked within the
    // point's screen.
    static void showMisTips(const QString& text, const QPoint& point, bool center);

    // A toast with the entry points' look (black at 0.6 behind white text,
    // radius 4), neither placed nor shown; it deletes itself once shown and
    // faded.
    static MsgTipToast* makeToast(const QString& text);

    // The size of a notice box for `text`: one line per "\n"-separated piece,
    // 4 px between lines, 8 px above and below, 15 px either side.
    static QSize tipSize(const QFontMetrics& metrics, const QString& text);

    // `widget` only names where the toast belongs: the toast has no parent.
    explicit MsgTipToast(const QString& text, QWidget* widget = nullptr);
    // Leaves the stack: the toasts waiting for room are placed again.
    ~MsgTipToast() override;

    // An invalid colour selects ColorType 1.
    void setText(const QString& text, QColor color = QColor());
    QString text() const;
    // The window it shows above, if any.
    QWidget* owner() const { return m_owner; }
    // Back to opaque for the whole stay, as when it was shown.
    void renew();
    void setTextColor(QColor color);
    void setBackgroundColor(QColor color);
    void setBackgroundAlphaF(double alpha);
    void setRadius(int radius);
    void centerDisplay(QWidget* widget);
    // Wraps the text into lines of at most `width` px (the box grows 30 px
    // wider) when it is wider; text() keeps the words as given.
    void fitWidth(int width);

public slots:
    void onTimeout();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The toasts shown by the entry points and still on screen, in the order
    // shown, and those waiting for room, in the order they will show.
    static QList<MsgTipToast*> shownToasts();
    static QList<MsgTipToast*> waitingToasts();
    // Shows the toast at its wanted spot, moving those on screen out of its
    // way, or queues it.
    void present(const QPoint& wanted, const QRect& bounds);
    // Where the toasts on screen go, those that move, when this one shows
    // at `m_wanted`; false when they do not all fit.
    bool planPlaces(QList<QPair<MsgTipToast*, QPoint>>* places) const;
    // Moves the toasts as planned and shows this one.
    void showPlanned(const QList<QPair<MsgTipToast*, QPoint>>& places);
    // The top-left where it covers none of `taken`: `m_wanted` when free,
    // else just below (or, not `below`, above) one of them, within
    // `m_bounds`.
    bool findRoomAmong(const QList<QRect>& taken, bool below, QPoint* at) const;
    // A toast on screen or waiting with this text, if any.
    static MsgTipToast* withText(const QString& text);
    // Shows the waiting toasts that now have room, in order.
    static void showWaiting();
    // Shows it at `at` above the window it belongs to.
    void showOnTop(const QPoint& at);

    QString m_text;
    // The text as drawn: m_text, or m_text wrapped by fitWidth.
    QString m_shown;
    QColor m_textColor;
    QColor m_backgroundColor;
    double m_backgroundAlphaF = 1.0;
    int m_radius = 2;
    int m_duration = 2000;
    QTimer* m_timer = nullptr;
    // The opaque stay, restarted by renew().
    QTimer* m_stayTimer = nullptr;
    // Where the entry point placed it, and the area (the window's inside, or
    // the screen) it may be moved within to stand clear of others; a null
    // area: anywhere.
    QPoint m_wanted;
    QRect m_bounds;
    // The window it belongs to, if any.
    QPointer<QWidget> m_owner;
};
