/*
 * Takes in one widget at a time and gives it back. The widget's optional signal and slot are
 * looked up by name at run time, so it needs no common base class. Escape and that signal both end
 * in onQuit, which detaches the widget before emitting sendQuit.
 */
#include "MainFullWidget.h"

#include "MsgTipToast.h"

#include <QHBoxLayout>
#include <QMetaMethod>
#include <QShortcut>

namespace {

// The hosted widget's part of the protocol, when its class declares it.
QMetaMethod hostedMethod(const QWidget* widget, const char* signature)
{
    const QMetaObject* meta = widget->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    // An invalid QMetaMethod reports type Method, so the callers' Signal and Slot checks both
    // reject it.
    return index < 0 ? QMetaMethod() : meta->method(index);
}

} // namespace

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
    const QMetaMethod leave = hostedMethod(widget, "sendQuitScale()");
    if (leave.methodType() == QMetaMethod::Signal)
        connect(widget, leave, this, hostedMethod(this, "onQuit()"));
}

void MainFullWidget::onQuit()
{
    QWidget* widget = m_widget.data();
    if (widget) {
        // Before the slot runs: a sendQuitScale emitted from inside it would otherwise enter
        // onQuit again.
        disconnect(widget, nullptr, this, nullptr);
        const QMetaMethod returned = hostedMethod(widget, "onQuitScale()");
        if (returned.methodType() == QMetaMethod::Slot)
            returned.invoke(widget, Qt::DirectConnection);
        // Leaves the layout only; the host stays its parent until sendQuit's receiver moves it.
        m_layout->removeWidget(widget);
    }
    m_widget = nullptr;
    emit sendQuit(widget);
}

void MainFullWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    MsgTipToast::showMisTips(tr("text_esc_exit_full"), mapToGlobal(QPoint(width() / 2, 100)), true);
}
