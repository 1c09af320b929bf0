#pragma once

#include "BasicLabel.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "MsgTipDialog.h"
#include "ResUtils.h"

#include <QHash>
#include <QPointer>

// Parts that several row widgets of the tree build alike.
namespace TreeItemParts {

// Loading a resource picture stats its file every time; a thousand rows
// changing state would do so a thousand times. GUI thread only.
inline QPixmap icon(const QString& name)
{
    static QHash<QString, QPixmap> loaded;
    auto found = loaded.constFind(name);
    if (found == loaded.constEnd())
        found = loaded.insert(name, ResUtils::getIconPixmap(name, Normal));
    return *found;
}

inline void setIcon(IconLabel* label, const QString& name)
{
    label->setPixmap(icon(name));
}

// A square icon label of `side` pixels showing the icon at that size.
inline IconLabel* createIconLabel(const QString& name, int side, QWidget* parent)
{
    auto* label = new IconLabel(QString(), parent);
    label->setFixedSize(side, side);
    label->setIconSize(side, side);
    setIcon(label, name);
    return label;
}

// A row's name: one line in `color`, which gives way to the row's icons and
// count and ends in an ellipsis where the row is too narrow for it.
inline BasicLabel* createNameLabel(const QColor& color, QWidget* parent)
{
    auto* label = new BasicLabel(parent);
    label->setTextColor(color);
    label->setElideMode(Qt::ElideRight);
    return label;
}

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
