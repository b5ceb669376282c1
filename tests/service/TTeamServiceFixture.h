/*
 * Builds small team projects in memory and plays them against a real service process. A list of
 * nodes becomes index XML, and index and page data become an archive, which the fixture uploads as
 * one of three accounts. The accounts and their tokens are written into the service's database
 * before the process starts on that folder, so a test can act as any of them at once. A test
 * checks that the service is running, pushes a project and passes the returned ID to the later
 * calls. Links in replies are fetched back through the same client.
 */
#pragma once
// A running service with three accounts (two become members of the team
// projects the tests upload, the third never does), and the small project
// archives and indexes the team endpoints read.
#include "ServiceClient.h"

#include "AccountStore.h"
#include "SyncArchive.h"
#include "TeamStore.h"

#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace TeamFixture {

// One page or master of a project. The index nests pages by Parent and lists masters flat, so
// Parent has no effect on a master.
struct TNode {
    QString ID;
    QString Name;
    QString Code;
    QString Parent; // pages only; empty: top level
    bool Deleted = false;
    bool Master = false;
};

// Pads the decimal number with zeros to the twelve digits of the last group: Guid(1) ends in
// 000000000001, so equal numbers give equal IDs across pushes.
inline QString Guid(int n)
{
    return QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// The index as the program uploads it: nested pages, flat masters.
inline std::string Index(const std::vector<TNode>& nodes, int syncVersion)
{
    // A std::function, because the lambda calls itself for the children of each page. A page whose
    // Parent matches no listed page is left out. IDs must not be empty: an empty one would ask for
    // the top level again without end. Names and codes go into the XML unescaped.
    std::function<QString(const QString&)> pagesBelow = [&](const QString& parent) {
        QString out;
        for (const TNode& n : nodes)
            if (!n.Master && n.Parent == parent)
                out += QStringLiteral("<page ID=\"%1\" name=\"%2\" code=\"%3\" isdeleted=\"%4\" ismodified=\"True\">%5</page>")
                           .arg(n.ID, n.Name, n.Code, n.Deleted ? QStringLiteral("True") : QStringLiteral("False"), pagesBelow(n.ID));
        return out;
    };
    QString masters;
    for (const TNode& n : nodes)
        if (n.Master)
            masters += QStringLiteral("<master ID=\"%1\" name=\"%2\" code=\"%3\" isdeleted=\"%4\"/>")
                           .arg(n.ID, n.Name, n.Code, n.Deleted ? QStringLiteral("True") : QStringLiteral("False"));
    // The version is filled in first and takes %1; the second arg then fills %2 and %3 in one
    // pass, so a percent sign in a page name is not taken for a placeholder.
    return QStringLiteral("<project name=\"Team\"><enterprise syncid=\"\" syncversion=\"%1\"/><pages>%2</pages><masters>%3</masters></project>")
        .arg(syncVersion)
        .arg(pagesBelow(QString()), masters)
        .toStdString();
}

// The entry's path in an archive: a page with ID X is "VBX/X.vbx", a master "Master/X.vbx".
inline QString DataEntry(const TNode& n)
{
    return (n.Master ? QStringLiteral("Master/") : QStringLiteral("VBX/")) + n.ID + QStringLiteral(".vbx");
}

// An archive with the index and, for each listed node, its data "<code>".
inline std::string Archive(const std::vector<TNode>& nodes, int syncVersion, const QStringList& withData)
{
    // The index lists all nodes, whatever withData says. That lets a merge patch describe the
    // whole project while carrying only the changed page. The data text is made of name and code,
    // as in "data of Cart b", so a test can tell which state of a page it got back.
    std::vector<PlvService::TSyncArchiveEntry> entries{{QStringLiteral("Main.vdk"), Index(nodes, syncVersion)}};
    for (const TNode& n : nodes)
        if (withData.contains(n.ID))
            entries.push_back({DataEntry(n), ("data of " + n.Name + " " + n.Code).toStdString()});
    return PlvService::TSyncArchive::Write(entries);
}

// The arguments fill page local update, page remote update, page remote remove and master remote
// remove; the other lists stay empty. DiffJson({}, {KPageB}) thus says that one page is to be
// updated remotely.
inline std::string DiffJson(const QStringList& pageLocal, const QStringList& pageRemoteUpdate, const QStringList& pageRemoteRemove = {},
                            const QStringList& masterRemoteRemove = {})
{
    const auto list = [](const QStringList& ids) {
        QStringList quoted;
        for (const QString& id : ids)
            quoted << QLatin1Char('"') + id + QLatin1Char('"');
        return QLatin1Char('[') + quoted.join(QLatin1Char(',')) + QLatin1Char(']');
    };
    return QStringLiteral(R"({"page":{"local":{"add":[],"update":%1,"remove":[]},"remote":{"add":[],"update":%2,"remove":%3}},)"
                          R"("master":{"local":{"add":[],"update":[],"remove":[]},"remote":{"add":[],"update":[],"remove":%4}}})")
        .arg(list(pageLocal), list(pageRemoteUpdate), list(pageRemoteRemove), list(masterRemoteRemove))
        .toStdString();
}

struct TAccount {
    qint64 ID = 0;
    std::string Token;
};

// Members are destroyed in reverse order, so the client goes before the process it talks to.
class TTeamService {
public:
    // extra: further options of the service, such as {"--upload-quota", "65536"}.
    explicit TTeamService(const QStringList& extra = {}) : FFolder(TestSupport::NewTempFolder())
    {
        PlvService::TSqliteDatabase database(FFolder + QStringLiteral("/service.sqlite"));
        PlvService::TAccountStore accounts(database);
        accounts.Open();
        // The order matters: Anna(), Ben() and Carl() read positions 0, 1 and 2.
        for (const char* name : {"anna", "ben", "carl"}) {
            PlvService::TAccountRecord record;
            record.Email = QString::fromLatin1(name) + QStringLiteral("@example.org");
            record.Name = QString::fromLatin1(name);
            const auto stored = accounts.Register(record, QStringLiteral("password-1"));
            FAccounts.push_back({stored->ID, accounts.IssueToken(stored->ID).toStdString()});
        }
        // The process starts after the accounts are stored, and the client comes last because it
        // is built from the started process.
        FService = std::make_unique<TServiceProcess>(FFolder, extra);
        FClient = std::make_unique<TServiceClient>(*FService);
    }

    bool IsRunning() const { return FService->IsRunning(); }
    TServiceClient& Client() { return *FClient; }
    const TAccount& Anna() const { return FAccounts[0]; }
    const TAccount& Ben() const { return FAccounts[1]; }
    const TAccount& Carl() const { return FAccounts[2]; }
    const TServiceProcess& Process() const { return *FService; }
    // The same, to read its log.
    TServiceProcess& Process() { return *FService; }
    // The process object stays, so its log can still be read; its destructor later finds nothing
    // left to stop.
    void StopService() { FService->Stop(); }

    // Anna uploads the project; Ben joins it (as the next issue's invitation would).
    std::string Push(const std::vector<TNode>& nodes)
    {
        const QStringList all = [&] { QStringList ids; for (const TNode& n : nodes) ids << n.ID; return ids; }();
        const TRawReply reply = FClient->Post("/coprojectsync/push?Token=" + Anna().Token,
                                              {TServiceClient::File("file", Archive(nodes, 0, all), "p.vdt"),
                                               TServiceClient::Field("message", "first")});
        // EXPECT rather than ASSERT, since a gtest ASSERT can't be used in a function that returns
        // a value. A refused push gives an empty ID.
        EXPECT_EQ(reply.Code(), 0) << reply.Body;
        if (reply.Code() != 0)
            return {};
        const std::string id = reply.Json["payload"]["projectID"].GetString();
        // Ben's membership is written straight into the database of the running service, so no
        // invitation request is involved.
        PlvService::TSqliteDatabase database(FFolder + QStringLiteral("/service.sqlite"));
        PlvService::TTeamStore teams(database);
        teams.AddMember(teams.Find(QString::fromStdString(id))->Row, Ben().ID, QStringLiteral("member"));
        return id;
    }

    TRawReply Check(const TAccount& who, const std::string& id, const std::vector<TNode>& nodes, int syncVersion)
    {
        return FClient->Post("/coprojectsync/check?Token=" + who.Token,
                             {TServiceClient::File("file", Index(nodes, syncVersion), "x.vdk"), TServiceClient::Field("id", id)});
    }

    TRawReply Merge(const TAccount& who, const std::string& id, int base, const std::string& diff, const std::string& patch)
    {
        return FClient->Post("/coprojectsync/merge?Token=" + who.Token,
                             {TServiceClient::Field("id", id), TServiceClient::Field("message", "change"),
                              TServiceClient::Field("baseVersion", std::to_string(base)), TServiceClient::Field("choose", "mine"),
                              TServiceClient::File("diff", diff, "d.json"), TServiceClient::File("file", patch, "p.zip")});
    }

    // Asks as Anna whether there is anything newer than version 0; -1 means the request was
    // refused.
    int Version(const std::string& id)
    {
        const TRawReply reply = FClient->Get("/coprojectsync/hasnewerversion?id=" + id + "&version=0&Token=" + Anna().Token);
        return reply.Code() == 0 ? reply.Json["payload"]["version"].GetInt() : -1;
    }

    // The bytes a reply links to.
    std::string FetchRaw(const rapidjson::Value& url)
    {
        // Links are absolute while Send takes a path, so the service address is cut off the front.
        // The status is not looked at here.
        const QString text = QString::fromUtf8(url.GetString());
        return FClient->Send("GET", text.mid(FService->Address().size()).toStdString()).Body;
    }

    // The entries of an archive a reply links to.
    std::map<QString, std::string> Fetch(const rapidjson::Value& url)
    {
        const QString text = QString::fromUtf8(url.GetString());
        const TRawReply file = FClient->Send("GET", text.mid(FService->Address().size()).toStdString());
        std::map<QString, std::string> out;
        // An empty map stands for a link that did not answer 200, which tests use to see that it
        // is dead.
        if (file.Status != 200)
            return out;
        for (auto& entry : PlvService::TSyncArchive::Read(file.Body, 1 << 24))
            out[entry.Name] = entry.Bytes;
        return out;
    }

private:
    QString FFolder;
    std::vector<TAccount> FAccounts;
    std::unique_ptr<TServiceProcess> FService;
    std::unique_ptr<TServiceClient> FClient;
};

// Anything but an array, such as null, gives an empty list.
inline QStringList Ids(const rapidjson::Value& array)
{
    QStringList ids;
    if (array.IsArray())
        for (const auto& v : array.GetArray())
            ids << QString::fromUtf8(v.GetString());
    return ids;
}

} // namespace TeamFixture
