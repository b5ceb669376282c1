/*
 * Checks the fields of account requests, hands them to FStore and turns the outcome into a JSON
 * reply. Register and Login issue a token and return it with the user's data; UserInfo and Logout
 * later find the account or drop the token by it. FClients counts wrong logins by client address
 * across requests, beside the limits FStore keeps for each e-mail. AvatarPng needs no stored
 * state, as the picture follows from the account id alone.
 */
#include "AccountHandler.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QRegularExpression>

namespace PlvService {

namespace {

TServiceReply Missing(const char* field)
{
    return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Missing field: %1").arg(QLatin1String(field)));
}

bool LooksLikeEmail(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

// Trims before cutting, so leading spaces don't use up the length; a longer value is shortened
// silently, not refused.
QString Limited(const QString& text, int length)
{
    return text.trimmed().left(length);
}

} // namespace

// An empty token leaves out "sid", which is how UserInfo answers without issuing a new token.
TServiceReply TAccountHandler::UserReply(const TAccountRecord& account, const QString& token)
{
    TServiceReply reply = TServiceReply::Success();
    // The nested user object must use the reply's own allocator, since its strings have to live as
    // long as the reply.
    auto& a = reply.Allocator();
    if (!token.isEmpty())
        reply.AddText("sid", token);
    rapidjson::Value user(rapidjson::kObjectType);
    user.AddMember("id", int64_t(account.ID), a);
    user.AddMember("email", JsonText(account.Email, a), a);
    user.AddMember("name", JsonText(account.Name, a), a);
    user.AddMember("avatar", JsonText(QStringLiteral("%1/user/avatar/%2.png").arg(FServiceBase()).arg(account.ID), a), a);
    user.AddMember("medal", account.Medal, a);
    reply.Add("user", std::move(user));
    return reply;
}

TServiceReply TAccountHandler::Register(const TRequestFields& fields)
{
    const QString email = fields.Value(QStringLiteral("email")).trimmed();
    // Not trimmed, unlike the e-mail: spaces count as part of a password, here and in Login.
    const QString password = fields.Value(QStringLiteral("password"));
    if (email.isEmpty())
        return Missing("email");
    if (password.isEmpty())
        return Missing("password");
    if (!LooksLikeEmail(email))
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Invalid email address"));
    if (password.size() < MinPasswordLength || password.size() > MaxPasswordLength)
        return TServiceReply::Failure(TReplyCode::MissingField,
                                      QStringLiteral("The password must have %1 to %2 characters").arg(MinPasswordLength).arg(MaxPasswordLength));
    TAccountRecord account;
    account.Email = email;
    account.Name = email.section(QLatin1Char('@'), 0, 0).left(50);
    account.Team = Limited(fields.Value(QStringLiteral("team")), 100);
    account.Experience = Limited(fields.Value(QStringLiteral("experience")), 10);
    account.Profession = Limited(fields.Value(QStringLiteral("profession")), 50);
    const std::optional<TAccountRecord> stored = FStore.Register(account, password);
    if (!stored)
        return TServiceReply::Failure(TReplyCode::EmailTaken, QStringLiteral("This email address is already registered."));
    return UserReply(*stored, FStore.IssueToken(stored->ID));
}

TServiceReply TAccountHandler::Login(const TRequestFields& fields)
{
    const QString email = fields.Value(QStringLiteral("email")).trimmed();
    const QString password = fields.Value(QStringLiteral("password"));
    if (email.isEmpty())
        return Missing("email");
    if (password.isEmpty())
        return Missing("password");
    // Register accepts no password this long, so it can't be right; it is refused without a digest
    // and without counting as a failure.
    if (password.size() > MaxPasswordLength)
        return TServiceReply::Failure(TReplyCode::WrongCredentials, QStringLiteral("Wrong email address or password."));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Checked before FStore.Login, so a refused request costs no digest. HasFailures is asked only
    // while the address has a wait.
    if (const qint64 wait = FClients.WaitSeconds(fields.Remote(), now); wait && FStore.HasFailures(email))
        return TServiceReply::Failure(TReplyCode::TooManyFailures,
                                      QStringLiteral("Too many failed logins. Please try again in %1 seconds.").arg(wait));
    TAccountRecord account;
    qint64 retryAfter = 0;
    switch (FStore.Login(email, password, account, retryAfter)) {
    case TLoginOutcome::Ok:
        return UserReply(account, FStore.IssueToken(account.ID));
    case TLoginOutcome::WrongCredentials:
        // Only this outcome counts against the address; a throttled try or a suspended account
        // does not.
        FClients.Failed(fields.Remote(), now);
        // The same answer for an unknown account, so that nobody learns which e-mails are registered.
        return TServiceReply::Failure(TReplyCode::WrongCredentials, QStringLiteral("Wrong email address or password."));
    case TLoginOutcome::Throttled:
        return TServiceReply::Failure(TReplyCode::TooManyFailures,
                                      QStringLiteral("Too many failed logins. Please try again in %1 seconds.").arg(retryAfter));
    case TLoginOutcome::Abnormal:
        return TServiceReply::Failure(TReplyCode::AbnormalAccount,
                                      QStringLiteral("This account has been suspended. Please contact support."));
    }
    return TServiceReply::Failure(TReplyCode::InternalError, QStringLiteral("Internal error"));
}

TServiceReply TAccountHandler::UserInfo(const TRequestFields& fields)
{
    const std::optional<TAccountRecord> account = FStore.AccountOfToken(fields.Token());
    // A missing, unknown or expired token and a suspended account all get this same answer.
    if (!account)
        return TServiceReply::Failure(TReplyCode::BadToken, QStringLiteral("Your login has expired. Please log in again."));
    return UserReply(*account, QString());
}

// Succeeds without a token too, so logging out twice is harmless.
TServiceReply TAccountHandler::Logout(const TRequestFields& fields)
{
    if (!fields.Token().isEmpty())
        FStore.RevokeToken(fields.Token());
    return TServiceReply::Success();
}

QByteArray TAccountHandler::AvatarPng(qint64 accountId)
{
    // MD5 only spreads the id over 16 bytes: the first picks the hue, the other 15 the cells.
    const QByteArray seed = QCryptographicHash::hash(QByteArray::number(accountId), QCryptographicHash::Md5);
    // Scales a byte to a hue below 360: 128 gives 180, 255 gives 358.
    const QColor colour = QColor::fromHsv(quint8(seed[0]) * 360 / 256, 150, 200);
    constexpr int cells = 5;
    constexpr int cell = 16;
    QImage image(cells * cell, cells * cell, QImage::Format_ARGB32);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    for (int row = 0; row < cells; ++row) {
        // Columns 0 to 2 decide the picture, 15 cells for the 15 bytes left: row 4, column 2 reads
        // seed[15], the last.
        for (int col = 0; col < (cells + 1) / 2; ++col) {
            if ((quint8(seed[1 + (row * 3 + col) % 15]) & 1) == 0)
                continue;
            // Paints the cell and its mirror, column 0 with 4 and 1 with 3; column 2 is its own
            // mirror and is painted twice.
            for (const int c : {col, cells - 1 - col})
                for (int y = row * cell; y < (row + 1) * cell; ++y)
                    for (int x = c * cell; x < (c + 1) * cell; ++x)
                        image.setPixelColor(x, y, colour);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace PlvService
