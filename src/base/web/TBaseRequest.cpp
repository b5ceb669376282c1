/*
 * Carries a request through its life: splitting the address, joining the request group, starting,
 * cancelling and ending. Start calls the subclass's Execute, which has to lead to Finish; for a
 * started request Cancel schedules Finish itself. FStarted, FIsCancel and FFinished only ever
 * change from false to true, so a finished or cancelled request cannot run again. Code that runs
 * later, or after a call that may delete the request, checks the life token before it touches a
 * member.
 */
#include "base/web/TBaseRequest.h"

#include "base/web/ServiceSettings.h"
#include "base/web/THttpRequestSetting.h"
#include "base/web/TNetworkServiceGroup.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

TBaseRequest::TBaseRequest(const QString& url)
    : FConnectTimeoutMs(HttpRequestSetting().ConnectTimeoutMs()),
      FTransferTimeoutMs(HttpRequestSetting().TransferTimeoutMs())
{
    SetURL(url);
}

TBaseRequest::~TBaseRequest()
{
    NotifyFreeing();
    ForgetOwner();
    NetworkServiceGroup().Remove(this);
    // The request may be deleted while Start waits in its loop; quitting lets Start return, and
    // the expired token keeps it away from the members.
    if (FSyncLoop)
        FSyncLoop->quit();
}

QString TBaseRequest::URL() const
{
    if (FParameter.Count() == 0)
        return FURL;
    return FURL + QLatin1Char('?') + FParameter.ToURL();
}

void TBaseRequest::SetURL(const QString& url)
{
    const qsizetype question = url.indexOf(QLatin1Char('?'));
    if (question < 0) {
        FURL = url;
        return;
    }
    FURL = url.left(question);
    const QStringList pieces = url.mid(question + 1).split(QLatin1Char('&'));
    for (const QString& piece : pieces) {
        // Pieces are taken as percent-encoded ("+" stays a plus) and encoded
        // again when sent, so an encoded address keeps its values.
        const qsizetype equal = piece.indexOf(QLatin1Char('='));
        // Only the first "=" separates, so "b=x=y" gives the name "b" and the value "x=y".
        const QString name = equal < 0 ? QString() : piece.left(equal);
        const QString value = equal < 0 ? piece : piece.mid(equal + 1);
        AddParameter(QUrl::fromPercentEncoding(name.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8()));
    }
}

QUrl TBaseRequest::RequestUrl() const
{
    QUrl url(FURL, QUrl::TolerantMode);
    // ToURL has already encoded the query, so it is taken strictly; only the address part gets
    // tolerant parsing.
    if (FParameter.Count() > 0)
        url.setQuery(FParameter.ToURL(), QUrl::StrictMode);
    return url;
}

void TBaseRequest::AddFreeNotifySelf(Rtl::TFreeNotifier* owner)
{
    // A request has one owner at a time; without this the former owner's death would still cancel
    // it.
    ForgetOwner();
    if (!owner)
        return;
    FOwnerComponent = owner;
    FOwnerNotifyId = owner->AddFreeNotify([this](Rtl::TFreeNotifier*) {
        // Cleared before Cancel, because Cancel calls ForgetOwner, which would otherwise
        // unregister from the owner in the middle of its own notification.
        FOwnerComponent = nullptr;
        FOwnerNotifyId = 0;
        Cancel();
    });
}

void TBaseRequest::ForgetOwner()
{
    if (FOwnerComponent)
        FOwnerComponent->RemoveFreeNotify(FOwnerNotifyId);
    FOwnerComponent = nullptr;
    FOwnerNotifyId = 0;
}

void TBaseRequest::Start()
{
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!FStarted) {
        FStarted = true;
        NetworkServiceGroup().Add(this);
    }
    // Asked before the state check below, so a callback that cancels the request keeps it from
    // running.
    if (IBeforeRequestCallback* callback = NetworkServiceGroup().Callback())
        callback->BeforeRequest(*this);
    if (FIsWorking || FFinished || FIsCancel)
        return;
    if (FRequestMode == TRequestMode::dmAsynchronous) {
        Execute();
        return;
    }
    // The request may free itself while the loop runs; the loop outlives it.
    const std::weak_ptr<const void> life = LifeToken();
    QEventLoop loop;
    FSyncLoop = &loop;
    Execute();
    // Execute may already have finished or freed the request. Entering the loop then would wait
    // forever, since a quit before exec has no effect.
    if (!life.expired() && !FFinished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!life.expired())
        FSyncLoop = nullptr;
}

void TBaseRequest::Cancel()
{
    if (FIsCancel)
        return;
    // Set before the transport is stopped, so a nested Cancel returns at once.
    FIsCancel = true;
    ForgetOwner();
    try {
        AbortTransport();
    } catch (...) {
        // A transport that fails to stop is dropped with the request anyway.
    }
    FIsWorking = false;
    // A request that was never started is not freed here; it stays with whoever made it.
    if (!FStarted || FFinished)
        return;
    // Not from here: Cancel may be called by the request's own handler or by
    // a dying owner while the request is still on the call stack.
    const std::weak_ptr<const void> life = LifeToken();
    QTimer::singleShot(0, QCoreApplication::instance(), [this, life] {
        if (!life.expired())
            Finish();
    });
    if (FSyncLoop)
        FSyncLoop->quit();
}

void TBaseRequest::Finish()
{
    if (FFinished)
        return;
    FFinished = true;
    FIsWorking = false;
    NetworkServiceGroup().Remove(this);
    ForgetOwner();
    if (FSyncLoop) {
        FSyncLoop->quit();
        FSyncLoop = nullptr;
    }
    // Has to come last, as no member exists after it. With AutoRelease off, the request's holder
    // deletes it.
    if (FAutoRelease)
        delete this;
}

QString TBaseRequest::CheckAddress() const
{
    const QUrl url = RequestUrl();
    QString whyNot;
    if (IsAllowedRequestURL(url, &whyNot))
        return QString();
    const QString scheme = url.scheme().toLower();
    // The exception covers plain http with a host and nothing else; other schemes stay refused.
    if (FAllowPlainHttp && scheme == QLatin1String("http") && !url.host().isEmpty())
        return QString();
    return whyNot;
}
