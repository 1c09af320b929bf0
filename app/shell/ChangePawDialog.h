#pragma once

#include "BaseDialog.h"

class LineEditFrame;
class QLabel;

// A form for a new account password: the old one, the new one and its
// confirmation, each with a red hint under it. OK checks the three fields
// (a mismatch hint goes once the two new ones match);
// when they pass, no request is sent and the dialog stays open (nothing in
// the program opens it yet). GUI thread only.
class ChangePawDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit ChangePawDialog(QWidget* parent = nullptr);

protected slots:
    void onOkBtnClicked() override;

private:
    void initView();

    LineEditFrame* m_oldPwdEdit = nullptr;
    LineEditFrame* m_newPwdEdit = nullptr;
    LineEditFrame* m_confirmEdit = nullptr;
    QLabel* m_oldPwdHint = nullptr;
    QLabel* m_newPwdHint = nullptr;
    QLabel* m_confirmHint = nullptr;
};
