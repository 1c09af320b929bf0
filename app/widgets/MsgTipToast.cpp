#include "MsgTipToast.h"

#include "ResUtils.h"

#include <QPainter>
#include <QTextLayout>
#include <QTimer>

MsgTipToast::MsgTipToast(const QString& text, QWidget* widget) : QWidget(nullptr)
{
    Q_UNUSED(widget)
    // Input passes through: a click where the toast stands reaches the
    // widget below it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(1.0);
    setText(text, QColor());
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &MsgTipToast::onTimeout);
}

MsgTipToast* MsgTipToast::makeToast(const QString& text)
{
    auto* toast = new MsgTipToast(text);
    toast->setBackgroundColor(QColor("#000000"));
    toast->setTextColor(QColor("#FFFFFF"));
    toast->setBackgroundAlphaF(0.6);
    toast->setRadius(4);
    return toast;
}

void MsgTipToast::showMisTips(const QString& text, QWidget* widget)
{
    MsgTipToast* toast = makeToast(text);
    const int kWindowInset = 16;
    QWidget* window = widget ? widget->window() : nullptr;
    if (window)
        toast->fitWidth(window->width() - 2 * kWindowInset - 30);
    toast->centerDisplay(widget);
    if (window) {
        const QRect inside = QRect(window->mapToGlobal(QPoint(0, 0)), window->size())
                                 .adjusted(kWindowInset, 0, -kWindowInset, 0);
        QPoint at = toast->pos();
        at.setX(qMax(inside.left(), qMin(at.x(), inside.right() + 1 - toast->width())));
        at.setY(qMax(inside.top(), qMin(at.y(), inside.bottom() + 1 - toast->height())));
        toast->move(at);
    }
    toast->raise();
    toast->show();
}

void MsgTipToast::fitWidth(int width)
{
    if (width <= 0 || this->width() - 30 <= width)
        return;
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : m_text.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    m_shown = lines.join(QLatin1Char('\n'));
    int widest = 10;
    for (const QString& line : qAsConst(lines))
        widest = qMax(widest, fontMetrics().horizontalAdvance(line));
    setFixedSize(qMin(widest, width) + 30, tipSize(fontMetrics(), m_shown).height());
}

void MsgTipToast::showMisTips(const QString& text, const QPoint& point, bool center)
{
    MsgTipToast* toast = makeToast(text);
    const int w = toast->width();
    const int h = toast->height();
    if (center)
        toast->move(point.x() - w / 2, point.y() - h / 2 - h);
    else
        toast->move(point.x(), point.y() - h);
    toast->raise();
    toast->show();
}

QSize MsgTipToast::tipSize(const QFontMetrics& metrics, const QString& text)
{
    const int lines = text.split(QLatin1Char('\n')).size();
    const int height = lines * metrics.height() + (lines - 1) * 4 + 16;
    const int width = qMax(metrics.boundingRect(text).width(), 10) + 30;
    return QSize(width, height);
}

void MsgTipToast::setText(const QString& text, QColor color)
{
    m_text = text;
    m_shown = text;
    m_textColor = color.isValid() ? color : ResUtils::getColor(Color1);
    setFixedSize(tipSize(fontMetrics(), text));
}

QString MsgTipToast::text() const
{
    return m_text;
}

void MsgTipToast::setTextColor(QColor color)
{
    m_textColor = color;
}

void MsgTipToast::setBackgroundColor(QColor color)
{
    m_backgroundColor = color;
}

void MsgTipToast::setBackgroundAlphaF(double alpha)
{
    m_backgroundAlphaF = alpha;
}

void MsgTipToast::setRadius(int radius)
{
    m_radius = radius;
}

void MsgTipToast::centerDisplay(QWidget* widget)
{
    if (!widget)
        return;
    const QPoint topLeft = widget->parentWidget() ? widget->mapToGlobal(QPoint(0, 0)) : widget->pos();
    move(topLeft + QPoint((widget->width() - width()) / 2, (widget->height() - height()) / 2));
}

void MsgTipToast::onTimeout()
{
    const double opacity = windowOpacity() - 0.1;
    setWindowOpacity(opacity);
    // The window keeps its opacity in steps of 1/255, and the rounding adds
    // up over ten steps: within half a step of 0 counts as 0.
    if (opacity < 0.05) {
        m_timer->stop();
        close();
    }
}

void MsgTipToast::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(m_duration, this, [this] { m_timer->start(50); });
}

void MsgTipToast::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor background = m_backgroundColor;
    if (background.isValid())
        background.setAlphaF(m_backgroundAlphaF);
    p.setBrush(background.isValid() ? QBrush(background) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(QRect(0, 0, width(), height()), m_radius, m_radius, Qt::AbsoluteSize);
    p.setPen(m_textColor);
    p.drawText(rect(), Qt::AlignCenter, m_shown);
    p.end();
    QWidget::paintEvent(event);
}

void MsgTipToast::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
