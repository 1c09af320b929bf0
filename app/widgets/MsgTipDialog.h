#pragma once

#include "BaseDialog.h"

class QLabel;

// The modal question or warning: one text, a "Cancel" button and the
// confirm button. exec() returns QDialog::Accepted only for confirm (or
// Enter). GUI thread only.
class MsgTipDialog : public BaseDialog
{
    Q_OBJECT

public:
    MsgTipDialog(const QString &title, const QString &content, QWidget *parent = nullptr);
    explicit MsgTipDialog(const QString &content, QWidget *parent = nullptr);

    void setTipContent(const QString &content);

private:
    QLabel *m_contentLabel = nullptr;
};
