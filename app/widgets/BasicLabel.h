#pragma once

#include "ResUtils.h"

#include <QColor>
#include <QLabel>

// A label that paints a rounded (or, with a negative radius, elliptic)
// background and its plain text; the toolkit's label drawing is not used.
// GUI thread only.
class BasicLabel : public QLabel
{
    Q_OBJECT

public:
    explicit BasicLabel(QWidget* parent = nullptr);
    explicit BasicLabel(const QString& text, QWidget* parent = nullptr);

    void setBackgroundColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setRadius(int radius);
    void setFontSize(int px);
    void setFontSize(int px, bool bold);
    // Qt::ElideNone (the default) draws the text whole, cut at the label's
    // edge when it does not fit. Another mode draws a one-line text too wide
    // for the label with an ellipsis, and lets a layout narrow the label
    // below its text; text() keeps the whole text.
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return m_elideMode; }
    // The text as painted.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    virtual void paintBackground();
    virtual void paintText();

    void paintEvent(QPaintEvent* event) override;

    QColor m_backgroundColor;
    QColor m_textColor;
    int m_radius = 0;
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
};
