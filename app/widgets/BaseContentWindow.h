#pragma once

#include <QColor>
#include <QWidget>

// Base of the main window's pages: a plain widget with an optional
// background colour, entered and left by the main window. GUI thread only.
class BaseContentWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BaseContentWindow(QWidget *parent = nullptr);

    // An invalid colour paints nothing of the page's own.
    void setBackgroundColor(QColor color);

    // Called after the page became current, before another page is shown,
    // and to refresh the page. Empty in the base.
    virtual void onEnter();
    virtual void onLeave();
    virtual void updateData();

protected:
    void paintEvent(QPaintEvent *event) override;

    QColor m_backgroundColor;
};
