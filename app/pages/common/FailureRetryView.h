#pragma once

#include <QWidget>

class BasicLabel;
class BasicPushButton;

// What a page shows where something it reads from the cloud could not be
// read: a line that says so and a Retry button, centred in the room it is
// given. The owner sets the line and decides what Retry does and when the
// view is shown. GUI thread only.
class FailureRetryView : public QWidget
{
    Q_OBJECT

public:
    FailureRetryView(const QString& text, const QString& retryText, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    BasicPushButton* retryButton() const { return m_retryBtn; }

private:
    BasicLabel* m_text = nullptr;
    BasicPushButton* m_retryBtn = nullptr;
};
