/*
 * Draws a round pad and turns mouse input into cell ids. Each resize rebuilds the cell list, which
 * both hit testing and painting read. Mouse moves decide the hovered id, a press copies that id
 * rather than looking at its own position, and a release reports the copied id and clears it.
 * Painting colours the cells from these two ids, then masks the corners and lays the icons on top.
 */
#include "PTZButton.h"

#include "ResUtils.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

PTZButton::PTZButton(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and a press would find no
    // hovered id.
    setMouseTracking(true);
}

void PTZButton::initButton()
{
    const int m = m_margin;
    // Rounded down to a multiple of 3 so the cells are equal: width 240 gives 236, then 234, so
    // cells of 78.
    const int w3 = ((width() - 2 * m) / 3) * 3;
    const int h3 = ((height() - 2 * m) / 3) * 3;
    const int cw = w3 / 3;
    const int ch = h3 / 3;
    m_buttonRects.clear();
    for (int id = 0; id < 9; ++id) {
        ButtonRect cell;
        cell.rect = QRect((id % 3) * cw + m, (id / 3) * ch + m, cw, ch);
        cell.id = id;
        m_buttonRects.append(cell);
    }
    // The centre square's side: the cell's width over the float constant for
    // the square root of one half.
    const int side = static_cast<int>(cw / static_cast<double>(0.7071068f));
    ButtonRect centre;
    // At width 240 the side is 110 and the square starts at 64. Appended last, it sits at index 9
    // and is painted over the grid.
    centre.rect = QRect((w3 - side) / 2 + m, (h3 - side) / 2 + m, side, side);
    centre.id = 9;
    m_buttonRects.append(centre);
}

void PTZButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos(qRound(event->localPos().x()), qRound(event->localPos().y()));
    const int dx = pos.x() - width() / 2;
    const int dy = pos.y() - height() / 2;
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (d < width() / 2) {
        for (const ButtonRect& cell : qAsConst(m_buttonRects)) {
            if (cell.id < 9 && cell.rect.contains(pos)) {
                m_hoverId = cell.id;
                break;
            }
        }
        // Tested after the grid so that the centre wins over the cells it overlaps. The size check
        // covers the time before the first initButton.
        if (m_buttonRects.size() == 10) {
            const QRect centre = m_buttonRects.at(9).rect;
            // The distance test cuts off the square's corners: at width 240, point (164, 164) is
            // 62 from the middle, beyond 55, so it stays with cell 8.
            if (d < centre.width() / 2 && centre.contains(pos))
                m_hoverId = 9;
        }
    } else {
        m_hoverId = -1;
    }
    update();
}

void PTZButton::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    if (m_hoverId != -1) {
        m_pressedId = m_hoverId;
        emit sendPressed(m_pressedId);
    }
    update();
}

void PTZButton::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    // Sent before the reset, and from the pressed id, so dragging to another cell still releases
    // the one that was pressed.
    emit sendReleased(m_pressedId);
    m_pressedId = -1;
    update();
}

void PTZButton::leaveEvent(QEvent* event)
{
    m_hoverId = -1;
    update();
    QWidget::leaveEvent(event);
}

void PTZButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    initButton();
}

void PTZButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor("#282D3C"), 1));
    for (const ButtonRect& cell : qAsConst(m_buttonRects)) {
        QColor brush("#505C75");
        // Pressed comes first, because the pressed cell is usually hovered too.
        if (cell.id == m_pressedId)
            brush = QColor("#28344D");
        else if (cell.id == m_hoverId)
            brush = QColor("#38445D");
        painter.setBrush(brush);
        if (cell.id == 9)
            painter.drawEllipse(cell.rect);
        else
            painter.drawRect(cell.rect);
    }

    // Only the pad's circle shows: the corners are covered.
    QPainterPath outside;
    // The ellipse lies inside the rectangle, so odd-even filling leaves it as a hole.
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(rect());
    outside.addEllipse(QRectF(rect().adjusted(m_margin, m_margin, -m_margin, -m_margin)));
    painter.setPen(Qt::NoPen);
    painter.fillPath(outside, QColor("#333333"));

    static const char* const marks[8] = {"ptz_btn_right", "ptz_dot", "ptz_btn_up",   "ptz_dot",
                                         "ptz_btn_left",  "ptz_dot", "ptz_btn_down", "ptz_dot"};
    const double radius = width() * 3 / 8;
    const double cx = width() / 2;
    const double cy = height() / 2;
    for (int i = 0; i < 8; ++i) {
        const double angle = qDegreesToRadians(45.0 * i);
        const int x = static_cast<int>(cx + std::cos(angle) * radius);
        // Minus, because y grows downwards: at 240 x 240, i = 2 (90 degrees) lands at (120, 30),
        // the top.
        const int y = static_cast<int>(cy - std::sin(angle) * radius);
        const QPixmap pixmap = ResUtils::getIconPixmap(QString::fromLatin1(marks[i]), Normal);
        if (pixmap.isNull())
            continue;
        // The arrows are drawn at twice their size and shown at 24 px, crisp
        // on a high-density screen too; the dots at their own size.
        const int side = i % 2 == 0 ? qMin(24, pixmap.width()) : pixmap.width();
        painter.drawPixmap(QRect(x - side / 2, y - side / 2, side, side), pixmap);
    }
    if (m_buttonRects.size() == 10) {
        const QPixmap centre = ResUtils::getIconPixmap(QStringLiteral("ptz_btn_cycle"), Normal)
                                   .scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!centre.isNull()) {
            QRect target(0, 0, 40, 40);
            target.moveCenter(m_buttonRects.at(9).rect.center());
            painter.drawPixmap(target.topLeft(), centre);
        }
    }
}
