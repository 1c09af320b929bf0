#pragma once

#include "../../model/ModelSession.h"
#include "MsgTipToast.h"
#include "simcloud_control.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

// What the sharing and group dialog tests share.
namespace SharingTest {

constexpr const char* kViewerEmail = "viewer@wardeye.test";
constexpr const char* kViewerName = "Demo Viewer";

// The texts of the toasts shown so far; the toasts are closed.
inline QStringList takeToasts()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* toast = qobject_cast<MsgTipToast*>(widget)) {
            texts.append(toast->text());
            delete toast;
        }
    }
    return texts;
}

// The share requests that reached simcloud, as "group -> user".
inline QStringList shareRequests()
{
    QStringList shares;
    for (const SimcloudRequest& request : simcloud_requests("ZJ_AddUserToGroupByUserId"))
        shares << QString::fromStdString(request.args.at(1) + " -> " + request.args.at(2));
    return shares;
}

inline int lookUpRequests()
{
    return int(simcloud_requests("ZJ_GetAccountInfoByEmail").size()
               + simcloud_requests("ZJ_GetAccountInfoByMobile").size());
}

// Waits until the library's answers, and the requests they lead to (an
// account look-up takes two steps), have all reached the GUI thread and
// its queued receivers.
inline bool settle()
{
    for (int step = 0; step < 3; ++step) {
        if (!ModelSession::drain())
            return false;
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

// Runs `step` with the modal dialog of class T once it is up (polled every
// 10 ms from the event loop that runs it).
template <typename T>
void whenModal(std::function<void(T*)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(dialog);
    });
    timer->start();
}

} // namespace SharingTest
