/*
 * Ties a heap object's life to its owner and its transfer through free notifications. Dispose
 * marks the call and deletes it at once when no handler is running; otherwise the outermost
 * RunHandler deletes it after its handler returns. The destructor withdraws both notifications,
 * since one arriving later would use a deleted object.
 */
#include "base/web/TServiceCall.h"

#include "base/core/Logger.h"

#include <QCoreApplication>
#include <QTimer>

TServiceCall::TServiceCall(Rtl::TFreeNotifier* owner) : FOwner(owner)
{
    if (!owner)
        return;
    FOwnerNotifyId = owner->AddFreeNotify([this](Rtl::TFreeNotifier*) {
        FOwner = nullptr;
        FOwnerNotifyId = 0;
        CancelTransfer();
        Dispose();
    });
}

TServiceCall::~TServiceCall()
{
    NotifyFreeing();
    ForgetOwner();
    UnwatchTransfer();
}

void TServiceCall::WatchTransfer(Rtl::TFreeNotifier* transfer, std::function<void()> forget)
{
    UnwatchTransfer();
    FTransfer = transfer;
    FTransferGone = transfer->AddFreeNotify([this, forget = std::move(forget)](Rtl::TFreeNotifier*) {
        // The notification is spent; clearing both fields keeps the destructor, which Dispose may
        // reach, from removing it from a dying object.
        FTransfer = nullptr;
        FTransferGone = 0;
        forget();
        if (!FIsDisposed)
            Dispose();
    });
}

void TServiceCall::UnwatchTransfer()
{
    if (FTransfer)
        FTransfer->RemoveFreeNotify(FTransferGone);
    FTransfer = nullptr;
    FTransferGone = 0;
}

void TServiceCall::ForgetOwner()
{
    if (FOwner)
        FOwner->RemoveFreeNotify(FOwnerNotifyId);
    FOwner = nullptr;
    FOwnerNotifyId = 0;
}

QString TServiceCall::TextOf(TVellMessageID id, const char* english)
{
    const QString& text = MessageText(id);
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

bool TServiceCall::RunHandler(const std::function<void()>& handler)
{
    if (FIsDisposed)
        return false;
    if (handler) {
        ++FInHandler;
        try {
            handler();
        } catch (const std::exception& error) {
            // The error ends here, so unless the call was disposed the caller still gets true and
            // carries on.
            TLogger::GetInstance()->Error(QStringLiteral("Web call handler error: %1").arg(QString::fromUtf8(error.what())));
        } catch (...) {
            TLogger::GetInstance()->Error(QStringLiteral("Web call handler error"));
        }
        --FInHandler;
    }
    // In nested handlers the inner run leaves the object alone: FInHandler falls from 2 to 1, and
    // deletion waits for 0.
    if (FIsDisposed && FInHandler == 0) {
        delete this;
        return false;
    }
    return !FIsDisposed;
}

void TServiceCall::Dispose()
{
    FIsDisposed = true;
    if (FInHandler == 0)
        delete this;
}

void TServiceCall::Later(std::function<void()> fn)
{
    const std::weak_ptr<const void> life = LifeToken();
    QTimer::singleShot(0, QCoreApplication::instance(), [this, life, fn = std::move(fn)] {
        // The token comes first, because FIsDisposed cannot be read once the object is deleted.
        if (!life.expired() && !FIsDisposed)
            fn();
    });
}
