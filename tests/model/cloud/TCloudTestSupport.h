#pragma once
// Personal-cloud tests: small synthetic project archives, a service with one
// registered user, and a host and display that stand in for the main window
// and the user.
#include "service/TServiceProcess.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/UURLHelper.h"
#include "model/cloud/UCloudProjectSyncManager.h"
#include "model/document/UZipFileEx.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <map>

namespace CloudTest {

using TEntries = std::map<QString, QByteArray>;

constexpr const char* KProjectID = "5D0A7C1E-2B3F-4A5D-8E9F-0A1B2C3D4E5F";
constexpr const char* KPicture = "0EDCD3EB-42DB-412B-9411-E5DD751EB4BA/1b2c.png";

inline QByteArray IndexEntry(int pages, const QString& name = QStringLiteral("Trip"))
{
    QByteArray xml = "<project version=\"2.9\" name=\"" + name.toUtf8() + "\" ID=\"" + KProjectID + "\"><pages>";
    for (int i = 0; i < pages; ++i)
        xml += "<page name=\"P" + QByteArray::number(i) + "\" ID=\"" + QByteArray::number(i) + "\" isfolder=\"False\"/>";
    return xml + "</pages></project>";
}

inline TEntries SmallProject()
{
    return {{QStringLiteral("Main.vdk"), IndexEntry(2)},
            {QStringLiteral("VBX/1.vbx"), "page one"},
            {QStringLiteral("VBX/2.vbx"), "page two"},
            {QString::fromLatin1(KPicture), QByteArray(3000, 'p')}};
}

// Entries in the order given (Main.vdk first), all deflated.
inline void WriteProject(const QString& fileName, const TEntries& entries, const QStringList& extraFolders = {})
{
    QFile::remove(fileName);
    TZipFileEx zip;
    zip.Open(fileName, TZipMode::zmWrite);
    zip.Add(entries.at(QStringLiteral("Main.vdk")), QStringLiteral("Main.vdk"));
    for (const QString& folder : extraFolders)
        zip.Add(QByteArray(), folder);
    for (const auto& [name, bytes] : entries)
        if (name != QLatin1String("Main.vdk"))
            zip.Add(bytes, name);
    zip.Close();
}

inline TEntries ReadProject(const QString& fileName)
{
    TZipFileEx zip;
    zip.Open(fileName, TZipMode::zmRead);
    TEntries entries;
    for (int i = 0; i < zip.FileCount(); ++i)
        entries[zip.GetFileName(i)] = zip.Read(i);
    return entries;
}

inline QByteArray FileBytes(const QString& fileName)
{
    QFile file(fileName);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A service with one registered user ("ann"), logged in for the requests.
class TCloudService {
public:
    // extra: more options of the service (an upload quota).
    explicit TCloudService(const QStringList& extra = {})
    {
        {
            PlvService::TSqliteDatabase db(FFolder + QStringLiteral("/service.sqlite"));
            PlvService::TAccountStore store(db);
            store.Open();
            PlvService::TAccountRecord account;
            account.Email = QStringLiteral("ann@example.com");
            Token = store.IssueToken(store.Register(account, QStringLiteral("password"))->ID);
        }
        // The program's requests give up after 60 s without an answer; a publish
        // on a busy machine answers "being made" before that, as it would to a
        // user. The export under the sanitizers on such a machine may take
        // longer than the two minutes a release build is given.
        Service = std::make_unique<TServiceProcess>(FFolder, QStringList{QStringLiteral("--preview-wait"), QStringLiteral("45000"),
                                                                         QStringLiteral("--export-timeout"), QStringLiteral("400000")}
                                                                 + extra);
        FSavedBase = ServiceBaseURL();
        SetServiceBaseURL(Service->Address());
        TURLHelper::BuildURLs();
        LogIn();
    }
    ~TCloudService()
    {
        NetworkServiceGroup().AbortAllRequest();
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
    }
    void LogIn()
    {
        const QString token = Token;
        SetUserTokenProvider([token] { return token; });
    }

    QString Token;
    std::unique_ptr<TServiceProcess> Service;

private:
    QString FFolder = TestSupport::NewTempFolder();
    QString FSavedBase;
};

class TFakeHost : public ICloudSyncHost {
public:
    explicit TFakeHost(QString fileName) : File(std::move(fileName)) {}
    bool HasProject() const override { return true; }
    QString FileName() const override { return File; }
    QString ProjectName() const override { return QStringLiteral("Trip"); }
    QString ProjectID() const override { return QString::fromLatin1(KProjectID); }
    QString Platform() const override { return QStringLiteral("MtWeb"); }
    bool IsDemo() const override { return false; }
    bool SaveForSync(TSyncTrigger) override
    {
        if (SaveThrows)
            throw std::runtime_error("disk full");
        return true;
    }
    bool ReloadProject() override { return ++Reloads > 0; }
    bool PromptSyncWithOpen() const override { return PromptOnOpen; }
    bool PromptSyncWithClose() const override { return PromptOnClose; }
    void SetPromptSyncWithClose(bool value) override { PromptOnClose = value; }
    void CredentialsRefused() override { ++LoggedOut; }

    QString File;
    bool SaveThrows = false;
    bool PromptOnOpen = true;
    bool PromptOnClose = true;
    int Reloads = 0;
    int LoggedOut = 0;
};

// Stands in for the user: in the progress dialog it clicks what Action says
// and waits for the transfer's end, as the dialog would.
enum class TUserAction { Upload, Download, CancelAtOnce, Close };

class TScriptedDisplay : public ICloudSyncDisplay, public ICloudProgressView {
public:
    void ShowMessage(const QString& text) override { Messages << text; }
    bool Ask(const QString& text, bool*) override
    {
        Questions << text;
        return Answer;
    }
    void ShowWait(bool) override {}
    void ShowProgress(TCloudProjectSyncManager& manager, TCloudCheckedState state) override
    {
        States.push_back(state);
        manager.SetProgressView(this);
        Ended = false;
        switch (Action) {
        case TUserAction::Upload: manager.DoPush(QStringLiteral("from the test")); break;
        case TUserAction::Download: manager.DoPull(); break;
        case TUserAction::CancelAtOnce:
            manager.DoPull();
            manager.CancelTransfer();
            Ended = true;
            break;
        case TUserAction::Close: Ended = true; break;
        }
        QTest::qWaitFor([this] { return Ended; }, 120000);
    }
    void OnProgress(int percent) override { Percents << percent; }
    void Complete() override { Ended = true, ++Completed; }
    void Failed() override { Ended = true, ++Failures; }
    void CloseView() override { Ended = true; }

    TUserAction Action = TUserAction::Upload;
    bool Answer = true;
    bool Ended = false;
    int Completed = 0;
    int Failures = 0;
    QStringList Messages;
    QStringList Questions;
    QList<int> Percents;
    std::vector<TCloudCheckedState> States;
};

} // namespace CloudTest
