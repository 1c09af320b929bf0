#ifndef WARDEYE_TESTS_SHELLTEST_H
#define WARDEYE_TESTS_SHELLTEST_H

#include "../model/ModelSession.h"

#include "AccountLineEditFrame.h"
#include "LineEditFrame.h"
#include "MenuButton.h"
#include "MsgTipToast.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

// What the shell's tests look at: the toasts on screen and the named parts
// of a page.
namespace ShellTest {

inline QStringList toastTexts()
{
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<MsgTipToast*>(w))
            texts.append(toast->text());
    return texts;
}

inline void clearToasts()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<MsgTipToast*>(w))
            delete w;
}

// Between test functions: simcloud's world as it started, no toasts.
inline bool resetWorld()
{
    if (!ModelSession::drain())
        return false;
    simcloud_reset();
    clearToasts();
    return true;
}

template <typename T = QWidget>
T* part(QWidget* page, const char* name)
{
    T* found = page->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no part %s", name);
    return found;
}

inline void setField(QWidget* page, const char* name, const QString& text)
{
    part<LineEditFrame>(page, name)->setText(text);
}

// The account field with China's area code chosen, whatever the language.
inline void setAccount(QWidget* page, const QString& text)
{
    auto* field = part<AccountLineEditFrame>(page, "accountEdit");
    field->areaCodeButton()->setStrData(QStringLiteral("+86"));
    field->setText(text);
}

inline QString hint(QWidget* page, const char* name)
{
    return part<QLabel>(page, name)->text();
}

} // namespace ShellTest

#endif // WARDEYE_TESTS_SHELLTEST_H
