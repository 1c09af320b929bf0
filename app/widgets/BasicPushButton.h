#pragma once

#include "ResUtils.h"

#include <QColor>
#include <QPushButton>

// A push button that paints itself completely: background, hover veil, text
// and a red notice badge. GUI thread only.
class BasicPushButton : public QPushButton
{
    Q_OBJECT

public:
    enum StyleType : int {
        NoFill = 0,
        Filled = 1,
    };

    explicit BasicPushButton(QWidget *parent = nullptr);

    // Stores the text that sizing measures, sets the button text and the
    // colours (ColorNone leaves a colour unchanged), then sizes the button.
    void setText(const QString &text, ColorType normal = ColorNone, ColorType checked = ColorNone);

    // A valid colour replaces the stored one, an invalid one leaves it.
    void setTextColor(const QColor &normal, const QColor &checked = QColor());
    void setTextColor(ColorType normal, ColorType checked = ColorNone);
    // A valid colour also makes the text white; the button becomes filled.
    void setBackgroundColor(const QColor &color);
    void setBackgroundColor(ColorType color);
    void setBackgroundColor(const QColor &normal, const QColor &checked);
    void setBorderColor(const QColor &color, int width);
    void setBorderColor(ColorType color, int width);
    void setMaskColor(const QColor &color, double alpha);
    void setRadius(int radius);
    void setMargin(int margin);
    // Each replaces the previous explicit font attribute: the rest of the
    // font is inherited.
    void setFontSize(int px);
    void setFontBold(bool bold);
    void setIconSize(int w, int h);
    void setIconSize(const QSize &size);
    void setAdaptiveSize(bool adaptive);
    bool isAdaptiveSize() const;
    void setStyle(StyleType style);
    void setClickAble(bool clickable);
    void setHovered(bool hovered);
    bool isHovered() const;
    int textMargin() const;

    void setNoticeNum(int num);
    int getNoticeNum() const;
    void addNoticeNum();
    void clearNotice();

    // The badge's square for the current size and notice number (empty
    // without a badge), and its text.
    QRect cornerMarkRect() const;
    QString cornerMarkText() const;

protected:
    virtual void updateSize();
    virtual void paintBackground();
    virtual void paintMask();
    virtual void paintText();
    virtual void paintCornerMark();

    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The sizing rule shared with IconButton: grow to `need` when adaptive,
    // else shrink the painting margin or fall back to a tool tip.
    void fitWidth(int need);
    // The button's text as it fits in `room` pixels: whole when it fits,
    // else shortened with an ellipsis to `room` - `margins`.
    QString fittedText(int room, int margins) const;
    static QFont badgeFont();

    QColor m_backgroundColor;
    QColor m_checkedBackgroundColor;
    QColor m_textColor;
    QColor m_checkedTextColor;
    QColor m_maskColor;
    int m_radius = 4;
    bool m_clickable = true;
    int m_borderWidth = 0;
    QColor m_borderColor;
    int m_margin = 6;
    int m_textMargin = 6;
    bool m_hovered = false;
    QString m_text;
    StyleType m_style = NoFill;
    bool m_adaptiveSize = true;
    int m_noticeNum = 0;
};
