// The local profile and the user record: the list of known users, the last
// user, the reading of replies, and a damaged file.
#include "common/TestSupport.h"

#include "base/core/Error.h"
#include "base/web/TJsonReply.h"
#include "ui/accounts/UUserProfile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TUserInfo User(const QString& email, const QString& sid = QStringLiteral("token"))
{
    TUserInfo user;
    user.SetEmail(email);
    user.SID = sid;
    user.NickName = email.section(QLatin1Char('@'), 0, 0);
    user.Password = QStringLiteral("typed-once");
    return user;
}

class UserProfile : public ::testing::Test {
protected:
    // Every instance answers with the same file name, so a file left by one test would be read by
    // the next. It is therefore removed both before and after.
    void SetUp() override { QFile::remove(TUserProfile().GetFileName()); }
    void TearDown() override { QFile::remove(TUserProfile().GetFileName()); }

    // Creates a new profile that has read the file. In "profile = Reopen()" the new profile is
    // built before the old one is destroyed, so only what Save wrote earlier can show up in it.
    static std::unique_ptr<TUserProfile> Reopen() { return TAppOptionBase::Create<TUserProfile>(); }
};

} // namespace

TEST_F(UserProfile, KeepsOneRecordPerEmailMostRecentFirst)
{
    auto profile = Reopen();
    const TUserInfo ann = User(QStringLiteral("ann@example.com"));
    const TUserInfo bob = User(QStringLiteral("bob@example.com"));
    const TUserInfo annUpper = User(QStringLiteral("Ann@example.com"));
    profile->SetLastUser(&ann);
    profile->SetLastUser(&bob);
    profile->SetLastUser(&ann);
    profile->SetLastUser(&annUpper);
    TUserInfo noEmail = User(QStringLiteral("not an address"));
    profile->SetLastUser(&noEmail); // changes nothing
    ASSERT_TRUE(profile->Save());

    profile = Reopen();
    QStringList emails;
    for (const auto& user : profile->UserList())
        emails << user->Email();
    EXPECT_EQ(emails, (QStringList{QStringLiteral("Ann@example.com"), QStringLiteral("ann@example.com"), QStringLiteral("bob@example.com")}));
    // Stops the test on null, because the next lines read through the pointer.
    ASSERT_NE(profile->LastUser(), nullptr);
    EXPECT_EQ(profile->LastUser()->Email(), QStringLiteral("Ann@example.com"));
    EXPECT_EQ(profile->LastUser()->SID, QStringLiteral("token"));
    // The token survives the file but the password does not, and the token alone is enough for
    // HasCredentials.
    EXPECT_TRUE(profile->LastUser()->Password.isEmpty());
    EXPECT_TRUE(profile->LastUser()->HasCredentials());

    profile->SetLastUser(nullptr);
    EXPECT_EQ(profile->LastUser(), nullptr);
    EXPECT_EQ(profile->UserList().size(), 3u) << "forgetting the last user keeps the list";
}

TEST_F(UserProfile, ADamagedFileIsKeptAsideAndReadsEmpty)
{
    const QString file = TUserProfile().GetFileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    TestSupport::WriteAll(file, "not an encrypted profile");
    auto profile = Reopen();
    EXPECT_TRUE(profile->UserList().empty());
    EXPECT_EQ(profile->LastUser(), nullptr);
    // The name filter finds files such as the profile's own name followed by ".bad-" and any
    // ending. The fixture does not remove these, so the loop below must, or the next run would
    // count two.
    const QStringList aside = QFileInfo(file).dir().entryList({QFileInfo(file).fileName() + QStringLiteral(".bad-*")});
    EXPECT_EQ(aside.size(), 1) << "the unreadable file is kept for the user";
    for (const QString& name : aside)
        QFile::remove(QFileInfo(file).dir().filePath(name));
}

TEST_F(UserProfile, ALastUserNamingNoRecordOpensWithoutLastUser)
{
    auto profile = Reopen();
    const TUserInfo ann = User(QStringLiteral("ann@example.com"));
    profile->SetLastUser(&ann);
    // AddMember does not look for an existing name, so the old member goes first to avoid two
    // called "lastUser". The new value is encrypted like a stored one and copied through the
    // allocator, since the temporary string ends with the statement.
    profile->Data().RemoveMember("lastUser");
    profile->Data().AddMember("lastUser", rapidjson::Value(profile->EncryptValue(QStringLiteral("zed@example.com")).toStdString(), profile->Data().GetAllocator()), profile->Data().GetAllocator());
    // Save writes "lastUser" only when there is one.
    profile->SetLastUser(nullptr);
    ASSERT_TRUE(profile->Save());
    profile = Reopen();
    EXPECT_EQ(profile->UserList().size(), 1u);
    EXPECT_EQ(profile->LastUser(), nullptr);
}

TEST(UserInfo, ReadsRepliesAndKeepsWhatTheyLeaveOut)
{
    TUserInfo user;
    user.SID = QStringLiteral("old-token");
    user.AvatarURL = QStringLiteral("http://host/a.png");
    user.SetAvatarLocalPath(QStringLiteral("/nowhere/a.png"));
    // The numeric id 12 becomes the text "12", and the avatar differs from the stored one only in
    // http against https.
    TUserInfo::ParseWebSource(TJsonReply::Parse(QByteArray(
                                  R"({"code":0,"user":{"id":12,"email":"kim@example.com","name":"Kim","avatar":"https://host/a.png","medal":3}})")),
                              user);
    EXPECT_EQ(user.SID, QStringLiteral("old-token")) << "a reply without sid keeps the token";
    EXPECT_EQ(user.ID, QStringLiteral("12"));
    EXPECT_EQ(user.Email(), QStringLiteral("kim@example.com"));
    EXPECT_EQ(user.NickName, QStringLiteral("Kim"));
    EXPECT_EQ(user.Medal(), 3);
    EXPECT_EQ(user.AvatarLocalPath(), QStringLiteral("/nowhere/a.png")) << "only the scheme changed: same avatar";

    TUserInfo::ParseWebSource(TJsonReply::Parse(QByteArray(R"({"sid":"new","user":{"id":12,"email":"bad address","avatar":"http://host/b.png"}})")),
                              user);
    EXPECT_EQ(user.SID, QStringLiteral("new"));
    EXPECT_TRUE(user.Email().isEmpty()) << "an address that is no e-mail is not taken";
    EXPECT_TRUE(user.AvatarLocalPath().isEmpty()) << "a new avatar address forgets the local copy";
    // Unlike the token, a medal the reply leaves out is not kept: it falls from 3 back to 0.
    EXPECT_EQ(user.Medal(), 0);

    // An account number beyond 64 bits would read as account 0: the reply is unreadable.
    for (const char* id : {"18446744073709551616", "1e19", "-3"}) {
        // The first id is 2^64, one more than 64 bits can hold. 1e19 would fit an unsigned 64-bit
        // number but is refused in exponent form, and -3 is refused for its sign. The e-mail is
        // valid, so the id alone causes the error.
        TUserInfo other;
        EXPECT_THROW(TUserInfo::ParseWebSource(TJsonReply::Parse(QByteArray(R"({"user":{"email":"kim@example.com","id":)") + id + "}}"), other),
                     EJsonError)
            << id;
    }

    TUserInfo copy;
    copy.Assign(user);
    EXPECT_EQ(copy.Medal(), 0);
    user.NickName = QStringLiteral("Kim");
    user.Clear();
    EXPECT_EQ(user.NickName, QStringLiteral("Kim")) << "Clear keeps the nickname";
    EXPECT_TRUE(user.SID.isEmpty());
}
