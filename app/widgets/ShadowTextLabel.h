#pragma once

#include <QLabel>
#include <QPixmap>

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
    // What the drawn text depends on.
    struct TextKey
    {
        QString text;
        QString font;
        QSize size;
        qreal ratio = 0;
        int alignment = 0;
        QRgb pen = 0;
        QRgb shadow = 0;

        bool operator==(const TextKey& other) const
        {
            return text == other.text && font == other.font && size == other.size && ratio == other.ratio
                   && alignment == other.alignment && pen == other.pen && shadow == other.shadow;
        }
    };

    // The text with its halo in a transparent picture of the key's size.
    QPixmap drawText(const TextKey& key) const;

    QColor m_shadowColor = QColor(0, 0, 0, 190);
    // The last drawn text and what it was drawn from.
    QPixmap m_cached;
    TextKey m_cachedKey;
};
