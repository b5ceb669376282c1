// The user's libraries in the cloud through the real main window, as two
// users try them on one machine: one service, two data folders, two
// accounts signed in as the program does at its start. A library made in
// the first folder is found in the second, changed there and brought back; it is
// shared with the second account, which sees it read-only, and the share
// is withdrawn again; a public library is subscribed to and dropped.
#include "RealWindowFixture.h"
#include "MainWindowProbe.h"
#include "THeldProxy.h"
#include "service/TTeamServiceFixture.h"
#include "service/TUploadKinds.h"

#include "SqliteDatabase.h"
#include "common/TestSupport.h"
#include "app/UMainLibraryButtonBar.h"
#include "app/UMainUserLibs.h"
#include "base/texts/UMessageID.h"
#include "base/options/UAppFolders.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/UURLHelper.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accounts/UUserProfile.h"
#include "ui/controls/TQXListBox.h"
#include "ui/controls/UToast.h"
#include "ui/userlibs/FormPublicLibManagerDlg.h"
#include "ui/userlibs/FormUserLibManagerDlg.h"
#include "ui/userlibs/FormUserLibShareDlg.h"
#include "ui/userlibs/FramePublicLibItem.h"
#include "ui/userlibs/FrameUserLibItem.h"
#include "ui/userlibs/FrameUserLibs.h"
#include "ui/userlibs/UUserLibShareUserRow.h"

#include <QByteArray>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace {

constexpr int KLibCloudWaitMs = 120000;

// The toasts shown on a window, oldest first (TToast has no meta-object of
// its own, so they are told apart by their type).
QList<TToast*> LibCloudToasts(const QObject& window)
{
    QList<TToast*> toasts;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* toast = dynamic_cast<TToast*>(child))
            toasts << toast;
    return toasts;
}

bool LibCloudHasNewToast(const QObject& window, const QList<TToast*>& before)
{
    for (TToast* toast : LibCloudToasts(window))
        if (!before.contains(toast))
            return true;
    return false;
}

QString LibCloudNewestToast(const QObject& window)
{
    const QList<TToast*> toasts = LibCloudToasts(window);
    return toasts.isEmpty() ? QString() : toasts.back()->Text();
}

class MainWindowUserLibCloud : public TRealWindowTest {
protected:
    // serviceOptions: further options of the service, such as its room for downloads.
    explicit MainWindowUserLibCloud(const QStringList& serviceOptions = {}) : TRealWindowTest(QSize(1200, 800)), Service(serviceOptions)
    {
        SetToastHandler([](const QString&) {});
        SetServiceBaseURL(Service.Process().Address());
        TURLHelper::BuildURLs();
        // The library panel works on an open document.
        OpenFixturePage(QStringLiteral("Home"));
        window->SetDialogRunner([this](QDialog& dialog) { return Answer(dialog); });
    }
    ~MainWindowUserLibCloud() override
    {
        NetworkServiceGroup().AbortAllRequest();
        GetUserLibManager().Clear();
        FreeUserManager();
        SetToastHandler(nullptr);
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(SavedBase);
        TURLHelper::BuildURLs();
        qputenv("XDG_DATA_HOME", SavedData);
    }

    // Each dialog gets the step the test set for its kind, then closes.
    int Answer(QDialog& dialog)
    {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (const auto act = Acts.find(dialog.objectName()); act != Acts.end())
            act->second(dialog);
        if (dialog.isVisible())
            dialog.done(mrCancel);
        return dialog.result();
    }

    // Another installation: its own data folder, nobody logged in there.
    // Both talk to the one local service, so both sign with its secret.
    void UseDataFolder(const QString& folder)
    {
        qputenv("XDG_DATA_HOME", folder.toUtf8());
        QDir().mkpath(GetConfigFolder());
        if (!QFile::exists(ServiceSettingsFile()))
            ASSERT_TRUE(QFile::copy(SharedSettings, ServiceSettingsFile()));
    }

    // Signs in as the program does at its start for a remembered user: the
    // profile of this data folder names the account and a token the service
    // issued, and the service confirms the session.
    void SignIn(const TeamFixture::TAccount& account, const QString& email)
    {
        // The manager saves its profile when it ends: it ends before this
        // folder's profile is written, or it would overwrite it.
        FreeUserManager();
        {
            TUserProfile profile;
            profile.Open();
            TUserInfo remembered;
            remembered.SetEmail(email);
            remembered.SID = QString::fromStdString(account.Token);
            profile.SetLastUser(&remembered);
            ASSERT_TRUE(profile.Save());
        }
        GetUserManager().AutoLoginUser();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const TUserInfo* user = GetUserManager().CurrentUser();
                return user && user->Email() == email && user->UserStatus == TUserLoginStatus::OnlineLogin;
            },
            KLibCloudWaitMs))
            << "the service confirms the remembered session of " << qPrintable(email);
        // The libraries of this folder, as the program loads them at its start.
        GetUserLibManager().Clear();
        auto* libs = dynamic_cast<TMainUserLibs*>(window->findChild<QObject*>(QStringLiteral("MainUserLibs")));
        libs->SyncAccount();
        ASSERT_EQ(GetUserLibManager().CurrentEmail(), email) << "the panel follows the account";
    }
    void SignInAsAnna() { SignIn(Service.Anna(), QStringLiteral("anna@example.org")); }
    void SignInAsBen() { SignIn(Service.Ben(), QStringLiteral("ben@example.org")); }

    TFrame_UserLibs* Panel() const
    {
        auto* libs = dynamic_cast<TMainUserLibs*>(window->findChild<QObject*>(QStringLiteral("MainUserLibs")));
        return libs ? libs->Panel() : nullptr;
    }

    void ShowLibrariesTab()
    {
        QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtUserLibs), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Clicks Sync as a user does; the message it ends with: an alert's
    // text when one came, else the note on the window.
    QString ClickSync()
    {
        ShowLibrariesTab();
        const qsizetype before = alerts.Messages.size();
        const QList<TToast*> toasts = LibCloudToasts(*window);
        QTest::mouseClick(Panel()->Btn_Sync, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.Messages.size() > before || LibCloudHasNewToast(*window, toasts); }, KLibCloudWaitMs));
        EXPECT_TRUE(Panel()->Btn_Sync->isEnabled());
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("UserLibSyncOverlay")), nullptr) << "the veil went";
        if (alerts.Messages.size() > before)
            return alerts.Messages.back().Text;
        return LibCloudNewestToast(*window);
    }

    QStringList PanelTitles() const
    {
        QStringList titles;
        for (const QToolButton* title : Panel()->Titles())
            titles << title->text().section(QLatin1Char(' '), 0, 0);
        titles.sort();
        return titles;
    }

    // The cells the panel shows of its open library; 0 when none is open.
    int OpenCells() const
    {
        const TQXListBox* open = Panel()->CurrentListBox();
        return open && open->isVisible() ? open->count() : 0;
    }

    static TVellUserLib* Lib(const QString& name)
    {
        for (const auto& lib : GetUserLibManager().Group().UserLibList())
            if (lib->Info.Name == name)
                return lib.get();
        return nullptr;
    }

    static QStringList ComNames(const QString& libName)
    {
        QStringList names;
        if (TVellUserLib* lib = Lib(libName)) {
            lib->Load();
            for (const auto& asset : lib->AssetList())
                if (!asset->Info.IsDeleted)
                    names << asset->Info.Name;
        }
        names.sort();
        return names;
    }

    static void AddComponent(TVellUserLib& lib, const QString& caption)
    {
        ASSERT_TRUE(lib.Add({caption,
                             QStringLiteral("<ComponentLib version=\"5.0\" platform=\"MtWeb\"><control type=\"Rectangle\" id=\"R1\" caption=\"%1\"/></ComponentLib>")
                                 .arg(caption),
                             QImage(16, 16, QImage::Format_ARGB32)}));
    }

    // Opens the manager from the panel and acts on the row of a library.
    void OnManagerRow(const QString& libName, std::function<void(TFrame_UserLibItem&)> act)
    {
        Acts[QStringLiteral("Frm_UserLibManagerDlg")] = [libName, act](QDialog& dialog) {
            auto& manager = static_cast<TFrm_UserLibManagerDlg&>(dialog);
            // The rows come once the service told which libraries it holds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !manager.IsLoading(); }, KLibCloudWaitMs));
            for (TFrame_UserLibItem* row : manager.Rows())
                if (row->UserLib().Info.Name == libName)
                    return act(*row);
            ADD_FAILURE() << "no row for " << qPrintable(libName);
        };
        ShowLibrariesTab();
        QTest::mouseClick(Panel()->Btn_Manager, Qt::LeftButton);
        Acts.erase(QStringLiteral("Frm_UserLibManagerDlg"));
    }

    // Shares a library, or withdraws its share, through the share dialog
    // reached from the library's row in the manager.
    void Share(const QString& libName, const QString& email, bool withdraw)
    {
        Acts[QStringLiteral("Frm_UserLibShareDlg")] = [email, withdraw](QDialog& dialog) {
            auto& share = static_cast<TFrm_UserLibShareDlg&>(dialog);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !share.Lab_ShareCount->text().isEmpty() && share.Edt_UserEmail->isEnabled(); }, KLibCloudWaitMs));
            const QList<TToast*> before = LibCloudToasts(share);
            if (withdraw) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return share.Lst_User->count() > 0; }, KLibCloudWaitMs));
                for (int i = 0; i < share.Lst_User->count(); ++i)
                    if (share.Row(i)->UserInfo().UserEmail == email)
                        QTest::mouseClick(share.Row(i)->FLabDelete, Qt::LeftButton);
            } else {
                QTest::keyClicks(share.Edt_UserEmail, email);
                QTest::keyClick(share.Edt_UserEmail, Qt::Key_Return);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return LibCloudHasNewToast(share, before); }, KLibCloudWaitMs));
            EXPECT_EQ(LibCloudNewestToast(share),
                      MessageText(withdraw ? TVellMessageID::msgUserLibUnshareSucceed : TVellMessageID::msgUserLibShareSucceed));
        };
        OnManagerRow(libName, [](TFrame_UserLibItem& row) {
            ASSERT_TRUE(row.Btn_Share->isVisibleTo(&row)) << "an own library on the cloud is shared from its row";
            QTest::mouseClick(row.Btn_Share, Qt::LeftButton);
        });
        Acts.erase(QStringLiteral("Frm_UserLibShareDlg"));
    }

    // Opens the public libraries dialog from the panel and acts on its one row.
    void OnPublicRow(const std::function<void(TFrame_PublicLibItem&)>& act, bool waitForPictures = true)
    {
        Acts[QStringLiteral("Frm_PublicLibManagerDlg")] = [act](QDialog& dialog) {
            auto& publicLibs = static_cast<TFrm_PublicLibManagerDlg&>(dialog);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !publicLibs.IsLoading(); }, KLibCloudWaitMs));
            ASSERT_EQ(publicLibs.Rows().size(), 1u);
            act(*publicLibs.Rows().front());
        };
        ShowLibrariesTab();
        QTest::mouseClick(Panel()->Btn_Subscribe, Qt::LeftButton);
        Acts.erase(QStringLiteral("Frm_PublicLibManagerDlg"));
        // The rows' pictures are still on their way: a download cut short
        // by the end of the test would outlive what it reports to.
        if (waitForPictures)
            EXPECT_TRUE(QTest::qWaitFor([] { return NetworkServiceGroup().Count() == 0; }, KLibCloudWaitMs));
    }
    static bool NoteShown(const TFrame_PublicLibItem& row, const char* name)
    {
        const auto* note = row.findChild<QLabel*>(QLatin1String(name));
        return note && note->isVisibleTo(&row);
    }
    // Clicks the row's Subscribe or Unsubscribe; the note the dialog shows.
    static QString ClickSubscribeLink(TFrame_PublicLibItem& row)
    {
        QWidget& dialog = *row.window();
        const QList<TToast*> before = LibCloudToasts(dialog);
        QTest::mouseClick(row.Lab_Subscrib, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return LibCloudHasNewToast(dialog, before); }, KLibCloudWaitMs));
        return LibCloudNewestToast(dialog);
    }

    TeamFixture::TTeamService Service;
    QString SavedBase = ServiceBaseURL();
    QByteArray SavedData = qgetenv("XDG_DATA_HOME");
    // The settings that hold the secret the service signs its replies with.
    QString SharedSettings = (SignSecret(), ServiceSettingsFile());
    QString First = TestSupport::NewTempFolder();
    QString Second = TestSupport::NewTempFolder();
    std::map<QString, std::function<void(QDialog&)>> Acts;
};

// The service keeps only 1 MiB, its least, for the archives of downloads.
class MainWindowUserLibSmallDownloadRoom : public MainWindowUserLibCloud {
protected:
    MainWindowUserLibSmallDownloadRoom() : MainWindowUserLibCloud({QStringLiteral("--link-files"), QString::number(1024 * 1024)}) {}
};

} // namespace

// A library whose archive is larger than all the room the service keeps for
// downloads can never come from it: the sync that would bring it here says
// so, with the sizes, instead of asking the user to try again in a minute.
TEST_F(MainWindowUserLibSmallDownloadRoom, ALibraryLargerThanTheServicesDownloadRoomIsToldAsSuch)
{
    ASSERT_TRUE(Service.IsRunning());
    // Anna's library of 2 MB, made on another installation.
    ASSERT_EQ(UploadKinds::LibraryUpload(Service.Client(), Service.Anna().Token, 0, {UploadKinds::Noise(3, 2 * 1024 * 1024)}), 0);
    UseDataFolder(First);
    SignInAsAnna();
    const QString told = ClickSync();
    EXPECT_TRUE(told.startsWith(MessageText(TVellMessageID::msgUserLibSyncFailedHint))) << qPrintable(told);
    // The archive holds at least the library's 2 MB.
    const QRegularExpressionMatch sizes
        = QRegularExpression(QStringLiteral(R"(\nLibrary0: This download is too large for this service: it takes (\d+\.\d) MB, )"
                                            R"(more than the 1\.0 MB the service has room for\.)"))
              .match(told);
    ASSERT_TRUE(sizes.hasMatch()) << qPrintable(told);
    EXPECT_GE(sizes.captured(1).toDouble(), 2.0) << qPrintable(told);
    EXPECT_FALSE(told.contains(QStringLiteral("busy"))) << qPrintable(told);
    EXPECT_TRUE(PanelTitles().isEmpty()) << "nothing came";
}

TEST_F(MainWindowUserLibCloud, LibrariesFollowTheAccountAndAreSharedAndSubscribed)
{
    ASSERT_TRUE(Service.IsRunning());
    const QString synced = MessageText(TVellMessageID::msgUserLibSyncSucceedHint);
    UseDataFolder(First);
    SignInAsAnna();

    // Anna makes a library of three components and syncs.
    TVellUserLib* buttons = GetUserLibManager().Group().CreateLib(QStringLiteral("Buttons"), QString());
    ASSERT_NE(buttons, nullptr);
    for (const char* caption : {"OK", "Cancel", "Help"})
        AddComponent(*buttons, QString::fromLatin1(caption));
    TVellUserLib* icons = GetUserLibManager().Group().CreateLib(QStringLiteral("Icons"), QString());
    AddComponent(*icons, QStringLiteral("Star"));
    GetUserLibManager().BuildLibrary(true, QString());
    EXPECT_EQ(ClickSync(), synced);

    // From the second data folder she finds it, changes it and syncs.
    UseDataFolder(Second);
    SignInAsAnna();
    EXPECT_TRUE(PanelTitles().isEmpty());
    EXPECT_EQ(ClickSync(), synced);
    EXPECT_EQ(PanelTitles(), QStringList({"Buttons", "Icons"}));
    EXPECT_GT(OpenCells(), 0) << "the libraries that arrive in an empty panel open, not as bare titles";
    EXPECT_EQ(ComNames(QStringLiteral("Buttons")), QStringList({"Cancel", "Help", "OK"}));
    AddComponent(*Lib(QStringLiteral("Buttons")), QStringLiteral("Next"));
    EXPECT_EQ(ClickSync(), synced);

    // Back in the first, a sync brings the change.
    UseDataFolder(First);
    SignInAsAnna();
    EXPECT_EQ(ComNames(QStringLiteral("Buttons")), QStringList({"Cancel", "Help", "OK"}));
    EXPECT_EQ(ClickSync(), synced);
    EXPECT_EQ(ComNames(QStringLiteral("Buttons")), QStringList({"Cancel", "Help", "Next", "OK"}));

    // Both libraries are shared with Ben, who sees them read-only.
    Share(QStringLiteral("Buttons"), QStringLiteral("ben@example.org"), false);
    Share(QStringLiteral("Icons"), QStringLiteral("ben@example.org"), false);
    UseDataFolder(Second);
    SignInAsBen();
    EXPECT_EQ(ClickSync(), synced);
    EXPECT_EQ(PanelTitles(), QStringList({"Buttons", "Icons"}));
    EXPECT_EQ(ComNames(QStringLiteral("Buttons")), QStringList({"Cancel", "Help", "Next", "OK"}));
    ASSERT_NE(Lib(QStringLiteral("Buttons")), nullptr);
    EXPECT_FALSE(GetUserLibManager().CheckPermission(*Lib(QStringLiteral("Buttons"))));
    OnManagerRow(QStringLiteral("Buttons"), [](TFrame_UserLibItem& row) {
        EXPECT_FALSE(row.Btn_Edit->isVisibleTo(&row));
        EXPECT_FALSE(row.Btn_Delete->isVisibleTo(&row));
        EXPECT_FALSE(row.Btn_Share->isVisibleTo(&row));
    });

    // Anna withdraws one share: at Ben's next sync only that library leaves.
    UseDataFolder(First);
    SignInAsAnna();
    Share(QStringLiteral("Buttons"), QStringLiteral("ben@example.org"), true);
    UseDataFolder(Second);
    SignInAsBen();
    EXPECT_TRUE(ClickSync().endsWith(QStringLiteral("\nButtons"))) << "the user is told which library left";
    EXPECT_EQ(PanelTitles(), QStringList({"Icons"}));
    ASSERT_NE(Lib(QStringLiteral("Buttons")), nullptr) << "kept, struck out in Manage, until Ben deletes it";
    EXPECT_TRUE(Lib(QStringLiteral("Buttons"))->Info.IsCloudDeleted);
    EXPECT_NE(Lib(QStringLiteral("Icons")), nullptr);
    OnManagerRow(QStringLiteral("Buttons"), [](TFrame_UserLibItem& row) {
        EXPECT_TRUE(row.Lab_Name->font().strikeOut());
        EXPECT_EQ(row.Lab_Name->toolTip(), MessageText(TVellMessageID::msgUserLibSharingCancelled));
        EXPECT_TRUE(row.Btn_Delete->isVisibleTo(&row));
    });

    // Anna's "Buttons" is made public by whoever runs the service: Ben
    // subscribes to it from the panel's "Subscribe" and drops it again.
    {
        PlvService::TSqliteDatabase db(Service.Process().DataFolder() + QStringLiteral("/service.sqlite"));
        PlvService::TSqliteStatement(db, "UPDATE lib_libraries SET is_public = 1 WHERE name = 'Buttons'").Step();
    }
    int rounds = 0;
    Acts[QStringLiteral("Frm_PublicLibManagerDlg")] = [&rounds](QDialog& dialog) {
        auto& publicLibs = static_cast<TFrm_PublicLibManagerDlg&>(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !publicLibs.IsLoading(); }, KLibCloudWaitMs));
        ASSERT_EQ(publicLibs.Rows().size(), 1u);
        TFrame_PublicLibItem* row = publicLibs.Rows().front();
        EXPECT_EQ(row->Lab_Name->text(), "Buttons");
        EXPECT_EQ(row->Lab_Subscrib->text(), rounds == 0 ? "Subscribe" : "Unsubscribe");
        const QList<TToast*> before = LibCloudToasts(publicLibs);
        QTest::mouseClick(row->Lab_Subscrib, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return LibCloudHasNewToast(publicLibs, before); }, KLibCloudWaitMs));
        EXPECT_EQ(LibCloudNewestToast(publicLibs),
                  MessageText(rounds == 0 ? TVellMessageID::msgUserLibSubscribeSucceed : TVellMessageID::msgUserLibUnsubscribeSucceed));
        QTest::qWaitFor([&] { return row->HasThumb(); }, 3000);
        ++rounds;
    };
    ShowLibrariesTab();
    QTest::mouseClick(Panel()->Btn_Subscribe, Qt::LeftButton);
    EXPECT_EQ(PanelTitles(), QStringList({"Buttons", "Icons"})) << "the panel shows the subscribed library";
    EXPECT_EQ(ComNames(QStringLiteral("Buttons")), QStringList({"Cancel", "Help", "Next", "OK"}));
    EXPECT_FALSE(GetUserLibManager().CheckPermission(*Lib(QStringLiteral("Buttons"))));
    QTest::mouseClick(Panel()->Btn_Subscribe, Qt::LeftButton);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(PanelTitles(), QStringList({"Icons"}));
}

// Ben subscribes to a public library while the service cannot hand out its
// files: he is told, also on the window when he closed the dialog before the
// download failed, and no subscription is left behind, so the dialog
// opened again (as after a restart) offers "Subscribe". Once the files are
// back, subscribing brings the library into the panel while the dialog is
// still open, and unsubscribing takes it out again at once. A subscription
// made on another installation reads as not on this computer until a sync
// brings the library.
TEST_F(MainWindowUserLibCloud, ASubscriptionTellsAFailedDownloadAndThePanelFollowsAtOnce)
{
    ASSERT_TRUE(Service.IsRunning());
    UseDataFolder(First);
    SignInAsAnna();
    TVellUserLib* buttons = GetUserLibManager().Group().CreateLib(QStringLiteral("Buttons"), QString());
    ASSERT_NE(buttons, nullptr);
    AddComponent(*buttons, QStringLiteral("OK"));
    GetUserLibManager().BuildLibrary(true, QString());
    EXPECT_EQ(ClickSync(), MessageText(TVellMessageID::msgUserLibSyncSucceedHint));
    {
        PlvService::TSqliteDatabase db(Service.Process().DataFolder() + QStringLiteral("/service.sqlite"));
        PlvService::TSqliteStatement(db, "UPDATE lib_libraries SET is_public = 1 WHERE name = 'Buttons'").Step();
    }

    UseDataFolder(Second);
    SignInAsBen();
    ShowLibrariesTab();
    const QString files = Service.Process().DataFolder() + QStringLiteral("/libraries");
    const QString away = files + QStringLiteral("_away");
    ASSERT_TRUE(QDir().rename(files, away));
    OnPublicRow([&](TFrame_PublicLibItem& row) {
        EXPECT_EQ(row.Lab_Subscrib->text(), "Subscribe");
        EXPECT_TRUE(ClickSubscribeLink(row).startsWith(MessageText(TVellMessageID::msgUserLibDownloadPublicLibFailedHint)))
            << "the user reads that the subscription failed";
        EXPECT_EQ(row.Lab_Subscrib->text(), "Subscribe");
        EXPECT_FALSE(row.Img_IsDownload->isVisibleTo(&row));
    });
    EXPECT_TRUE(PanelTitles().isEmpty());
    // Closed while the library is on its way: the failure is told on the window.
    {
        THeldProxy proxy(Service.Process().Port(), "/v5/lib/download");
        SetServiceBaseURL(proxy.Address());
        TURLHelper::BuildURLs();
        const QList<TToast*> before = LibCloudToasts(*window);
        OnPublicRow(
            [&](TFrame_PublicLibItem& row) {
                QTest::mouseClick(row.Lab_Subscrib, Qt::LeftButton);
                ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.Waiting() == 1; }, KLibCloudWaitMs));
            },
            false);
        proxy.Release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return LibCloudHasNewToast(*window, before); }, KLibCloudWaitMs));
        EXPECT_TRUE(LibCloudNewestToast(*window).startsWith(MessageText(TVellMessageID::msgUserLibDownloadPublicLibFailedHint)));
        EXPECT_TRUE(QTest::qWaitFor([] { return NetworkServiceGroup().Count() == 0; }, KLibCloudWaitMs));
        SetServiceBaseURL(Service.Process().Address());
        TURLHelper::BuildURLs();
    }
    OnPublicRow([](TFrame_PublicLibItem& row) {
        EXPECT_EQ(row.Lab_Subscrib->text(), "Subscribe") << "the service keeps no subscription of a library that never came";
        EXPECT_FALSE(NoteShown(row, "Lab_NeedDownload"));
    });

    ASSERT_TRUE(QDir().rename(away, files));
    OnPublicRow([&](TFrame_PublicLibItem& row) {
        EXPECT_EQ(ClickSubscribeLink(row), MessageText(TVellMessageID::msgUserLibSubscribeSucceed));
        EXPECT_EQ(PanelTitles(), QStringList({"Buttons"})) << "the panel behind the dialog shows it at once";
        EXPECT_TRUE(row.Img_IsDownload->isVisibleTo(&row));
        EXPECT_EQ(ClickSubscribeLink(row), MessageText(TVellMessageID::msgUserLibUnsubscribeSucceed));
        EXPECT_TRUE(PanelTitles().isEmpty()) << "an unsubscribed library leaves the panel at once";
        EXPECT_EQ(ClickSubscribeLink(row), MessageText(TVellMessageID::msgUserLibSubscribeSucceed));
    });

    // Another installation of Ben's: subscribed, but nothing here yet.
    UseDataFolder(TestSupport::NewTempFolder());
    SignInAsBen();
    OnPublicRow([](TFrame_PublicLibItem& row) {
        EXPECT_EQ(row.Lab_Subscrib->text(), "Unsubscribe");
        EXPECT_FALSE(row.Img_IsDownload->isVisibleTo(&row)) << "no downloaded mark without a copy here";
        ASSERT_TRUE(NoteShown(row, "Lab_NeedDownload"));
        EXPECT_EQ(row.findChild<QLabel*>(QStringLiteral("Lab_NeedDownload"))->text(), MessageText(TVellMessageID::msgUserLibNeedDownload));
    });
    EXPECT_EQ(ClickSync(), MessageText(TVellMessageID::msgUserLibSyncSucceedHint));
    EXPECT_EQ(PanelTitles(), QStringList({"Buttons"})) << "the sync brings it, as the row says";
    OnPublicRow([](TFrame_PublicLibItem& row) {
        EXPECT_TRUE(row.Img_IsDownload->isVisibleTo(&row));
        EXPECT_FALSE(NoteShown(row, "Lab_NeedDownload"));
    });
}

// A public library's name reads as its owner typed it, spaces and other
// scripts included, and the picture the service sends for it, arriving
// after the row, becomes the thumbnail of the subscriber's copy too.
TEST_F(MainWindowUserLibCloud, APublicLibraryShowsItsNameAndTakesTheServicesPicture)
{
    ASSERT_TRUE(Service.IsRunning());
    const QString name = QStringLiteral("My buttons \u6309\u94ae");
    UseDataFolder(First);
    SignInAsAnna();
    TVellUserLib* buttons = GetUserLibManager().Group().CreateLib(name, QString());
    ASSERT_NE(buttons, nullptr);
    AddComponent(*buttons, QStringLiteral("OK"));
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(buttons->GetThumbFile(), "PNG"));
    GetUserLibManager().BuildLibrary(true, QString());
    EXPECT_EQ(ClickSync(), MessageText(TVellMessageID::msgUserLibSyncSucceedHint));
    {
        PlvService::TSqliteDatabase db(Service.Process().DataFolder() + QStringLiteral("/service.sqlite"));
        PlvService::TSqliteStatement(db, "UPDATE lib_libraries SET is_public = 1").Step();
    }

    UseDataFolder(Second);
    SignInAsBen();
    OnPublicRow([&](TFrame_PublicLibItem& row) {
        EXPECT_EQ(row.Lab_Name->text(), name);
        EXPECT_EQ(ClickSubscribeLink(row), MessageText(TVellMessageID::msgUserLibSubscribeSucceed));
    });
    TVellUserLib* copy = Lib(name);
    ASSERT_NE(copy, nullptr);
    // Ben's copy has another picture, and the service's is not here yet.
    QImage blue(40, 40, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(copy->GetThumbFile(), "PNG"));
    QDir(GetUserLibManager().UserLibSync().PublicThumbFolder()).removeRecursively();
    OnPublicRow([&](TFrame_PublicLibItem& row) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !row.Timer_LoadThumb->isActive(); }, KLibCloudWaitMs)) << "the picture arrived";
        EXPECT_EQ(row.Img_Thumb->pixmap().toImage().pixelColor(50, 50), QColor(Qt::red)) << "the row shows the service's picture";
    });
    EXPECT_EQ(QImage(copy->GetThumbFile()).pixelColor(20, 20), QColor(Qt::red)) << "the copy here takes it as its thumbnail";
}

// Collections an older version left become libraries of the account that
// signs in, not of the signed-out "local" group, and the option that asks
// for the upgrade is cleared only once it ran.
TEST_F(MainWindowUserLibCloud, OldCollectionsBecomeLibrariesOfTheSignedInUser)
{
    ASSERT_TRUE(Service.IsRunning());
    UseDataFolder(First);
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString collection = QDir(home).filePath(QStringLiteral("Plotvane2/libs/coms/Buttons"));
    ASSERT_TRUE(QDir().mkpath(collection));
    TestSupport::WriteAll(QDir(collection).filePath(QStringLiteral("c1.xml")),
                          "<ComponentLib version=\"5.0\" name=\"OK\"><control type=\"Rectangle\" id=\"R1\"/></ComponentLib>");
    AppOption()->IsUserLibMakeOldLibsCompatible = true;

    FreeUserManager();
    GetUserLibManager().Clear();
    auto* libs = dynamic_cast<TMainUserLibs*>(window->findChild<QObject*>(QStringLiteral("MainUserLibs")));
    ASSERT_NE(libs, nullptr);
    libs->SyncAccount();
    EXPECT_TRUE(GetUserLibManager().CurrentEmail().isEmpty()) << "nobody signed in";
    EXPECT_TRUE(GetUserLibManager().Group().UserLibList().empty()) << "nothing goes to the signed-out group";
    EXPECT_TRUE(AppOption()->IsUserLibMakeOldLibsCompatible) << "still to do";
    EXPECT_TRUE(alerts.Messages.isEmpty());

    SignInAsAnna();
    ASSERT_NE(Lib(QStringLiteral("Buttons")), nullptr);
    EXPECT_EQ(ComNames(QStringLiteral("Buttons")), QStringList{QStringLiteral("OK")});
    EXPECT_FALSE(AppOption()->IsUserLibMakeOldLibsCompatible);
    EXPECT_TRUE(alerts.Messages.isEmpty()) << "a veil over the window, no box to click away";
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("UserLibUpgradeOverlay")), nullptr) << "the veil went";
    EXPECT_TRUE(QFile::exists(QDir(collection).filePath(QStringLiteral("compatible.dat"))));
}

// Earlier versions kept the libraries made while nobody was signed in in a
// group of their own. The first account that signs in takes them over, and
// its next sync brings them to its other installations; signed out again,
// the panel shows no library at all.
TEST_F(MainWindowUserLibCloud, LibrariesMadeWhileSignedOutJoinTheFirstAccountThatSignsIn)
{
    UseDataFolder(First);
    const QString signedOut = QDir(GetUserLibsFolder()).filePath(TUserLibFormat::GroupFolderName(QStringLiteral("local")));
    {
        TVellUserLibGroup leftover;
        leftover.SetPath(signedOut);
        leftover.SetOwner({QString(), QStringLiteral("local"), QString()});
        TVellUserLib* sketches = leftover.CreateLib(QStringLiteral("Sketches"), QStringLiteral("made offline"));
        ASSERT_NE(sketches, nullptr);
        AddComponent(*sketches, QStringLiteral("Draft"));
    }

    SignInAsAnna();
    EXPECT_EQ(PanelTitles(), QStringList({"Sketches"}));
    EXPECT_EQ(ComNames(QStringLiteral("Sketches")), QStringList({"Draft"}));
    ASSERT_NE(Lib(QStringLiteral("Sketches")), nullptr);
    EXPECT_TRUE(GetUserLibManager().CheckPermission(*Lib(QStringLiteral("Sketches")))) << "Anna's own now";
    {
        TVellUserLibGroup leftover;
        leftover.SetPath(signedOut);
        leftover.Load();
        EXPECT_TRUE(leftover.UserLibList().empty()) << "moved, not copied";
    }
    EXPECT_EQ(ClickSync(), MessageText(TVellMessageID::msgUserLibSyncSucceedHint));

    UseDataFolder(Second);
    SignInAsAnna();
    EXPECT_EQ(ClickSync(), MessageText(TVellMessageID::msgUserLibSyncSucceedHint));
    EXPECT_EQ(PanelTitles(), QStringList({"Sketches"}));
    EXPECT_EQ(ComNames(QStringLiteral("Sketches")), QStringList({"Draft"}));

    // Signing out through the program's own path: the window hears it.
    auto* libs = dynamic_cast<TMainUserLibs*>(window->findChild<QObject*>(QStringLiteral("MainUserLibs")));
    GetUserManager().Observable().RegObserver(libs);
    GetUserManager().Logout();
    ASSERT_EQ(GetUserManager().CurrentUser(), nullptr);
    EXPECT_TRUE(PanelTitles().isEmpty()) << "nobody signed in: no library";
    EXPECT_TRUE(GetUserLibManager().CurrentEmail().isEmpty());
    Panel()->Pop_UserLib->popup(QPoint(0, 0));
    EXPECT_FALSE(Panel()->Pop_UserLib->findChild<QAction*>(QStringLiteral("MenuItem_Create"))->isEnabled())
        << "a library needs an account";
    Panel()->Pop_UserLib->close();
    GetUserManager().Observable().UnRegObserver(libs);
}
