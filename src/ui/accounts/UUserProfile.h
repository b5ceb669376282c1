#pragma once
// The users who logged in on this computer, most recent first, and which of
// them was the last, kept encrypted with the install's key in a file only the
// user can read. It keeps what restoring a session needs - e-mail, id,
// nickname and token - and never a password. A profile that cannot be read
// is kept aside and the list starts empty.
#include "base/core/SecurityOption.h"
#include "ui/accounts/UUserInfo.h"

#include <memory>
#include <vector>

class TUserProfile : public TSecurityOptionBase {
public:
    TUserProfile() = default;

    QString GetFileName() const override;
    QString GetDefaultText() const override { return QStringLiteral(R"({"lastUser":""})"); }
    void Open() override;
    bool Save() override;

    const std::vector<std::unique_ptr<TUserInfo>>& UserList() const { return FUserList; }
    TUserInfo* LastUser() const { return FLastUser; }
    // Keeps a copy of user at the head of the list (replacing the record of
    // the same e-mail) and makes it the last user; nullptr forgets the last
    // user only; a user without e-mail changes nothing.
    void SetLastUser(const TUserInfo* user);
    // The known user with exactly this e-mail, or nullptr.
    TUserInfo* FindUser(const QString& email) const;

    // "user" under the data root, where the avatars are kept; tests may move it.
    static QString AvatarFileOf(const QString& email);

protected:
    QString FileKey() const override { return QStringLiteral("user-profile-file"); }
    QString ValueKey() const override { return QStringLiteral("user-profile-value"); }

private:
    void ReadUser(TUserInfo& user, const rapidjson::Value& element) const;
    rapidjson::Value WriteUser(const TUserInfo& user, rapidjson::Document::AllocatorType& allocator) const;
    QString Text(const rapidjson::Value& element, const char* key) const;

    std::vector<std::unique_ptr<TUserInfo>> FUserList;
    TUserInfo* FLastUser = nullptr;
};
