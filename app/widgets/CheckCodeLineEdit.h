#pragma once

#include "LineEditFrame.h"

class BasicPushButton;
class QLabel;
class QTimer;

// The verification-code field: a button requests a code; after a request
// succeeded the page starts a count-down that replaces the button for 59
// seconds. GUI thread only.
class CheckCodeLineEdit : public LineEditFrame
{
    Q_OBJECT

public:
    explicit CheckCodeLineEdit(QWidget* parent = nullptr);

    BasicPushButton* codeButton() const;
    QLabel* countLabel() const;
    bool isCounting() const;

signals:
    void sendCodeBtnClicked();

public slots:
    // Restarts at 60 when already counting.
    void startCountDown();
    // One second of the count-down; the tick that brings the count below 1
    // ends it.
    void onTimeOut();
    void stopCountDown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The edit's font: 16 px, or 14 px while it shows a placeholder too
    // long for its room at 16 px.
    void fitPlaceholder();

    BasicPushButton* m_codeButton = nullptr;
    QLabel* m_countLabel = nullptr;
    QTimer* m_timer = nullptr;
    int m_count = 0;
    int m_countTotal = 60;
};
