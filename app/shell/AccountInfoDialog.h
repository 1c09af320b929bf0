#pragma once

#include "BaseDialog.h"

class IconButton;
class LineEditFrame;
class QLabel;

// The signed-in account and its nickname, which the user may change. The
// nickname is stored in the account's cloud profile through UserManager
// (whose sendUserInfoChange tells the rest of the program). Built on the
// caller's stack and run with exec(). Return, Enter, a click beside the
// entry and Confirm end an edit; Cancel, the close button and Escape drop
// it. GUI thread only.
class AccountInfoDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit AccountInfoDialog(QWidget* parent = nullptr);
    ~AccountInfoDialog() override;

    bool isEditing() const { return m_editing; }

    // Rejecting (Cancel, the close button, Escape) drops an open edit.
    void done(int result) override;

public slots:
    // Opens the entry over the nickname, filled and selected.
    void onEditBtnClicked();
    // Checks the entry's trimmed text (the name the account has is not
    // checked again): a valid name is stored and the entry closes; an
    // invalid one, or one the cloud refuses, is toasted and shown in red,
    // and the entry stays open with the typed text. Does nothing while the
    // entry is closed.
    void onEditFinished();

protected slots:
    // Applies an open edit as the end of editing does, then closes; a name
    // refused by the checks or by the cloud keeps the dialog open.
    void onOkBtnClicked() override;

private:
    void initView();
    // onEditFinished's work: true when the name was stored or no edit was
    // open.
    bool applyEdit();
    void showError(const QString& message);
    void closeEntry();

    QLabel* m_nameLabel = nullptr;
    LineEditFrame* m_nameEdit = nullptr;
    IconButton* m_editBtn = nullptr;
    QLabel* m_errorLabel = nullptr;
    bool m_editing = false;
    // Return both reports the end of editing and drops the focus, which
    // reports it again: the two are handled once.
    bool m_finishQueued = false;
};
