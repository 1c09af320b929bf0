/*
 * Lays the hosted widget out edge to edge and floats a tip label over it, outside the layout and
 * placed by hand. Each resize, including the one delivered at the first show, centres the tip near
 * the top, shows it and starts a two-second timer that hides it again.
 */
#include "FullDialog.h"

#include "MsgTipToast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

FullDialog::FullDialog(QWidget *parent)
    : QDialog(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tipLabel = new QLabel(this);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setStyleSheet(QStringLiteral("color:#FFFFFF;background:#A0000000;border-radius:4px"));
    // 128 x 42 at least, and wide enough for the tip in every language.
    const QString tip = tr("wrap_title_exit");
    m_tipLabel->setFixedSize(MsgTipToast::tipSize(fontMetrics(), tip).expandedTo(QSize(128, 42)));
    m_tipLabel->setText(tip);
    resize(590, 280);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

void FullDialog::setWidget(QWidget *widget)
{
    m_widget = widget;
    if (widget)
        layout()->addWidget(widget);
}

QWidget *FullDialog::widget() const
{
    return m_widget;
}

void FullDialog::setTipsText(const QString &text)
{
    m_tipLabel->setFixedSize(MsgTipToast::tipSize(fontMetrics(), text));
    m_tipLabel->setText(text);
}

void FullDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_tipLabel->move((width() - m_tipLabel->width()) / 2, 50);
    m_tipLabel->show();
    // The hosted widget joins the dialog after the label was made, so it would otherwise be
    // stacked above the tip.
    m_tipLabel->raise();
    QTimer::singleShot(2000, m_tipLabel, &QLabel::hide);
}
