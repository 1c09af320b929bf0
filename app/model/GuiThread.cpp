#include "GuiThread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <atomic>
#include <mutex>

QObject* GuiThread::context()
{
    static std::atomic<QObject*> object {nullptr};
    static std::mutex creation;
    if (QObject* existing = object.load(std::memory_order_acquire))
        return existing;
    std::lock_guard<std::mutex> lock(creation);
    if (object.load(std::memory_order_relaxed) == nullptr) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr)
            return nullptr;
        // Built on whichever thread asks first, then handed to the
        // application's thread, so the queued calls run there and not on an
        // SDK thread without an event loop.
        auto* created = new QObject;
        created->setObjectName(QStringLiteral("GuiThreadContext"));
        created->moveToThread(app->thread());
        object.store(created, std::memory_order_release);
    }
    return object.load(std::memory_order_relaxed);
}

bool GuiThread::isGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void GuiThread::post(std::function<void()> work)
{
    // Once the application object is gone nothing would run the work.
    QObject* target = QCoreApplication::instance() != nullptr ? context() : nullptr;
    if (target == nullptr) {
        qWarning().noquote() << QStringLiteral("没有应用程序对象，回调被丢弃");
        return;
    }
    QMetaObject::invokeMethod(target, std::move(work), Qt::QueuedConnection);
}
