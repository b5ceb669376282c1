/*
 * Keeps one user's account data and fills it from the service's replies. ParseWebSource writes the
 * fields through the setters where a rule applies, Assign copies a record, and the two clearing
 * methods empty it for a logout. The avatar is held twice, as a local path and as a loaded bitmap,
 * and the bitmap starts out as the default picture.
 */
#include "ui/accounts/UUserInfo.h"

#include "base/core/Error.h"
#include "base/web/TJsonReply.h"
#include "base/web/UJsonNumbers.h"
#include "base/utils/UCloudTypes.h"
#include "base/utils/USysUtils.h"

#include <QFile>
#include <QPainter>

#include <climits>

TUserInfo::TUserInfo() : FAvatarBitmap(DefaultAvatar())
{
}

QImage TUserInfo::DefaultAvatar()
{
    QImage image = LoadBitmapFromResourceKey(QStringLiteral("images/defaultAvatar.svg"));
    if (!image.isNull())
        return image;
    // Without the picture (a build without the SVG reader) a plain grey face.
    image = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xD8, 0xDE, 0xE4));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x9A, 0xA5, 0xB1));
    painter.drawEllipse(QPointF(32, 25), 11, 11);
    // Angles count in sixteenths of a degree, so 180 * 16 = 2880 is half a turn. It draws the
    // upper half of the ellipse, from y 39 to its middle at 56, as the shoulders.
    painter.drawChord(QRectF(12, 39, 40, 34), 0, 180 * 16);
    return image;
}

void TUserInfo::ParseWebSource(const TJsonReply& json, TUserInfo& userInfo)
{
    // A reply without a token leaves the present one in place.
    if (json.Has(QStringLiteral("sid")))
        userInfo.SID = json.S(QStringLiteral("sid"));
    const TJsonReply user = json.Member(QStringLiteral("user"));
    // The account number names whose projects, locks and shares these are:
    // one beyond 64 bits would read as account 0.
    if (!TJsonNumbers::AbsentOrIn(user, QStringLiteral("id"), 0, LLONG_MAX))
        throw EJsonError(QStringLiteral("The account number in the reply is out of range"));
    userInfo.SetEmail(user.S(QStringLiteral("email")));
    userInfo.ID = QString::number(user.I(QStringLiteral("id")));
    userInfo.NickName = user.S(QStringLiteral("name"));
    QString avatar = user.S(QStringLiteral("avatar"));
    avatar.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    // A new URL empties the local path while the old bitmap stays. The empty path is what makes
    // TUserManager::ChangeCurrentUser fetch the new picture.
    if (avatar != userInfo.AvatarURL)
        userInfo.SetAvatarLocalPath(QString());
    userInfo.AvatarURL = avatar;
    userInfo.FMedal = 0;
    if (user.Has(QStringLiteral("medal")))
        userInfo.FMedal = int(user.I(QStringLiteral("medal")));
}

void TUserInfo::SetEmail(const QString& value)
{
    // An empty e-mail also makes HasCredentials false, so the record cannot be used to restore a
    // session.
    FEmail = IsValidEmail(value) ? value : QString();
}

void TUserInfo::SetAvatarLocalPath(const QString& path)
{
    // The path is kept even when no file is there; only the bitmap depends on the file.
    FAvatarLocalPath = path;
    if (path.isEmpty() || !QFile::exists(path))
        return;
    QImage image;
    if (image.load(path))
        FAvatarBitmap = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TUserInfo::Assign(const TUserInfo& other)
{
    if (&other == this)
        return;
    ID = other.ID;
    SID = other.SID;
    FEmail = other.FEmail;
    NickName = other.NickName;
    Password = other.Password;
    AvatarURL = other.AvatarURL;
    FAvatarLocalPath = other.FAvatarLocalPath;
    FAvatarBitmap = other.FAvatarBitmap;
    RandCount = other.RandCount;
    UserStatus = other.UserStatus;
}

void TUserInfo::Clear()
{
    FEmail.clear();
    Password.clear();
    AvatarURL.clear();
    ID.clear();
    SID.clear();
    FAvatarLocalPath.clear();
    UserStatus = TUserLoginStatus::None;
    FAvatarBitmap = DefaultAvatar();
}

void TUserInfo::ClearKeepEmail()
{
    // Both are copied first because Clear empties them. Setting the path again also reloads the
    // picture, which Clear has put back to the default.
    const QString email = FEmail;
    const QString avatarPath = FAvatarLocalPath;
    Clear();
    FEmail = email;
    SetAvatarLocalPath(avatarPath);
}

bool TUserInfo::HasCredentials() const
{
    return !FEmail.isEmpty() && !SID.isEmpty();
}
