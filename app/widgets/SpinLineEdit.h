#pragma once

#include "LineEditFrame.h"

// A bounded integer field. When editing ends an empty field takes the
// default value (if any) and a value outside the range the nearer bound.
// It has no buttons of its own; owners connect theirs to the minus and plus
// slots. GUI thread only.
class SpinLineEdit : public LineEditFrame
{
    Q_OBJECT

public:
    explicit SpinLineEdit(QWidget* parent = nullptr);

    // Also sets an integer validator over the range.
    void setRange(int min, int max);
    // Writes the value clamped into the range.
    void setValue(int value);
    // 0 when the text is not a number.
    int getValue() const;
    void setStep(int step);
    int getStep() const;
    // -1: no default; an emptied field stays empty.
    void setDefaultValue(int value);
    void reduce();
    void plus();

signals:
    void sendValueChange(int value);
    void sendEditFinished(int value);

public slots:
    void onTextChange(const QString& text);
    void onEditFinished();
    void onMinsBtnClicked();
    void onPlusBtnClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_minimum = 0;
    int m_maximum = 100;
    int m_step = 1;
    int m_defaultValue = -1;
};
