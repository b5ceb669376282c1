// The user libraries' reference model: what "/lib/sync" answers for each
// combination of client, base and stored state, applied by a small client
// that does what the program does (delete, download, upload the patch, take
// the new index); a commit cut half-way; who may read and change a library;
// bad input refused with its code and nothing stored. Then through the real
// service: two clients syncing one library at once and a cut upload.
#include "AccountStore.h"
#include "LibraryAccess.h"
#include "LibraryIndex.h"
#include "LibraryShareHandler.h"
#include "LibraryStore.h"
#include "SqliteDatabase.h"
#include "LibrarySyncHandler.h"
#include "ServiceClient.h"
#include "SyncArchive.h"

#include "common/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <thread>

using namespace PlvService;

namespace LibTest {

// The login tokens of three accounts, and the temporary folder whose database file they live in.
// Folder is declared first because the constructor body builds the database path from it.
struct TLibAccounts {
    QString Folder = TestSupport::NewTempFolder();
    QString Ann, Bob, Cat;

    // Registration is slow on purpose (PBKDF2): done once for the suite.
    TLibAccounts()
    {
        // This connection and its store end with the constructor, but the accounts and tokens stay
        // in the file. The fixture and the service process open the same file later, which is why
        // the tokens work there.
        TSqliteDatabase db(Folder + QStringLiteral("/service.sqlite"));
        TAccountStore store(db);
        store.Open();
        // Each address is paired with a pointer to the member that takes its token, so the loop
        // below fills Ann, Bob and Cat directly.
        const std::pair<QString*, const char*> people[] = {{&Ann, "ann@example.com"}, {&Bob, "bob@example.com"}, {&Cat, "cat@example.com"}};
        for (const auto& [token, email] : people) {
            TAccountRecord account;
            account.Email = QString::fromLatin1(email);
            *token = store.IssueToken(store.Register(account, QStringLiteral("password"))->ID);
        }
    }
};

// Built on the first call and then shared by every test that uses these accounts. Libraries
// published by one test therefore stay in the database for the next, so tests find their own by
// CloudID and must not assume an empty store.
TLibAccounts& LibAccounts()
{
    static TLibAccounts accounts;
    return accounts;
}

// The archive behind a link's key, read from its file; nothing when the link leads nowhere.
std::optional<std::string> LibLinkedBytes(TLibrarySyncHandler& sync, const QString& key)
{
    const std::shared_ptr<QFile> file = sync.LinkedFile(key);
    if (!file)
        return std::nullopt;
    return file->readAll().toStdString();
}

// A component's files as the program keeps them; `edit` changes its bytes.
std::map<QString, std::string> LibComponentFiles(const QString& id, int edit = 0)
{
    // For "a" the paths are "a.xml", "images/pica.png" and "thumbs/a.png". Only the XML carries
    // `edit`; the thumbnail and picture stay the same across edits. The URL inside the XML names
    // the picture, and that reference is what the sync test expects the service to follow when it
    // packs a download.
    return {{id + QStringLiteral(".xml"), "<ComponentLib><control caption=\"" + id.toStdString() + "\"/><URL>images/pic" +
                                               id.toStdString() + ".png</URL><v>" + std::to_string(edit) + "</v></ComponentLib>"},
            {QStringLiteral("thumbs/") + id + QStringLiteral(".png"), "thumb of " + id.toStdString()},
            {QStringLiteral("images/pic") + id + QStringLiteral(".png"), "picture of " + id.toStdString()}};
}

// One installation's copy of a library, synchronised the way the program does.
struct TLibCopy {
    // Holds removed components as well as live ones: a removal must stay in the index to be told
    // to the service at the next sync.
    TLibraryIndex Index;
    std::map<QString, std::string> Files; // path -> bytes
    // The service version this copy last agreed with, sent as the base of the next sync. It is 0
    // for a copy that has never synced, as Bob's is when he first reads a shared library.
    qint64 Version = 0;
    // The id the service gave at upload, by which requests name the library. Index.LibGuid would
    // not do for that, since Publish writes the same one into every library.
    QString CloudID;

    // Adds a component, or edits it when the id is already there, because insert replaces the old
    // entry. Add("a", 1) after Add("a") turns the stored mark from "0" to "1" and rewrites
    // "a.xml".
    void Add(const QString& id, int edit = 0)
    {
        TLibComponent c;
        c.Name = id;
        c.CreateTime = QStringLiteral("2026-01-01 10:00:00");
        // Not a real digest. The tests only need a value that differs between edits, and the edit
        // number is easy to recognise in a failed comparison.
        c.Md5 = QString::number(edit);
        Index.Components.insert(id, c);
        for (const auto& [path, bytes] : LibComponentFiles(id, edit))
            Files[path] = bytes;
    }
    // Marks the entry and keeps both it and its files. The id must already be in the index, since
    // the subscript would otherwise create a nameless entry that is already deleted.
    void Delete(const QString& id) { Index.Components[id].Deleted = true; }
    // The ids are given in the index's own order and are not sorted here; the expected lists in
    // the tests are written in id order and compared as they stand.
    QStringList Live() const
    {
        QStringList ids;
        for (auto it = Index.Components.cbegin(); it != Index.Components.cend(); ++it)
            if (it->IsLive())
                ids << it.key();
        return ids;
    }
};

// What one sync exchanged. Code is that of the last request made: the sync itself, or the patch
// when one had to follow. The lists are those of the sync reply, so they are filled even when the
// patch is then refused.
struct TLibSyncOutcome {
    int Code = -1;
    QStringList ToUpload, ToDelete, PatchEntries;
};

// Runs the handlers directly, without HTTP, over the shared database file. Every test gets new
// stores and handlers but meets the rows earlier tests left. The members depend on one another in
// the order they are declared: the stores need Db, and the handlers need the stores and the
// inflate budget.
class LibraryModel : public ::testing::Test {
protected:
    TSqliteDatabase Db{LibAccounts().Folder + QStringLiteral("/service.sqlite")};
    TAccountStore AccountStore{Db};
    TLibraryStore Store{Db, LibAccounts().Folder + QStringLiteral("/libraries")};
    TInflateBudget Inflate{1 << 30, std::chrono::seconds(10)};
    // The base address handed to the handlers is only there to build links. No test connects to
    // it: the key is cut out of the link and the file is taken from LinkedFile.
    TLibrarySyncHandler Sync{Store, AccountStore, [] { return QStringLiteral("http://127.0.0.1:1/v5"); }, 1 << 20,
                             {LibAccounts().Folder + QStringLiteral("/library-links"), 1 << 30, 4096}, Inflate};
    TLibraryShareHandler Share{Store, AccountStore, [] { return QStringLiteral("http://127.0.0.1:1/v5"); }};

    // Open runs once per test on the same file, so it has to accept a database whose tables
    // already exist. The accounts are in place by now, because initialising Db called LibAccounts.
    void SetUp() override
    {
        AccountStore.Open();
        Store.Open();
    }

    // Sends one request to an endpoint of either handler and gives back the parsed reply. The
    // endpoint is a member pointer, so the same helper serves sync and share calls. An exception
    // thrown by the handler passes straight through to the test, which the half-way commit test
    // relies on.
    template <typename THandler>
    QJsonObject Call(THandler& handler, TServiceReply (THandler::*endpoint)(const TRequestFields&), const QString& token,
                     const std::vector<std::pair<QString, QString>>& fields, const std::string* file = nullptr)
    {
        QJsonObject object;
        for (const auto& [name, value] : fields)
            object.insert(name, value);
        // The token travels in the query and the other fields in a JSON body, all as strings; a
        // version is sent as "1", not as a number.
        TRequestFields request = TRequestFields::FromParts("/v5/lib?Token=" + token.toStdString(), "application/json",
                                                           QJsonDocument(object).toJson().toStdString());
        // The upload is attached as a part named "file" whether it is an archive or a bare index.
        // A null pointer sends the request without one.
        if (file)
            request.AddFile({QStringLiteral("file"), QStringLiteral("upload.zip"), QStringLiteral("application/zip"), *file});
        return QJsonDocument::fromJson(QByteArray::fromStdString((handler.*endpoint)(request).Text())).object();
    }

    static int CodeOf(const QJsonObject& reply) { return reply[QStringLiteral("code")].toInt(); }

    // Packs files the way the program uploads them: the index first, then the files in path order,
    // which is the order of the map. A null index leaves "index.xml" out, for a patch that
    // announces no component.
    static std::string Archive(const TLibraryIndex* index, const std::map<QString, std::string>& files)
    {
        std::vector<TSyncArchiveEntry> entries;
        if (index)
            entries.push_back({QStringLiteral("index.xml"), index->Write(0).toStdString()});
        for (const auto& [path, bytes] : files)
            entries.push_back({path, bytes});
        return TSyncArchive::Write(entries);
    }

    // Publishes a library with the given components: version 1.
    TLibCopy Publish(const QStringList& ids, const QString& token = LibAccounts().Ann)
    {
        TLibCopy copy;
        copy.Index.LibGuid = QStringLiteral("guid-1");
        copy.Index.Name = QStringLiteral("Buttons");
        for (const QString& id : ids)
            copy.Add(id);
        const std::string archive = Archive(&copy.Index, copy.Files);
        const QJsonObject reply = Call(Sync, &TLibrarySyncHandler::Upload, token, {}, &archive);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a copy.
        EXPECT_EQ(CodeOf(reply), 0) << reply[QStringLiteral("message")].toString().toStdString();
        // Keep the id and version from the reply rather than assuming them: later syncs are made
        // against exactly these.
        copy.CloudID = reply[QStringLiteral("id")].toString();
        copy.Version = reply[QStringLiteral("version")].toInteger();
        return copy;
    }

    // What the program does with a sync reply: removals, the patch, the
    // upload, and the new index once all of it succeeded.
    TLibSyncOutcome SyncCopy(TLibCopy& copy, const QString& token = LibAccounts().Ann, bool thumbChanged = false)
    {
        TLibSyncOutcome out;
        // The whole index goes out, deleted entries included, together with the version it is
        // based on. From the two the service can tell an edit made here from one made elsewhere.
        const std::string index = copy.Index.Write(copy.Version).toStdString();
        const QJsonObject reply = Call(Sync, &TLibrarySyncHandler::Sync, token,
                                       {{QStringLiteral("id"), copy.CloudID}, {QStringLiteral("version"), QString::number(copy.Version)}},
                                       &index);
        out.Code = CodeOf(reply);
        if (out.Code != 0)
            return out;
        for (const QJsonValue& v : reply[QStringLiteral("toUpload")].toArray())
            out.ToUpload << v.toString();
        // Only recorded for the test to compare. The component leaves the copy when the new index
        // is taken below, and its bytes stay in Files, which no test looks at for a removed
        // component.
        for (const QJsonValue& v : reply[QStringLiteral("toDelete")].toArray())
            out.ToDelete << v.toString();
        const QString link = reply[QStringLiteral("patchPath")].toString();
        if (!link.isEmpty()) {
            // Takes the last segment of the link and cuts it at the first dot, so a link ending in
            // "/KEY.zip" gives "KEY".
            const std::optional<std::string> patch = LibLinkedBytes(Sync, link.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
            EXPECT_TRUE(patch.has_value());
            for (TSyncArchiveEntry& entry : TSyncArchive::Read(patch.value_or(std::string()), 1 << 24)) {
                out.PatchEntries << entry.Name;
                // The index in the archive is listed in PatchEntries but not kept as a file, since
                // the reply's newIndex is the one taken over.
                if (entry.Name != QLatin1String("index.xml"))
                    copy.Files[entry.Name] = entry.Bytes;
            }
        }
        TLibraryIndex next = TLibraryIndex::Parse(reply[QStringLiteral("newIndex")].toString().toUtf8());
        // The patch must be sent with this version and not with copy.Version. When both sides
        // changed, the copy stands at 1 while the service is already at 2; a patch sent with 1
        // would be refused as stale.
        qint64 version = reply[QStringLiteral("version")].toInteger();
        // With nothing to upload the sync reply is final. This is also the path of a component
        // removed here: the sync request alone carries the removal and raises the version.
        if (!out.ToUpload.isEmpty() || thumbChanged) {
            // Announces only the components being uploaded, not the whole library; the service
            // merges them into what it has.
            TLibraryIndex sent;
            std::map<QString, std::string> files;
            for (const QString& id : out.ToUpload) {
                sent.Components.insert(id, copy.Index.Components.value(id));
                // Called for its paths only. The bytes come from copy.Files, so an edited
                // component is sent with its edit and not with the default contents.
                for (const auto& [path, bytes] : LibComponentFiles(id))
                    files[path] = copy.Files[path];
            }
            // The library's own picture belongs to no component, so the service cannot ask for it
            // in toUpload and the caller has to say that it changed.
            if (thumbChanged)
                files[QStringLiteral("thumb.png")] = copy.Files[QStringLiteral("thumb.png")];
            const std::string archive = Archive(&sent, files);
            const QJsonObject patched = Call(Sync, &TLibrarySyncHandler::Patch, token,
                                             {{QStringLiteral("id"), copy.CloudID}, {QStringLiteral("version"), QString::number(version)}},
                                             &archive);
            out.Code = CodeOf(patched);
            if (out.Code != 0)
                return out;
            // The patch made a newer version than the sync reply described, so its index and
            // number replace those taken above.
            next = TLibraryIndex::Parse(patched[QStringLiteral("newIndex")].toString().toUtf8());
            version = patched[QStringLiteral("version")].toInteger();
        }
        // Index and version change together and last. If the patch is refused or throws, the copy
        // keeps its old base, although downloaded files may already be in Files, and the next sync
        // simply asks for the same work again.
        copy.Index = next;
        copy.Version = version;
        return out;
    }

    // The library must exist, since the result of Find is used without a check.
    TLibRecord Stored(const TLibCopy& copy) { return *Store.Find(copy.CloudID); }
    // Reads the index kept for the current version of the library, straight from the store and
    // past the handlers.
    TLibraryIndex StoredIndex(const TLibCopy& copy)
    {
        const TLibRecord record = Stored(copy);
        return TLibraryIndex::Parse(Store.IndexAt(record.Row, record.Version));
    }
};

} // namespace LibTest

using LibTest::LibAccounts;
using LibTest::LibraryModel;
using LibTest::TLibCopy;
using LibTest::TLibSyncOutcome;

// Each row starts from a library of "a" and "b" at version 1 that two
// installations share; the other installation changes it first (when the row
// says so), then this one syncs with its own changes.
TEST_F(LibraryModel, SyncAnswersFromClientBaseAndStoredState)
{
    // One row of the table: the two changes, what the second client's sync must exchange, and the
    // state both sides must end in. Version is the number after both have synced.
    struct TCase {
        const char* Name;
        std::function<void(TLibCopy&)> Other; // synced first
        std::function<void(TLibCopy&)> Mine;
        QStringList ToUpload, ToDelete, Downloaded; // Downloaded: component data files in the patch
        QStringList Live;
        qint64 Version;
    };
    // Stands for a side that changes nothing. That side still syncs, and the first row shows that
    // such a sync leaves the version at 1.
    const auto none = [](TLibCopy&) {};
    // The versions follow from who commits. Where both edited "a", the library starts at 1, the
    // other's edit makes 2 and this client's makes 3, with the mark "2" surviving over "1". Where
    // only one side changed, the result is 2. An edit beats a removal, so "b" is uploaded again
    // and stays live.
    const std::vector<TCase> cases = {
        {"fresh: nothing to do", none, none, {}, {}, {}, {"a", "b"}, 1},
        {"client ahead: an added and an edited component", none, [](TLibCopy& c) { c.Add("c"); c.Add("a", 1); },
         {"a", "c"}, {}, {}, {"a", "b", "c"}, 2},
        {"service ahead: the other's component arrives", [](TLibCopy& c) { c.Add("c"); }, none, {}, {}, {"c.xml"}, {"a", "b", "c"}, 2},
        {"both changed: each side's new component meets", [](TLibCopy& c) { c.Add("c"); }, [](TLibCopy& c) { c.Add("d"); },
         {"d"}, {}, {"c.xml"}, {"a", "b", "c", "d"}, 3},
        {"both edited one component: the syncing client's edit wins", [](TLibCopy& c) { c.Add("a", 1); },
         [](TLibCopy& c) { c.Add("a", 2); }, {"a"}, {}, {}, {"a", "b"}, 3},
        {"removed on the service", [](TLibCopy& c) { c.Delete("b"); }, none, {}, {"b"}, {}, {"a"}, 2},
        {"removed on the client", none, [](TLibCopy& c) { c.Delete("b"); }, {}, {}, {}, {"a"}, 2},
        {"removed on one side, edited on the other: nothing is lost", [](TLibCopy& c) { c.Delete("b"); },
         [](TLibCopy& c) { c.Add("b", 3); }, {"b"}, {}, {}, {"a", "b"}, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new library for each row, so rows cannot influence one another. Both copies are taken
        // from it before any change and so share its id and base version 1.
        const TLibCopy published = Publish({"a", "b"});
        TLibCopy other = published, mine = published;
        c.Other(other);
        ASSERT_EQ(SyncCopy(other).Code, 0);
        // Applied after the other installation has synced, but to a copy that still stands at
        // version 1; that is what makes the two changes concurrent.
        c.Mine(mine);
        const TLibSyncOutcome out = SyncCopy(mine);
        ASSERT_EQ(out.Code, 0);
        EXPECT_EQ(out.ToUpload, c.ToUpload);
        EXPECT_EQ(out.ToDelete, c.ToDelete);
        // Keeps the data files at the archive's top level; paths with a folder do not match. From
        // "index.xml", "c.xml", "images/picc.png" and "thumbs/c.png" it leaves the first two, and
        // the index is then dropped because it is no component.
        QStringList downloaded = out.PatchEntries.filter(QRegularExpression(QStringLiteral("^[a-z]+\\.xml$")));
        downloaded.removeAll(QStringLiteral("index.xml"));
        EXPECT_EQ(downloaded, c.Downloaded);
        for (const QString& id : c.Downloaded)
            EXPECT_TRUE(out.PatchEntries.contains(QStringLiteral("images/pic") + id.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".png")))
                << "a downloaded component brings the pictures it refers to";
        EXPECT_EQ(mine.Live(), c.Live);
        EXPECT_EQ(mine.Version, c.Version);
        // Compares whole entries, deleted ones and marks included, which the list of live ids
        // above would not show.
        EXPECT_EQ(StoredIndex(mine).Components, mine.Index.Components) << "the client ends where the service is";
        EXPECT_EQ(Stored(mine).Version, c.Version);
        // The other installation catches up with nothing left to exchange.
        ASSERT_EQ(SyncCopy(other).Code, 0);
        EXPECT_EQ(other.Index.Components, mine.Index.Components);
        // A further sync must ask for nothing; otherwise two installations could keep sending each
        // other the same component.
        EXPECT_EQ(SyncCopy(other).ToUpload, QStringList());
    }
}

TEST_F(LibraryModel, ThumbnailOnlyChangeTravelsByPatchAndCheckSeesIt)
{
    TLibCopy mine = Publish({"a"});
    TLibCopy other = mine;
    mine.Files[QStringLiteral("thumb.png")] = "new library picture";
    // The flag is needed because nothing in the index shows a changed library picture: without it
    // SyncCopy would find nothing to upload and send no patch.
    ASSERT_EQ(SyncCopy(mine, LibAccounts().Ann, true).Code, 0);
    EXPECT_EQ(mine.Version, 2);
    const QJsonObject check = Call(Sync, &TLibrarySyncHandler::Check, LibAccounts().Ann,
                                   {{QStringLiteral("id"), other.CloudID}, {QStringLiteral("version"), QStringLiteral("1")}});
    EXPECT_TRUE(check[QStringLiteral("needSync")].toBool());
    // The indexes of the two copies have the same components, so only the version tells the
    // service that the picture has to be sent.
    const TLibSyncOutcome out = SyncCopy(other);
    EXPECT_TRUE(out.PatchEntries.contains(QStringLiteral("thumb.png")));
    EXPECT_EQ(other.Files[QStringLiteral("thumb.png")], "new library picture");
    EXPECT_FALSE(Call(Sync, &TLibrarySyncHandler::Check, LibAccounts().Ann,
                      {{QStringLiteral("id"), other.CloudID}, {QStringLiteral("version"), QStringLiteral("2")}})[QStringLiteral("needSync")]
                     .toBool());
}

TEST_F(LibraryModel, PatchCutHalfWayLeavesVersionAndIndexAsTheyWere)
{
    TLibCopy mine = Publish({"a"});
    const TLibraryIndex before = StoredIndex(mine);
    mine.Add("b");
    // The store calls this hook in the middle of its commit, so the throw stands for a database
    // that fails after part of the work is done.
    Store.MidCommitHook = [] { throw ESqliteError("disk gone"); };
    EXPECT_THROW(SyncCopy(mine), ESqliteError);
    // Must be cleared before the retry below, which commits through the same store.
    Store.MidCommitHook = nullptr;
    EXPECT_EQ(Stored(mine).Version, 1);
    EXPECT_EQ(StoredIndex(mine).Components, before.Components);
    EXPECT_EQ(Store.Files(Stored(mine).Row).size(), 3u) << "a, its thumbnail and picture: no file of b";
    // The throw left SyncCopy before it took over a new index, so the copy still has "b" as its
    // own change on version 1 and offers it again.
    const TLibSyncOutcome again = SyncCopy(mine);
    EXPECT_EQ(again.ToUpload, QStringList{QStringLiteral("b")});
    EXPECT_EQ(mine.Version, 2);
}

// Each row is refused with its code and leaves the library as it was.
TEST_F(LibraryModel, BadInputIsRefusedWithItsCodeAndStoresNothing)
{
    const TLibCopy lib = Publish({"a"});
    const TLibRecord before = Stored(lib);
    // Writes the index text by hand, since these rows need contents such as a repeated id that a
    // TLibraryIndex, keyed by id, would not hold.
    const auto indexText = [](const char* components) {
        return std::string("<lib id=\"g\" name=\"n\" description=\"\">") + components + "</lib>";
    };
    const std::string twice = indexText("<component id=\"a\" name=\"a\"/><component id=\"a\" name=\"b\"/>");
    const std::string escaping = indexText("<component id=\"../x\" name=\"a\"/>");
    const std::string notXml = "not an index";
    // One live component "b", used to announce it in the patches below.
    TLibraryIndex bIndex;
    bIndex.Components.insert(QStringLiteral("b"), TLibComponent{QStringLiteral("b"), false, QString(), QString()});
    // Everything here is in order except the last path: "b" is announced and its data is present,
    // so the refusal can only come from the entry outside the folder.
    const std::string leaving = TSyncArchive::Write({{QStringLiteral("index.xml"), bIndex.Write(1).toStdString()},
                                                     {QStringLiteral("b.xml"), "data"},
                                                     {QStringLiteral("../outside.xml"), "x"}});
    // Has no index, so nothing announces "c". The next archive is the reverse: it announces "b"
    // and brings no "b.xml".
    const std::string unannounced = TSyncArchive::Write({{QStringLiteral("c.xml"), "data"}});
    const std::string lacking = TSyncArchive::Write({{QStringLiteral("index.xml"), bIndex.Write(1).toStdString()}});
    // Starts with the signature of a ZIP entry, so a look at the first bytes alone would take it
    // for an archive.
    const std::string damaged = "PK\x03\x04 broken";
    const QString id = lib.CloudID;
    struct TRow {
        const char* Name;
        // The request is made when the loop calls this, not when the table is built. The lambdas
        // refer to the strings above, which must live as long as the table.
        std::function<QJsonObject()> Send;
        TReplyCode Code;
    };
    // Some rows also fix the order of the checks. Version "1.x" comes with a broken index and must
    // give BadVersion, so the version is looked at first. Version "0" comes with an incomplete
    // patch and must give Stale, not BadPatch. The patch rows without a version show that leaving
    // it out is not an error in itself.
    const std::vector<TRow> rows = {
        {"index naming a component twice", [&] { return Call(Sync, &TLibrarySyncHandler::Sync, LibAccounts().Ann, {{"id", id}, {"version", "1"}}, &twice); },
         LibCode::BadIndex},
        {"component id leaving the folder", [&] { return Call(Sync, &TLibrarySyncHandler::Sync, LibAccounts().Ann, {{"id", id}, {"version", "1"}}, &escaping); },
         LibCode::BadIndex},
        {"index that is no XML", [&] { return Call(Sync, &TLibrarySyncHandler::Sync, LibAccounts().Ann, {{"id", id}, {"version", "1"}}, &notXml); },
         LibCode::BadIndex},
        {"version that is no number", [&] { return Call(Sync, &TLibrarySyncHandler::Sync, LibAccounts().Ann, {{"id", id}, {"version", "1.x"}}, &notXml); },
         LibCode::BadVersion},
        {"check with a version that is no number", [&] { return Call(Sync, &TLibrarySyncHandler::Check, LibAccounts().Ann, {{"id", id}, {"version", "two"}}); },
         LibCode::BadVersion},
        {"patch entry leaving its folder", [&] { return Call(Sync, &TLibrarySyncHandler::Patch, LibAccounts().Ann, {{"id", id}}, &leaving); },
         LibCode::BadPatch},
        {"patch file of no announced component", [&] { return Call(Sync, &TLibrarySyncHandler::Patch, LibAccounts().Ann, {{"id", id}}, &unannounced); },
         LibCode::BadPatch},
        {"patch lacking an announced component", [&] { return Call(Sync, &TLibrarySyncHandler::Patch, LibAccounts().Ann, {{"id", id}}, &lacking); },
         LibCode::BadPatch},
        {"damaged patch", [&] { return Call(Sync, &TLibrarySyncHandler::Patch, LibAccounts().Ann, {{"id", id}}, &damaged); }, LibCode::BadPatch},
        {"patch on an old version", [&] { return Call(Sync, &TLibrarySyncHandler::Patch, LibAccounts().Ann, {{"id", id}, {"version", "0"}}, &lacking); },
         LibCode::Stale},
        {"no login", [&] { return Call(Sync, &TLibrarySyncHandler::Check, QString(), {{"id", id}}); }, TReplyCode::BadToken},
        {"unknown library", [&] { return Call(Sync, &TLibrarySyncHandler::Check, LibAccounts().Ann, {{"id", "0123456789abcdef0123456789abcdef"}}); },
         LibCode::NoLibrary},
        {"share to an unknown e-mail", [&] { return Call(Share, &TLibraryShareHandler::Share, LibAccounts().Ann, {{"id", id}, {"email", "nobody@example.com"}}); },
         LibCode::UnknownAccount},
        {"share with the owner", [&] { return Call(Share, &TLibraryShareHandler::Share, LibAccounts().Ann, {{"id", id}, {"email", "ANN@example.com"}}); },
         LibCode::OwnAccount},
        {"removal of another user's library", [&] { return Call(Share, &TLibraryShareHandler::Remove, LibAccounts().Bob, {{"id", id}}); },
         LibCode::NoLibrary},
        {"adding a library that is not public", [&] { return Call(Share, &TLibraryShareHandler::AddPublicLib, LibAccounts().Bob, {{"id", id}}); },
         LibCode::NotPublic},
    };
    for (const TRow& row : rows) {
        const QJsonObject reply = row.Send();
        // An EXPECT, so one wrong code does not keep the remaining rows from being sent.
        EXPECT_EQ(CodeOf(reply), int(row.Code)) << row.Name << ": " << reply[QStringLiteral("message")].toString().toStdString();
    }
    // Looked at once after all rows: still one version, not removed, the three files of "a", and
    // nobody it is shared with.
    const TLibRecord after = Stored(lib);
    EXPECT_EQ(after.Version, before.Version);
    EXPECT_FALSE(after.Removed);
    EXPECT_EQ(Store.Files(after.Row).size(), 3u);
    EXPECT_TRUE(Store.SharedUsers(after.Row).empty());
}

// Bob reads what Ann shares with him and cannot change it; once Ann
// withdraws the share, Bob is told the library left him (404), and only it.
TEST_F(LibraryModel, SharedLibraryIsReadOnlyAndItsWithdrawalIsToldApart)
{
    TLibCopy ann = Publish({"a"});
    TLibCopy annOther = Publish({"x"});
    // The blanks and capitals are deliberate; the reply must name the account by its stored
    // address, trimmed and in lower case.
    const QJsonObject shared = Call(Share, &TLibraryShareHandler::Share, LibAccounts().Ann, {{"id", ann.CloudID}, {"email", " Bob@Example.com "}});
    ASSERT_EQ(CodeOf(shared), 0);
    const qint64 bobId = shared[QStringLiteral("user")][QStringLiteral("id")].toInteger();
    EXPECT_EQ(shared[QStringLiteral("user")][QStringLiteral("email")].toString(), QStringLiteral("bob@example.com"));
    // The second library is shared by user id instead of e-mail, so both ways of naming the other
    // user are covered.
    ASSERT_EQ(CodeOf(Call(Share, &TLibraryShareHandler::Share, LibAccounts().Ann, {{"id", annOther.CloudID}, {"toUsers", QString::number(bobId)}})), 0);
    const QJsonArray users = Call(Share, &TLibraryShareHandler::SharedUsers, LibAccounts().Ann, {{"id", ann.CloudID}})[QStringLiteral("users")].toArray();
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0][QStringLiteral("email")].toString(), QStringLiteral("bob@example.com"));

    const QJsonArray bobLibs = Call(Share, &TLibraryShareHandler::List, LibAccounts().Bob, {})[QStringLiteral("libs")].toArray();
    // Counts everything in Bob's list, so this holds only while no other test leaves a library
    // shared with him.
    ASSERT_EQ(bobLibs.size(), 2);
    EXPECT_EQ(bobLibs[0][QStringLiteral("ownerEmail")].toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(bobLibs[0][QStringLiteral("SharedCount")].toInt(), 1);

    // A copy that never synced and has a component the service does not know. For an owner "mine"
    // would be uploaded; for a reader it must not be, and the library has to stay at version 1.
    TLibCopy bob;
    bob.CloudID = ann.CloudID;
    bob.Index.LibGuid = QStringLiteral("guid-1");
    bob.Add("mine");
    const TLibSyncOutcome read = SyncCopy(bob, LibAccounts().Bob);
    ASSERT_EQ(read.Code, 0);
    EXPECT_TRUE(read.ToUpload.isEmpty()) << "a reader never uploads";
    EXPECT_TRUE(read.PatchEntries.contains(QStringLiteral("a.xml")));
    EXPECT_EQ(Stored(ann).Version, 1);
    // Bob gets ReadOnly because he may know the library exists. Cat, who has no share, is told
    // below that there is no such library.
    for (auto endpoint : {&TLibraryShareHandler::Remove, &TLibraryShareHandler::SharedUsers})
        EXPECT_EQ(CodeOf(Call(Share, endpoint, LibAccounts().Bob, {{"id", ann.CloudID}})), int(LibCode::ReadOnly));
    const std::string patch = Archive(nullptr, {{QStringLiteral("thumb.png"), "x"}});
    EXPECT_EQ(CodeOf(Call(Sync, &TLibrarySyncHandler::Patch, LibAccounts().Bob, {{"id", ann.CloudID}}, &patch)), int(LibCode::ReadOnly));
    EXPECT_EQ(CodeOf(Call(Sync, &TLibrarySyncHandler::Check, LibAccounts().Cat, {{"id", ann.CloudID}})), int(LibCode::NoLibrary));

    ASSERT_EQ(CodeOf(Call(Share, &TLibraryShareHandler::Unshare, LibAccounts().Ann, {{"id", ann.CloudID}, {"userID", QString::number(bobId)}})), 0);
    EXPECT_EQ(CodeOf(Call(Sync, &TLibrarySyncHandler::Check, LibAccounts().Bob, {{"id", ann.CloudID}, {"version", "1"}})), 404);
    EXPECT_EQ(CodeOf(Call(Sync, &TLibrarySyncHandler::Check, LibAccounts().Bob, {{"id", annOther.CloudID}, {"version", "1"}})), 0)
        << "the other shared library stays";
    EXPECT_EQ(Call(Share, &TLibraryShareHandler::List, LibAccounts().Bob, {})[QStringLiteral("libs")].toArray().size(), 1);
    // When the owner removes the library, the reader's next check and the owner's own both answer
    // 404, so every installation learns of it.
    ASSERT_EQ(CodeOf(Call(Share, &TLibraryShareHandler::Remove, LibAccounts().Ann, {{"id", annOther.CloudID}})), 0);
    EXPECT_EQ(CodeOf(Call(Sync, &TLibrarySyncHandler::Check, LibAccounts().Bob, {{"id", annOther.CloudID}})), 404);
    EXPECT_EQ(CodeOf(Call(Sync, &TLibrarySyncHandler::Check, LibAccounts().Ann, {{"id", annOther.CloudID}})), 404);
}

TEST_F(LibraryModel, PublicLibrariesAreListedAddedReadAndRemoved)
{
    TLibCopy lib = Publish({"a"}, LibAccounts().Cat);
    // Whoever runs the service makes a library public with SQL.
    TSqliteStatement(Db, "UPDATE lib_libraries SET is_public = 1 WHERE cloud_id = ?1").Bind(1, lib.CloudID).Execute();
    // Searches by id because the list may hold other public libraries. An empty object means this
    // one is not listed.
    const auto findIn = [&](const QString& token) {
        for (const QJsonValue& v : Call(Share, &TLibraryShareHandler::PublicLibs, token, {})[QStringLiteral("libs")].toArray())
            if (v[QStringLiteral("id")].toString() == lib.CloudID)
                return v.toObject();
        return QJsonObject();
    };
    const QJsonObject listed = findIn(LibAccounts().Bob);
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_FALSE(listed[QStringLiteral("isAdded")].toBool());
    EXPECT_EQ(listed[QStringLiteral("userEmail")].toString(), QStringLiteral("cat@example.com"));
    EXPECT_TRUE(listed[QStringLiteral("thumbURL")].toString().endsWith(QStringLiteral("/lib/thumb/") + lib.CloudID + QStringLiteral(".png")));
    EXPECT_EQ(Sync.PublicPicture(lib.CloudID).value_or(std::string()), "") << "published without a library picture";
    // Being listed is not enough to download: until Bob adds the library he is answered as if it
    // did not exist.
    EXPECT_EQ(CodeOf(Call(Sync, &TLibrarySyncHandler::Download, LibAccounts().Bob, {{"id", lib.CloudID}})), int(LibCode::NoLibrary));
    ASSERT_EQ(CodeOf(Call(Share, &TLibraryShareHandler::AddPublicLib, LibAccounts().Bob, {{"id", lib.CloudID}})), 0);
    EXPECT_TRUE(findIn(LibAccounts().Bob)[QStringLiteral("isAdded")].toBool());
    const QJsonObject download = Call(Sync, &TLibrarySyncHandler::Download, LibAccounts().Bob, {{"id", lib.CloudID}});
    ASSERT_EQ(CodeOf(download), 0);
    const QString key = download[QStringLiteral("URL")].toString().section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    QStringList names;
    for (const TSyncArchiveEntry& e : TSyncArchive::Read(LibTest::LibLinkedBytes(Sync, key).value_or(std::string()), 1 << 20))
        names << e.Name;
    // Order matters in this comparison: the index comes first and the files follow sorted by path.
    EXPECT_EQ(names, (QStringList{"index.xml", "a.xml", "images/pica.png", "thumbs/a.png"}));
    // Also puts Bob back to where he was, so the library does not stay with him for other tests on
    // the same database.
    ASSERT_EQ(CodeOf(Call(Share, &TLibraryShareHandler::RemovePublicLib, LibAccounts().Bob, {{"id", lib.CloudID}})), 0);
    EXPECT_FALSE(findIn(LibAccounts().Bob)[QStringLiteral("isAdded")].toBool());
}

// Two installations of one account sync one library at once through the
// real service: both land, one after the other, and neither loses the
// other's component. A patch whose body never arrives whole changes nothing.
TEST(LibraryService, TwoClientsAtOnceAndACutUploadCommitNothingHalf)
{
    // Started on the shared folder, so the tokens issued there are valid in this process too. The
    // deadline is set for the cut upload at the end, whose body never becomes complete.
    TServiceProcess service(LibAccounts().Folder, {QStringLiteral("--request-deadline"), QStringLiteral("1500")});
    ASSERT_TRUE(service.IsRunning());
    const std::string token = LibAccounts().Ann.toStdString();
    TLibraryIndex start;
    start.LibGuid = QStringLiteral("g");
    start.Name = QStringLiteral("Shared");
    TServiceClient publisher(service);
    const TRawReply published = publisher.Post("/lib/upload?Token=" + token,
                                               {TServiceClient::File("file", TSyncArchive::Write({{QStringLiteral("index.xml"), start.Write(0).toStdString()}}), "templib.zip")});
    ASSERT_EQ(published.Code(), 0) << published.Body;
    const std::string id = published.Json["id"].GetString();
    // A client that fails at the sync step returns early and leaves -1 here, so the checks below
    // catch that as well as a refused patch.
    int codes[2] = {-1, -1};
    std::thread clients[2];
    for (int i = 0; i < 2; ++i)
        clients[i] = std::thread([&, i] {
            TServiceClient client(service);
            const QString component = QStringLiteral("c%1").arg(i);
            // Both clients start from the same empty index at version 1 and add different
            // components, "c0" and "c1".
            TLibraryIndex mine = start;
            mine.Components.insert(component, TLibComponent{component, false, QString(), QString()});
            const TRawReply sync = client.Post("/lib/sync?Token=" + token,
                                               {TServiceClient::Field("id", id), TServiceClient::Field("version", "1"),
                                                TServiceClient::File("file", mine.Write(1).toStdString(), "index.xml")});
            if (sync.Code() != 0)
                return;
            TLibraryIndex sent;
            sent.Components = mine.Components;
            const std::string patch = TSyncArchive::Write({{QStringLiteral("index.xml"), sent.Write(0).toStdString()},
                                                           {component + QStringLiteral(".xml"), "data"}});
            // Sent without a version on purpose of the test's race: with version 1 the later patch
            // would be refused as stale. As it is, both are accepted, and the library goes from 1
            // to 2 to 3.
            codes[i] = client.Post("/lib/patch?Token=" + token, {TServiceClient::Field("id", id), TServiceClient::File("file", patch, "upload.zip")}).Code();
        });
    // Must come before `codes` is read, since joining is what makes the threads' writes visible
    // here.
    for (std::thread& t : clients)
        t.join();
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 0);
    TServiceClient client(service);
    const TRawReply check = client.Get("/lib/check?Token=" + token + "&id=" + id + "&version=3");
    EXPECT_FALSE(check.Json["needSync"].GetBool()) << "each patch raised the version once: " << check.Body;

    // A body that stops half-way never reaches the handler.
    const std::string patch = TSyncArchive::Write({{QStringLiteral("thumb.png"), std::string(4000, 'x')}});
    // A plain HTTP client, because this request needs a length header that does not match its
    // body.
    httplib::Client raw("127.0.0.1", service.Port());
    raw.set_read_timeout(15);
    // The "id" part is whole, but the archive is cut at half its size and the closing boundary is
    // absent.
    const std::string body = "--b\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n" + id +
                             "\r\n--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"upload.zip\"\r\n\r\n" + patch.substr(0, patch.size() / 2);
    // Announces 100 bytes more than are sent, so the service keeps waiting for the rest of the
    // body.
    httplib::Headers headers{{"Content-Length", std::to_string(body.size() + 100)}};
    // The result is ignored, as the connection may end in several ways. What counts is the state
    // checked afterwards.
    raw.Post("/v5/lib/patch?Token=" + token, headers, body, "multipart/form-data; boundary=b");
    const TRawReply after = client.Get("/lib/check?Token=" + token + "&id=" + id + "&version=3");
    EXPECT_EQ(after.Code(), 0);
    EXPECT_FALSE(after.Json["needSync"].GetBool()) << "the cut patch committed nothing";
    // Shows that the service still answers other requests after the broken one.
    const TRawReply list = client.Get("/lib/list?Token=" + token);
    EXPECT_EQ(list.Code(), 0);
    // Stopped before its error output is read, so the check for the token covers the whole run.
    EXPECT_EQ(service.Stop(), 0);
    EXPECT_FALSE(service.ErrorOutput().contains(QString::fromStdString(token))) << "tokens never reach the log";
}

// Uses its own folder, unlike the tests above, because it counts the files in the library folder
// and blobs from other tests would spoil the count.
TEST(LibraryStoreFiles, ManyFilesAreStoredWholeUnderTheirDigestsAndNoPartIsLeft)
{
    const QString folder = TestSupport::NewTempFolder();
    TSqliteDatabase db(folder + QStringLiteral("/service.sqlite"));
    TLibraryStore store(db, folder + QStringLiteral("/libraries"));
    store.Open();
    const std::string one = "first bytes", two = "second bytes", three(200000, 'x');
    // Each entry gives a component, a path and a pointer to the bytes, so the strings must outlive
    // the call. The results come back in the order of the entries, which the indexes below rely
    // on.
    const std::vector<TLibFile> files = store.StoreBlobs({{QStringLiteral("A"), QStringLiteral("A.xml"), &one},
                                                         {QStringLiteral("B"), QStringLiteral("B.xml"), &two},
                                                         {QStringLiteral("C"), QStringLiteral("C.xml"), &one}});
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].Blob, files[2].Blob) << "the same bytes are one file";
    EXPECT_NE(files[0].Blob, files[1].Blob);
    EXPECT_EQ(files[1].Size, qint64(two.size()));
    EXPECT_EQ(files[1].Component, "B");
    // A later batch with a file already stored writes only the new one.
    const std::vector<TLibFile> more = store.StoreBlobs({{QString(), QStringLiteral("thumb.png"), &three}, {QStringLiteral("A"), QStringLiteral("A.xml"), &one}});
    // The position matters here: "A.xml" is the second entry of this batch, and it must lead to
    // the blob stored by the first one.
    EXPECT_EQ(more[1].Blob, files[0].Blob);
    const QDir stored(folder + QStringLiteral("/libraries"));
    // Five entries were stored but only three different contents, hence three files. Hidden files
    // are counted too, so a leftover partial file with a dot name would make the number wrong.
    EXPECT_EQ(stored.entryList(QDir::Files | QDir::Hidden).size(), 3) << stored.entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    // Reads each content back through its digest. The first pair names its type so that the other
    // two can be written as plain braces.
    for (const auto& [file, bytes] : {std::pair{files[0], one}, {files[1], two}, {more[0], three}})
        EXPECT_EQ(store.BlobBytes(file.Blob).value_or(std::string()), bytes);
}
