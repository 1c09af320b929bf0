#ifndef WARDEYE_TESTS_SHELLTEST_H
#define WARDEYE_TESTS_SHELLTEST_H

#include "../model/ModelSession.h"

#include "AppLook.h"
#include "MsgTipToast.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

// The shell's tests run with the program's style and sheet, on the real
// library over simcloud (ModelSession, built by the test object).

// Texts of the toasts on screen.
inline QStringList shownToasts()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* toast = qobject_cast<MsgTipToast*>(widget); toast && toast->isVisible())
            texts << toast->text();
    }
    return texts;
}

inline void dropToasts()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MsgTipToast*>(widget))
            widget->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Between test functions that sign in: no toasts, the user signed out, the
// library's answers delivered, windows that were let go deleted, and
// simcloud's world as it started. False when the answers did not come.
inline bool signOutAndReset()
{
    dropToasts();
    if (win_isLogin())
        SdkManager::getInstance()->logout();
    if (!ModelSession::drain())
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    simcloud_reset();
    return true;
}

// Answers the next modal dialog, once it is up, with accept or reject, and
// counts the dialogs it answered.
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(bool accept) : m_accept(accept)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            ++m_answered;
            if (m_accept)
                dialog->accept();
            else
                dialog->reject();
        });
        m_timer.start();
    }
    int answered() const { return m_answered; }

private:
    bool m_accept;
    int m_answered = 0;
    QTimer m_timer;
};

#define WARDEYE_SHELL_TEST_MAIN(TestObject)                                                                            \
    WARDEYE_QTEST_ENTRY(TestObject)(int argc, char** argv)                                                             \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        AppLook::installStyle();                                                                                       \
        AppLook::initStyleSheet();                                                                                     \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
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
