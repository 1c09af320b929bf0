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
    explicit BasicLabel(QWidget *parent = nullptr);
    explicit BasicLabel(const QString &text, QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setRadius(int radius);
    void setFontSize(int px);
    void setFontSize(int px, bool bold);

protected:
    virtual void paintBackground();
    virtual void paintText();

    void paintEvent(QPaintEvent *event) override;

    QColor m_backgroundColor;
    QColor m_textColor;
    int m_radius = 0;
};
