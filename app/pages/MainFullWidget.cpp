/*
 * Hosts one widget edge to edge and gives it back when the full view ends. Escape and the
 * sendQuitScale signal of a hosted play card both lead to onQuit, which undoes setWidget and
 * passes the widget on through sendQuit, or null if none is held.
 */
#include "MainFullWidget.h"

#include "MsgTipToast.h"
#include "ReviewPlayCardWidget.h"

#include <QHBoxLayout>
#include <QShortcut>

MainFullWidget::MainFullWidget(QWidget* parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_escShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escShortcut->setAutoRepeat(false);
    connect(m_escShortcut, &QShortcut::activated, this, &MainFullWidget::onQuit);
}

void MainFullWidget::setWidget(QWidget* widget)
{
    m_widget = widget;
    if (!widget)
        return;
    m_layout->addWidget(widget);
    if (auto* card = qobject_cast<ReviewPlayCardWidget*>(widget))
        connect(card, &ReviewPlayCardWidget::sendQuitScale, this, &MainFullWidget::onQuit);
}

void MainFullWidget::onQuit()
{
    QWidget* widget = m_widget.data();
    if (auto* card = qobject_cast<ReviewPlayCardWidget*>(widget)) {
        // Undoes the connection made in setWidget, so a card that has been handed back no longer
        // triggers onQuit here.
        disconnect(card, nullptr, this, nullptr);
        card->onQuitScale();
    }
    // Leaving the layout does not change the parent: the widget stays this view's child until
    // someone reparents it.
    if (widget)
        m_layout->removeWidget(widget);
    m_widget = nullptr;
    emit sendQuit(widget);
}

void MainFullWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    MsgTipToast::showMisTips(tr("text_esc_exit_full"), mapToGlobal(QPoint(width() / 2, 100)), true);
}
