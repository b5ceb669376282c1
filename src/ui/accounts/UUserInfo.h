#pragma once
// The account record that every online feature reads: the token, e-mail,
// numeric id, nickname and avatar of a user. It never holds a password beyond
// the login or registration it is typed for.
#include <QImage>
#include <QString>

class TJsonReply;

enum class TUserLoginStatus { None, OfflineLogin, OfflineLoginError, OnlineLoging, OnlineLogin };

class TUserInfo {
public:
    TUserInfo();

    // Fills the record from a reply of login, registration or user information.
    static void ParseWebSource(const TJsonReply& json, TUserInfo& userInfo);

    QString ID;
    // The token the service issued at login; sent as "Token" with every call.
    QString SID;
    QString NickName;
    // As typed for one login or registration; never stored.
    QString Password;
    QString AvatarURL;
    TUserLoginStatus UserStatus = TUserLoginStatus::None;
    // Failed login transports since the last successful login.
    int RandCount = 0;
    QString WorkExperience;
    QString TeamName;
    QString WorkPost;

    const QString& Email() const { return FEmail; }
    // Stores the text only when it is an e-mail address, else empty.
    void SetEmail(const QString& value);
    int Medal() const { return FMedal; }
    void SetMedal(int value) { FMedal = value; }
    const QString& AvatarLocalPath() const { return FAvatarLocalPath; }
    // Loads the picture when the file exists; a file that cannot be read
    // leaves the picture as it was.
    void SetAvatarLocalPath(const QString& path);
    const QImage& AvaterBitmap() const { return FAvatarBitmap; }

    // Copies everything but the medal and the registration details.
    void Assign(const TUserInfo& other);
    // Empties the identity and the token; keeps nickname, counters and details.
    void Clear();
    // Clear, but the e-mail and the local avatar stay (and the password goes).
    void ClearKeepEmail();
    // Enough to restore the session without asking: an e-mail and a token.
    bool HasCredentials() const;

    static QImage DefaultAvatar();

private:
    QString FEmail;
    QString FAvatarLocalPath;
    QImage FAvatarBitmap;
    int FMedal = 0;
};
