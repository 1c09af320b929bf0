/*
 * Keeps the value nowhere but in the field's text: getValue parses it, and setValue, reduce and
 * plus write it back within the range. Text changes pass through onTextChange, which tidies the
 * text or reports it as sendValueChange; losing the focus runs onEditFinished, which applies the
 * default and the bounds.
 */
#include "SpinLineEdit.h"

#include <QEvent>
#include <QIntValidator>
#include <QLineEdit>

SpinLineEdit::SpinLineEdit(QWidget* parent) : LineEditFrame(parent)
{
    m_lineEdit->setAlignment(Qt::AlignCenter);
    setRange(0, 100);
    setValue(0);
    setStep(1);
    m_lineEdit->installEventFilter(this);
    // Connected last, so the value set above emits no sendValueChange.
    connect(m_lineEdit, &QLineEdit::textChanged, this, &SpinLineEdit::onTextChange);
}

void SpinLineEdit::setRange(int min, int max)
{
    m_minimum = min;
    m_maximum = max;
    m_lineEdit->setValidator(new QIntValidator(min, max, this));
}

void SpinLineEdit::setValue(int value)
{
    m_lineEdit->setText(QString::number(qBound(m_minimum, value, m_maximum)));
}

int SpinLineEdit::getValue() const
{
    return m_lineEdit->text().toInt();
}

void SpinLineEdit::setStep(int step)
{
    m_step = step;
}

int SpinLineEdit::getStep() const
{
    return m_step;
}

void SpinLineEdit::setDefaultValue(int value)
{
    m_defaultValue = value;
}

void SpinLineEdit::reduce()
{
    setValue(qMax(m_minimum, getValue() - m_step));
}

void SpinLineEdit::plus()
{
    setValue(qMin(m_maximum, getValue() + m_step));
}

void SpinLineEdit::onMinsBtnClicked()
{
    reduce();
}

void SpinLineEdit::onPlusBtnClicked()
{
    plus();
}

void SpinLineEdit::onEditFinished()
{
    const QString text = m_lineEdit->text().trimmed();
    if (text.isEmpty()) {
        if (m_defaultValue != -1)
            setValue(m_defaultValue);
        return;
    }
    const int value = text.toInt();
    // With a minimum of 10, a 5 becomes 10 here and is announced as sendValueChange by way of
    // onTextChange; sendEditFinished is emitted for a value already within the range.
    if (value < m_minimum)
        setValue(m_minimum);
    else if (value > m_maximum)
        setValue(m_maximum);
    else
        emit sendEditFinished(getValue());
}

// A number still being typed is reported unbounded: with a range of 10 to 100, the 5 of 50 emits
// 5. A correction enters this slot again through setText: 007 becomes 7, and only that second pass
// emits.
void SpinLineEdit::onTextChange(const QString& text)
{
    if (text.isEmpty())
        return;
    const int value = text.toInt();
    if (value == 0 && m_minimum > 0)
        m_lineEdit->clear();
    else if (text.startsWith(QLatin1Char('0')) && text != QLatin1String("0"))
        m_lineEdit->setText(QString::number(value));
    else
        emit sendValueChange(value);
}

bool SpinLineEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit && event->type() == QEvent::FocusOut)
        onEditFinished();
    return LineEditFrame::eventFilter(watched, event);
}

void SpinLineEdit::focusOutEvent(QFocusEvent* event)
{
    onEditFinished();
    LineEditFrame::focusOutEvent(event);
}
