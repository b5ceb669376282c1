/*
 * Checks that the message ids, their names, their keys and the English language file agree with
 * one another. An id's number is its place in the list, its name is "msg" followed by its key, and
 * the file holds one line per id in that same order. The tests therefore walk the numbers from 0
 * to MessageIdCount - 1 and compare each lookup with the number it started from. ReadEnglishLines
 * supplies the file's lines to the tests of the texts. MessageTexts is shared by the whole
 * program, so the test that changes it puts it back.
 */
#include "base/texts/UMessageID.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

namespace {

// A number outside the list gives a value that no enumerator has; the rejection test uses -1 and
// MessageIdCount that way.
TVellMessageID IdAt(int ordinal)
{
    return static_cast<TVellMessageID>(ordinal);
}

// LineNo counts from 1, for the failure messages.
struct TLanguageLine {
    int LineNo;
    QString Key;
    QString Value;
};

// The built-in English texts, split the simple way: one "Key=Text" per line.
QList<TLanguageLine> ReadEnglishLines(QByteArray* raw = nullptr)
{
    const QByteArray bytes =
        TestSupport::ReadAll(TestSupport::FixturePath("../../resources/language/English.txt"));
    if (raw)
        *raw = bytes;
    QList<TLanguageLine> lines;
    const QStringList texts = QString::fromUtf8(bytes).split('\n');
    for (int i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        // A file that ends with a line break splits into one empty text too many. Only that last
        // one is skipped; an empty line further up stays in the list with an empty key and fails
        // the test.
        if (text.isEmpty() && i == texts.size() - 1)
            break; // the final line break
        // Only the first '=' separates, so "A=b=c" gives key "A" and text "b=c". A line without
        // '=' becomes a key with an empty text, which the non-empty check then reports.
        const int eq = text.indexOf('=');
        lines.append({i + 1, eq < 0 ? text : text.left(eq), eq < 0 ? QString() : text.mid(eq + 1)});
    }
    return lines;
}

} // namespace

// The first list had 1,312 ids, msgOK to msgRightInsertThree; later ids
// follow it in the order they were added. An id inserted anywhere but at the
// end moves every id after it.
TEST(MessageID, OrdinalsStayAndTheListGrowsAtItsEnd)
{
    const struct {
        TVellMessageID Id;
        int Ordinal;
    } fixed[] = {
        {TVellMessageID::msgOK, 0},
        {TVellMessageID::msgCancel, 1},
        {TVellMessageID::msgNo, 3},
        {TVellMessageID::msgRedo, 479},
        {TVellMessageID::msgAddToFavorites, 480},
        {TVellMessageID::msgLeftInsertThree, 1310},
        {TVellMessageID::msgRightInsertThree, 1311},
        {TVellMessageID::msgUndoStepFailed, 1312},
        {TVellMessageID::msgRedoStepFailed, 1313},
        {TVellMessageID::msgEdit, 1314},
    };
    for (const auto& id : fixed)
        EXPECT_EQ(static_cast<int>(id.Id), id.Ordinal) << MessageIdName(id.Id);
    // A lower bound, so new ids can be added at the end: the last fixed number is 1314, hence at
    // least 1315 ids.
    EXPECT_GE(MessageIdCount, 1315);
    EXPECT_EQ(static_cast<int>(MessageTexts.size()), MessageIdCount);
}

TEST(MessageID, EveryNameRoundTripsAndGivesItsKey)
{
    QSet<QString> names;
    for (int i = 0; i < MessageIdCount; ++i) {
        const char* name = MessageIdName(IdAt(i));
        ASSERT_NE(name, nullptr) << i;
        const QString text = QString::fromLatin1(name);
        ASSERT_TRUE(text.startsWith("msg")) << name;
        EXPECT_FALSE(names.contains(text)) << name;
        names.insert(text);

        TVellMessageID found = TVellMessageID::msgOK;
        ASSERT_TRUE(MessageIdFromName(text, found)) << name;
        EXPECT_EQ(static_cast<int>(found), i) << name;
        // The key is the name without its first three letters: "msgOK" has the key "OK".
        EXPECT_EQ(MessageIdKey(IdAt(i)), text.mid(3)) << name;
        ASSERT_TRUE(MessageIdFromKey(text.mid(3), found)) << name;
        EXPECT_EQ(static_cast<int>(found), i) << name;
    }
    EXPECT_STREQ(MessageIdName(TVellMessageID::msgOK), "msgOK");
    // The odd spelling is part of the key. The English file has its line under the same spelling,
    // so id and file must change together.
    EXPECT_EQ(MessageIdKey(TVellMessageID::msgRequestUnKownError), "RequestUnKownError");
}

TEST(MessageID, RejectsNamesThatAreNoId)
{
    const char* const cases[] = {"", "msg", "OK", "msgok", "MSGOK", "msgOK ", "msgNoSuchText", "xyzOK"};
    for (const char* name : cases) {
        // Starts at msgNo (3) rather than the first id (0), so a failed lookup that reset its
        // output to 0 would be noticed.
        TVellMessageID id = TVellMessageID::msgNo;
        EXPECT_FALSE(MessageIdFromName(QString::fromLatin1(name), id)) << name;
        EXPECT_EQ(id, TVellMessageID::msgNo) << name;
    }
    TVellMessageID id = TVellMessageID::msgNo;
    EXPECT_FALSE(MessageIdFromKey("msgOK", id));
    // Valid numbers end at MessageIdCount - 1. One past the end and -1 must give null instead of
    // reading beside the table.
    EXPECT_EQ(MessageIdName(IdAt(MessageIdCount)), nullptr);
    EXPECT_EQ(MessageIdName(IdAt(-1)), nullptr);
    EXPECT_TRUE(MessageIdKey(IdAt(MessageIdCount)).isEmpty());
}

TEST(MessageID, MessageTextReadsTheCurrentTable)
{
    // The whole table is copied and put back. The check in between is an EXPECT, which does not
    // leave the test when it fails, so the table is restored either way.
    const TVellMessageStrs saved = MessageTexts;
    MessageTexts[MessageIndex(TVellMessageID::msgCancel)] = "Abbrechen";
    EXPECT_EQ(MessageText(TVellMessageID::msgCancel), "Abbrechen");
    MessageTexts = saved;
}

// Catalogue kinds name their title as "msgComTitle" + type id without brackets and
// blanks; each kind must find its id or its display name cannot be shown.
TEST(MessageID, CatalogueKindsHaveTitleIds)
{
    const char* const typeIds[] = {"Button", "StatusBar(IOS)", "StatusBar(Android)", "Top ActionBar",
                                   "Contexual ActionBar", "Control PopOver", "Avatar(Mobile)",
                                   "Media_Control", "VerticalScrollbar", "PieChartEx", "Timer"};
    for (const char* typeId : typeIds) {
        QString name = "msgComTitle" + QString::fromLatin1(typeId);
        // "StatusBar(IOS)" becomes "msgComTitleStatusBarIOS". An underscore stays, so
        // "Media_Control" needs the id "msgComTitleMedia_Control".
        name.remove('(').remove(')').remove(' ');
        TVellMessageID id = TVellMessageID::msgOK;
        EXPECT_TRUE(MessageIdFromName(name, id)) << typeId;
    }
}

TEST(EnglishTexts, FileIsUtf8WithoutByteOrderMark)
{
    QByteArray raw;
    const QList<TLanguageLine> lines = ReadEnglishLines(&raw);
    ASSERT_FALSE(raw.isEmpty());
    EXPECT_FALSE(raw.startsWith("\xEF\xBB\xBF"));
    // Decoding replaces invalid bytes with a substitute character, so encoding again gives the
    // same bytes only for valid UTF-8.
    EXPECT_EQ(QString::fromUtf8(raw).toUtf8(), raw) << "not valid UTF-8";
    EXPECT_FALSE(raw.contains('\r')) << "line breaks inside texts must be the \\r\\n escape";
}

TEST(EnglishTexts, HasOneNonEmptyLinePerIdInEnumOrder)
{
    const QList<TLanguageLine> lines = ReadEnglishLines();
    QSet<QString> keys;
    for (const TLanguageLine& line : lines) {
        EXPECT_FALSE(line.Key.trimmed().isEmpty()) << "line " << line.LineNo;
        EXPECT_FALSE(keys.contains(line.Key)) << "duplicate key " << line.Key.toStdString();
        keys.insert(line.Key);
        TVellMessageID id = TVellMessageID::msgOK;
        EXPECT_TRUE(MessageIdFromKey(line.Key, id)) << "unknown key " << line.Key.toStdString();
        EXPECT_FALSE(line.Value.trimmed().isEmpty()) << "empty text for " << line.Key.toStdString();
        EXPECT_EQ(line.Value, line.Value.trimmed()) << "blanks around " << line.Key.toStdString();
    }
    // Must stop the test on a mismatch, because the loop below indexes the lines up to
    // MessageIdCount.
    ASSERT_EQ(lines.size(), MessageIdCount);
    for (int i = 0; i < MessageIdCount; ++i)
        EXPECT_EQ(lines[i].Key, MessageIdKey(IdAt(i))) << "line " << lines[i].LineNo;
}

TEST(EnglishTexts, KeepsExactTextsAndEscapes)
{
    QHash<QString, QString> texts;
    for (const TLanguageLine& line : ReadEnglishLines())
        texts.insert(line.Key, line.Value);
    EXPECT_EQ(texts.value("OK"), "OK");
    EXPECT_EQ(texts.value("RequestUnKownError"), "Unknown error");
    EXPECT_EQ(texts.value("ComSelectedMultiSameTips"), "%s (%d)");
    // The file holds backslash, r, backslash, n as four characters, and ReadEnglishLines does not
    // resolve them; hence the doubled backslashes here.
    EXPECT_EQ(texts.value("ComInteractiveDragComForEdit"),
              "Drag and drop a component here.\\r\\nDouble click or press Esc to exit.");
}
