/*
 * Turns the profile's JSON document into TUserInfo objects and back, on top of
 * TSecurityOptionBase, which supplies the document and the encryption of values. Open fills the
 * list from the document; SetLastUser and FindUser then work on the objects alone, so a change
 * reaches the document only when Save runs. FUserList owns the records and FLastUser merely points
 * into it, so code that removes a record must also reset that pointer.
 */
#include "ui/accounts/UUserProfile.h"

#include "base/core/FileUtils.h"
#include "base/core/Logger.h"
#include "base/options/UAppFolders.h"

#include <QDir>
#include <QFile>

namespace {

rapidjson::Value JsonString(const QString& text, rapidjson::Document::AllocatorType& allocator)
{
    const QByteArray utf8 = text.toUtf8();
    // The allocator makes the value copy the bytes; without it the value would point into utf8,
    // which dies on return.
    return rapidjson::Value(utf8.constData(), rapidjson::SizeType(utf8.size()), allocator);
}

} // namespace

QString TUserProfile::GetFileName() const
{
    return GetDataFolder() + QStringLiteral("/Plotvane.dat");
}

QString TUserProfile::AvatarFileOf(const QString& email)
{
    return GetUserFolder() + QLatin1Char('/') + StringMD5(email) + QStringLiteral(".png");
}

QString TUserProfile::Text(const rapidjson::Value& element, const char* key) const
{
    // A missing member and one that is not a string both read as empty text, so one damaged field
    // does not stop the loading.
    const auto found = element.FindMember(key);
    if (found == element.MemberEnd() || !found->value.IsString())
        return {};
    return DecryptValue(QString::fromUtf8(found->value.GetString(), int(found->value.GetStringLength())));
}

void TUserProfile::Open()
{
    TSecurityOptionBase::Open();
    FUserList.clear();
    FLastUser = nullptr;
    try {
        const rapidjson::Value& root = Data();
        const QString lastEmail = Text(root, "lastUser");
        const auto users = root.FindMember("users");
        // The default text has no "users" member, so a new profile comes through here with an
        // empty list.
        if (users != root.MemberEnd() && users->value.IsArray()) {
            for (const rapidjson::Value& element : users->value.GetArray()) {
                if (!element.IsObject())
                    continue;
                auto user = std::make_unique<TUserInfo>();
                ReadUser(*user, element);
                FUserList.push_back(std::move(user));
            }
        }
        // The last user is looked up only after the list is filled, because FLastUser must point
        // at a record the list owns. An e-mail that matches no record gives nullptr.
        FLastUser = lastEmail.isEmpty() ? nullptr : FindUser(lastEmail);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("The user profile cannot be read: %1").arg(QString::fromUtf8(e.what())));
        // Records read before the exception are dropped too, so the list is never left half
        // filled.
        FUserList.clear();
        FLastUser = nullptr;
    }
}

void TUserProfile::ReadUser(TUserInfo& user, const rapidjson::Value& element) const
{
    user.Clear();
    user.SetEmail(Text(element, "email"));
    user.NickName = Text(element, "nickName");
    user.ID = Text(element, "id");
    user.SID = Text(element, "sid");
    // The avatar is found by the e-mail; its address comes again with the next refresh.
    if (!user.Email().isEmpty())
        user.SetAvatarLocalPath(AvatarFileOf(user.Email()));
    const auto rand = element.FindMember("rand");
    user.RandCount = rand != element.MemberEnd() && rand->value.IsInt() ? rand->value.GetInt() : 0;
    const auto medal = element.FindMember("medal");
    user.SetMedal(medal != element.MemberEnd() && medal->value.IsInt() ? medal->value.GetInt() : 0);
}

rapidjson::Value TUserProfile::WriteUser(const TUserInfo& user, rapidjson::Document::AllocatorType& a) const
{
    rapidjson::Value item(rapidjson::kObjectType);
    item.AddMember("email", JsonString(EncryptValue(user.Email()), a), a);
    item.AddMember("nickName", JsonString(EncryptValue(user.NickName), a), a);
    item.AddMember("id", JsonString(EncryptValue(user.ID), a), a);
    item.AddMember("sid", JsonString(EncryptValue(user.SID), a), a);
    item.AddMember("rand", user.RandCount, a);
    item.AddMember("medal", user.Medal(), a);
    return item;
}

bool TUserProfile::Save()
{
    try {
        rapidjson::Document& root = Data();
        auto& a = root.GetAllocator();
        // AddMember does not look for an existing name, so each member is removed first; otherwise
        // a second Save would leave two "version" entries. Members not named here stay in the
        // document as they were.
        root.RemoveMember("version");
        root.AddMember("version", "1.0", a);
        root.RemoveMember("users");
        rapidjson::Value users(rapidjson::kArrayType);
        for (const auto& user : FUserList)
            users.PushBack(WriteUser(*user, a), a);
        root.AddMember("users", users, a);
        if (FLastUser) {
            root.RemoveMember("lastUser");
            root.AddMember("lastUser", JsonString(EncryptValue(FLastUser->Email()), a), a);
        }
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("The user profile cannot be built: %1").arg(QString::fromUtf8(e.what())));
    }
    return TSecurityOptionBase::Save();
}

void TUserProfile::SetLastUser(const TUserInfo* user)
{
    if (!user) {
        FLastUser = nullptr;
        return;
    }
    if (user->Email().isEmpty())
        return;
    auto copy = std::make_unique<TUserInfo>();
    // The copy is complete before any record is erased, so user may itself be a record of this
    // list. With records a, b, c, passing b gives b, a, c.
    copy->Assign(*user);
    copy->Password.clear();
    for (auto it = FUserList.begin(); it != FUserList.end(); ++it) {
        if ((*it)->Email() == user->Email()) {
            FUserList.erase(it);
            break;
        }
    }
    // The pointer is taken before the move empties copy; the object itself stays where it is, so
    // FLastUser remains valid.
    FLastUser = copy.get();
    FUserList.insert(FUserList.begin(), std::move(copy));
}

TUserInfo* TUserProfile::FindUser(const QString& email) const
{
    for (const auto& user : FUserList)
        if (user->Email() == email)
            return user.get();
    return nullptr;
}
