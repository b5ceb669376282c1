// Reading a check reply for the local copy, refusing one that cannot be
// trusted, and the lists and diff file a merge sends under the user's choice.
#include "model/team/UTeamSyncLists.h"
#include "model/team/UEnterpriseSync.h"
#include "base/texts/UVellLanguage.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QString ListId(int n)
{
    return QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// The wrapper is sound by itself, with base version 4 and an empty master part, so a refusal can
// only come from the page lists put in.
TJsonReply CheckPayload(const QString& pageJson)
{
    return TJsonReply::Parse(QStringLiteral(R"({"base_version":4,"ShareURL":"","page":%1,"master":{}})").arg(pageJson));
}

} // namespace

TEST(TeamSyncLists, ReadsASoundReplyAndRefusesOnesThatCannotBeTrusted)
{
    LanguageManager().LoadDefaultLanguage();
    const QSet<QString> local{ListId(1), ListId(2)};
    const QString one = ListId(1), two = ListId(2), stranger = ListId(9);
    QString error;
    // Page two is in a plain list and on both sides of a conflict, and the reply is still
    // accepted; the rule against listing a page twice holds among the plain lists, as the first
    // bad reply shows.
    const auto sound = TTeamSyncLists::ReadCheck(
        CheckPayload(QStringLiteral(R"({"local":{"update":["%1"]},"remote":{"add":["%2"]},)"
                               R"("conflict":{"mine":{"remote":{"update":["%2"]}},"theirs":{"local":{"update":["%2"]}},"messages":["Page"]}})")
                    .arg(one, two)),
        local, error);
    ASSERT_TRUE(sound) << error.toStdString();
    EXPECT_EQ(sound->BaseVersion, 4);
    EXPECT_EQ(sound->PageLocalInfo.UpdatePages, QStringList{one});
    EXPECT_TRUE(HasPageConflict(*sound));

    struct TCase {
        const char* Name;
        TJsonReply Reply;
    };
    // Each reply has one fault. ID 9 is well formed, so it fails only because the local set lacks
    // it.
    const std::vector<TCase> bad{
        {"a page listed twice", CheckPayload(QStringLiteral(R"({"local":{"update":["%1"]},"remote":{"update":["%1"]}})").arg(one))},
        {"a conflict about a page the index lacks",
         CheckPayload(QStringLiteral(R"({"conflict":{"theirs":{"local":{"update":["%1"]}},"messages":["x"]}})").arg(stranger))},
        {"an ID climbing out", CheckPayload(QStringLiteral(R"({"local":{"add":["../../etc"]}})"))},
        {"a version that is no number", TJsonReply::Parse(QStringLiteral(R"({"base_version":"4x","page":{},"master":{}})"))},
    };
    for (const TCase& c : bad) {
        // Cleared for each reply, so a message left by the one before cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(TTeamSyncLists::ReadCheck(c.Reply, local, error)) << c.Name;
        EXPECT_FALSE(error.isEmpty()) << c.Name << ": the user sees why";
    }
}

TEST(TeamSyncLists, TheChosenSideJoinsThePlainListsOnceAndTheDiffHoldsEveryList)
{
    // Mine sends {3, 2} after the plain remote list {2}: 2 is there already, so the result is {2,
    // 3} and the local list stays {1}. Theirs sends {3, 1} after the local {1}, giving {1, 3},
    // with remote left at {2}. The conflict lists of the side not chosen are left out.
    TSyncCheckInfo info;
    info.PageLocalInfo.UpdatePages = {ListId(1)};
    info.PageRemoteInfo.UpdatePages = {ListId(2)};
    info.PageConflictInfo.ServerMessage = {QStringLiteral("Page")};
    info.PageConflictInfo.MinSyncInfo.RemoteInfo.UpdatePages = {ListId(3), ListId(2)};
    info.PageConflictInfo.TheirsSyncInfo.LocalInfo.UpdatePages = {ListId(3), ListId(1)};
    const TTeamMergeLists mine = TTeamSyncLists::Build(info, true);
    EXPECT_EQ(mine.PageRemote.UpdatePages, (QStringList{ListId(2), ListId(3)}));
    EXPECT_EQ(mine.PageLocal.UpdatePages, QStringList{ListId(1)});
    const TTeamMergeLists theirs = TTeamSyncLists::Build(info, false);
    EXPECT_EQ(theirs.PageLocal.UpdatePages, (QStringList{ListId(1), ListId(3)}));
    EXPECT_EQ(theirs.PageRemote.UpdatePages, QStringList{ListId(2)});

    const QJsonObject diff = QJsonDocument::fromJson(TTeamSyncLists::DiffJson(theirs)).object();
    EXPECT_EQ(diff[QStringLiteral("page")][QStringLiteral("local")][QStringLiteral("update")].toArray().size(), 2);
    EXPECT_TRUE(diff[QStringLiteral("master")][QStringLiteral("remote")][QStringLiteral("remove")].isArray()) << "empty lists are written";
}

TEST(TeamSyncLists, PageListsSentForLocksDropEmptyItemsAndRefuseWhatIsNoID)
{
    EXPECT_EQ(TVellEnterpriseSync::CleanPageIDs(QLatin1Char(',') + ListId(1) + QStringLiteral(",,") + ListId(2)), (QStringList{ListId(1), ListId(2)}));
    // Empty items are dropped, but one item that is no ID refuses the whole list rather than going
    // missing from it.
    EXPECT_FALSE(TVellEnterpriseSync::CleanPageIDs(ListId(1) + QStringLiteral(",1 OR 1=1")));
}

// A member's placeholder picture: the colour follows the name's length
// (halved steps for wide scripts, capped), the letter is the first one.
TEST(MemberAvatar, ColourByNameLengthAndTheFirstLetter)
{
    // The colour's step is the length less one, divided by 4, or by 2 for wide characters: a gives
    // 0 for the first colour, and the 30 characters give 29 / 4 = 7, past the last. An empty or
    // blank name takes the last colour too and has no letter.
    const struct {
        const char* Name;
        quint32 Color;
        const char* Letter;
    } cases[] = {
        {"", 0xFFFF7E59, ""},
        {"   ", 0xFFFF7E59, ""},
        {"a", 0xFF9ACB5B, "A"},
        {"benjamin1", 0xFFF4BE48, "B"},                        // 9 characters: 8 / 4
        {"abcdefghijklmnopqrstuvwxyz1234", 0xFFFF7E59, "A"},   // capped at the last colour
        {"\u738B\u5C0F\u660E\u5F20\u4E09", 0xFFF4BE48, "\u738B"}, // 5 wide characters: 4 / 2
    };
    for (const auto& c : cases) {
        const TMemberAvatar avatar = GetMemberAvatarInfo(QString::fromUtf8(c.Name));
        EXPECT_EQ(avatar.Color, c.Color) << c.Name;
        EXPECT_EQ(avatar.Letter, QString::fromUtf8(c.Letter)) << c.Name;
    }
    EXPECT_TRUE(HasMultiByteChars(QStringLiteral(" \u738B ")));
    // The question is about wide scripts, not bytes: the e with two dots takes two bytes in UTF-8
    // and still does not count.
    EXPECT_FALSE(HasMultiByteChars(QStringLiteral("Zo\u00EB")));
}
