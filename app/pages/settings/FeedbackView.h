#pragma once

#include <QWidget>

class BasicPushButton;
class QButtonGroup;
class QTextEdit;

// A feedback form laid out for a later third view of the system page. It is
// built nowhere in the program yet, and submitting does nothing: it
// collects and sends nothing. GUI thread only.
class FeedbackView : public QWidget
{
    Q_OBJECT

public:
    explicit FeedbackView(QWidget* parent = nullptr);

    QButtonGroup* typeGroup() const { return m_typeGroup; }
    QTextEdit* textEdit() const { return m_textEdit; }
    BasicPushButton* submitButton() const { return m_submitBtn; }

public slots:
    void onSubmitBtnClicked();

private:
    void initView();
    void initConnect();

    QButtonGroup* m_typeGroup = nullptr;
    QTextEdit* m_textEdit = nullptr;
    BasicPushButton* m_submitBtn = nullptr;
};
