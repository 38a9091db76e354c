/*
 * Posts numbered messages through Qt's event queue. PostMessage wraps a message in a
 * TPostedMessageEvent whose Qt event type is the message number and posts it to one hidden router
 * object. When the loop delivers it, the router gets the target through a weak reference and calls
 * Perform, so a target that has been freed is skipped. PostRelease queues a freeing call on the
 * same router.
 */
#include "framework/controls/posted_messages.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

namespace lum {

namespace {

// Receives posted messages on the GUI thread and hands each to its target.
class TMessageRouter : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Only user-range events, the kind PostMessage builds, are handled here. Returning true
        // marks the event handled even when the target has gone.
        if (e->type() < QEvent::User || e->type() > QEvent::MaxUser)
            return QObject::event(e);
        auto* posted = static_cast<TPostedMessageEvent*>(e);
        if (TControl* target = posted->Target()) {
            // Nothing may cross the event loop: a failing handler is
            // reported, not thrown through Qt.
            try {
                target->Perform(posted->Msg(), posted->WParam(), posted->LParam());
            } catch (const std::exception& ex) {
                qWarning("Posted message %#x failed: %s", posted->Msg(), ex.what());
            }
        }
        return true;
    }
};

TMessageRouter* Router()
{
    // The QPointer becomes null once the router is deleted, so a later application gets a fresh
    // router.
    static QPointer<TMessageRouter> router;
    if (!router) {
        router = new TMessageRouter;
        // Moved to the application's thread, so its events run there even when the first post
        // comes from another thread.
        router->moveToThread(QCoreApplication::instance()->thread());
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, router.data(), &QObject::deleteLater);
    }
    return router.data();
}

}  // namespace

TPostedMessageEvent::TPostedMessageEvent(TControl* target, uint32_t msg, intptr_t wparam, intptr_t lparam)
    : QEvent(static_cast<QEvent::Type>(msg)), target_(target), wparam_(wparam), lparam_(lparam)
{
}

void PostMessage(TControl* target, uint32_t msg, intptr_t wparam, intptr_t lparam)
{
    if (!QCoreApplication::instance())
        throw EInvalidOperation(QStringLiteral("Messages cannot be posted without an application"));
    // Example: WM_KEYDOWN (256) lies below QEvent::User (1000) and throws, while kMsgProgress,
    // which is WM_USER (1024), passes.
    if (msg < static_cast<uint32_t>(QEvent::User) || msg > static_cast<uint32_t>(QEvent::MaxUser))
        throw EInvalidOperation(QStringLiteral("Message %1 cannot be posted").arg(msg));
    QCoreApplication::postEvent(Router(), new TPostedMessageEvent(target, msg, wparam, lparam));
}

void PostRelease(TComponent* component)
{
    if (!component)
        return;
    if (!QCoreApplication::instance()) {
        // Without an application no queued call could ever run.
        component->Free();
        return;
    }
    // The weak reference keeps a component freed before the queued call runs from being freed
    // twice.
    TWeak<TComponent> weak(component);
    QMetaObject::invokeMethod(
        Router(),
        [weak] {
            if (TComponent* c = weak.Get())
                c->Free();
        },
        Qt::QueuedConnection);
}

}  // namespace lum
