#pragma once
// "/user/register", "/user/login", "/user/userinfo" and "/user/logout", and
// the avatar pictures their replies point to.
#include "AccountStore.h"
#include "GuessLimit.h"
#include "RequestFields.h"
#include "ServiceReply.h"

#include <QByteArray>

#include <functional>

namespace PlvService {

class TAccountHandler {
public:
    // serviceBase: the address the replies' avatar links start with ("http://127.0.0.1:PORT/v5").
    TAccountHandler(TAccountStore& store, std::function<QString()> serviceBase)
        : FStore(store), FServiceBase(std::move(serviceBase))
    {
    }

    static constexpr int MinPasswordLength = 6;
    // Longer passwords are refused before the slow digest is made.
    static constexpr int MaxPasswordLength = 256;
    // Failed logins one client address may make, whatever e-mails it tries,
    // before its waits begin; forgotten after ten quiet minutes. While the
    // address waits, it may still try an e-mail that has no failed login on
    // record: every client of this loopback service shares 127.0.0.1, so a
    // plain wait for the address let one client's guesses lock every user
    // out, and a client that sprays guesses over many e-mails gets one try
    // at each instead of five.
    static constexpr int ClientFreeFailures = 20;

    TServiceReply Register(const TRequestFields& fields);
    TServiceReply Login(const TRequestFields& fields);
    TServiceReply UserInfo(const TRequestFields& fields);
    TServiceReply Logout(const TRequestFields& fields);

    // A PNG picture for the account id: a symmetric pattern in a colour of its own.
    static QByteArray AvatarPng(qint64 accountId);

private:
    TServiceReply UserReply(const TAccountRecord& account, const QString& token);

    TAccountStore& FStore;
    std::function<QString()> FServiceBase;
    TGuessLimit FClients{TGuessLimit::TRule{ClientFreeFailures, 30, 15 * 60, 10 * 60}};
};

} // namespace PlvService
