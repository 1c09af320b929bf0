#pragma once

#include <QLabel>

// A one-line label for text over a picture: the text in the label's own
// colour over a dark halo that keeps it readable on a bright, a dark or a
// busy picture alike. The background stays as the style sheet gives it
// (transparent by default). Text wider than the label is elided at the
// right. GUI thread only.
class ShadowTextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ShadowTextLabel(QWidget* parent = nullptr);

    // The halo's colour; its alpha is the halo's strength.
    void setShadowColor(const QColor& color);
    QColor shadowColor() const { return m_shadowColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_shadowColor = QColor(0, 0, 0, 190);
};
