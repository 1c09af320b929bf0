#pragma once

#include "LineEditFrame.h"

// The search box: the magnifier or Return reports the text (also an empty
// one) as sendAccept; the trailing cross clears it. Its icons turn blue
// while it has the focus, and its text is selected when it takes the focus
// (not when the suggestions' pop-up gives it back). GUI thread only.
class SearchLineEdit : public LineEditFrame
{
    Q_OBJECT

public:
    explicit SearchLineEdit(QWidget* parent = nullptr);

public slots:
    void onClearBtnClicked() override;
    void onHeadIconClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onFocusChange(const QFocusEvent& event);
    void setFocusLook(bool focused);
};
