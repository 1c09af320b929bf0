#pragma once

#include <QColor>
#include <QLabel>

// A legend entry of the playback time axis: a coloured rounded square and a
// text. Without an icon colour it is a plain label. It only grows to fit.
// GUI thread only.
class RecordTypeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit RecordTypeLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // A size of 0 x 0 keeps the icon size.
    void setIconColor(const QColor& color, const QSize& size = QSize(0, 0));
    QColor iconColor() const { return m_iconColor; }
    QSize iconSize() const { return m_iconSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor m_iconColor;
    QSize m_iconSize {14, 14};
    int m_margin = 0;
    int m_spacing = 6;
};
