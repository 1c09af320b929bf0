#pragma once

#include "IconButton.h"
#include "MsgTipDialog.h"

#include <QPointer>

// Parts that several row widgets of the tree build alike.
namespace TreeItemParts {

// A 16 x 16 painted check box.
inline IconButton* createCheckBox(QWidget* parent)
{
    auto* box = new IconButton(parent);
    box->setFixedSize(16, 16);
    box->setIconSize(16, 16);
    box->setIconName(QStringLiteral("btn_unchecked"), QStringLiteral("btn_checkedBox"));
    box->setCheckable(true);
    return box;
}

// The expand arrow of a group header: right when collapsed, down when open.
inline IconButton* createArrowButton(QWidget* parent)
{
    auto* arrow = new IconButton(parent);
    arrow->setFixedSize(16, 16);
    arrow->setIconSize(14, 14);
    arrow->setIconName(QStringLiteral("arrow_right"), QStringLiteral("arrow_down"));
    arrow->setCheckable(true);
    return arrow;
}

// Asks a question modally; true only when confirmed. The row that asks may
// be deleted while the question is open (its group or device goes away),
// and the dialog with it: then the answer is no.
inline bool ask(const QString& text, QWidget* parent)
{
    QPointer<MsgTipDialog> question = new MsgTipDialog(text, parent);
    const int result = question->exec();
    if (!question)
        return false;
    delete question;
    return result == QDialog::Accepted;
}

} // namespace TreeItemParts
