#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QShortcut;

// Where the main window shows one widget alone over its whole body: the live
// grid, a live card in digital zoom or the playback view. Escape gives the
// widget back through sendQuit; the main window then returns it to its place.
//
// The host holds any widget. One that leaves by itself declares a signal
// sendQuitScale(): it gives the widget back as Escape does. One that must
// hear of its return declares a slot onQuitScale(), which the host calls
// before it gives the widget back (the live card leaves its zoom that way).
// GUI thread only.
class MainFullWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MainFullWidget(QWidget* parent = nullptr);

    // Takes the widget into the host's layout; null: nothing.
    void setWidget(QWidget* widget);
    QWidget* getWidget() const { return m_widget.data(); }

signals:
    // Also with a null widget when nothing was hosted.
    void sendQuit(QWidget* widget);

public slots:
    void onQuit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QHBoxLayout* m_layout = nullptr;
    // Guarded: the hosted widget may be deleted while it is here.
    QPointer<QWidget> m_widget;
    QShortcut* m_escShortcut = nullptr;
};
