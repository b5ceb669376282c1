/*
 * Keeps the installed hooks in function-local statics, built on first use, so that a setter works
 * even during another file's static initialization.
 */
#include "base/web/HttpHooks.h"

#include "base/core/Logger.h"

namespace {

TUserTokenProvider& TokenProvider()
{
    static TUserTokenProvider provider;
    return provider;
}

IBusyIndicator*& Indicator()
{
    static IBusyIndicator* indicator = nullptr;
    return indicator;
}

TToastHandler& Toast()
{
    static TToastHandler handler;
    return handler;
}

} // namespace

void SetUserTokenProvider(TUserTokenProvider provider)
{
    TokenProvider() = std::move(provider);
}

QString UserToken()
{
    // Calling an empty std::function throws, so a missing provider reads as nobody logged in.
    return TokenProvider() ? TokenProvider()() : QString();
}

void SetBusyIndicator(IBusyIndicator* indicator)
{
    Indicator() = indicator;
}

IBusyIndicator* BusyIndicator()
{
    return Indicator();
}

void SetToastHandler(TToastHandler handler)
{
    Toast() = std::move(handler);
}

void ShowToast(const QString& text)
{
    if (Toast())
        Toast()(text);
    else
        TLogger::GetInstance()->Info(text);
}
