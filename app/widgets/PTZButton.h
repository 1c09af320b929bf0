#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

// The circular direction pad: a 3 x 3 grid of cells (ids row x 3 + column)
// and a round centre button (id 9). The cell under the pointer lights only
// inside the pad's circle; press and release report the cell's id. GUI
// thread only.
class PTZButton : public QWidget
{
    Q_OBJECT

public:
    struct ButtonRect
    {
        QRect rect;
        int id = -1;
        QString iconName;
    };

    explicit PTZButton(QWidget* parent = nullptr);

    void initButton();
    int hoverId() const { return m_hoverId; }
    int pressedId() const { return m_pressedId; }
    QList<ButtonRect> buttonRects() const { return m_buttonRects; }

signals:
    void sendPressed(int bId);
    // Sent on every release, with -1 when nothing was pressed.
    void sendReleased(int bId);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_hoverId = -1;
    int m_pressedId = -1;
    QList<ButtonRect> m_buttonRects;
    int m_margin = 2;
};
