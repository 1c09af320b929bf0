#include "MsgTipToast.h"

#include "ResUtils.h"

#include <QPainter>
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
    toast->centerDisplay(widget);
    toast->raise();
    toast->show();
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
    p.drawText(rect(), Qt::AlignCenter, m_text);
    p.end();
    QWidget::paintEvent(event);
}

void MsgTipToast::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
