// The library manager's rows against the real service, clicked as a user
// does, with two installations of one account and a second account: a
// library deleted from its row is deleted on the cloud and comes back
// nowhere; one the service no longer has for the account stays struck out
// until the user deletes it; upload and unpublish follow the row's button; a
// public library whose subscription is cancelled stays listed, empty and
// hidden, until a new subscription fills it again.
#include "service/TServiceProcess.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "base/texts/UMessageID.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/UURLHelper.h"
#include "common/TestSupport.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"
#include "ui/controls/UToast.h"
#include "ui/userlibs/FormPublicLibManagerDlg.h"
#include "ui/userlibs/FormUserLibManagerDlg.h"
#include "ui/userlibs/FramePublicLibItem.h"
#include "ui/userlibs/FrameUserLibItem.h"
#include "ui/userlibs/FrameUserLibs.h"
#include "ui/userlibs/UUserLibBusyShade.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <string>

namespace {

// Upper limit for one wait, two minutes. qWaitFor returns as soon as its condition holds, so a
// passing test does not spend this time; it is used up when an answer does not come.
constexpr int KRowsWaitMs = 120000;

// Looks at direct children alone, so a toast inside a nested widget is not counted. Toasts from
// earlier actions may still be there, so callers take this list before and after an action and
// look at the difference.
QList<TToast*> RowToasts(const QObject& window)
{
    QList<TToast*> toasts;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* toast = dynamic_cast<TToast*>(child))
            toasts << toast;
    return toasts;
}

// Each test gets its own service process on a new folder with two registered accounts, and starts
// signed in as Ann. A test plays an installation by loading a manager on its own data folder: two
// folders with one owner are two computers of one account, and a second manager on the same folder
// is a restart. The service address and the token provider are process-wide, so the destructor has
// to put them back.
class UserLibManagerRowsTest : public ::testing::Test {
protected:
    UserLibManagerRowsTest()
    {
        QxComsTest::LoadEnglishTexts();
        {
            // The accounts are written straight into the service's database file. The inner block
            // closes this connection before the service process starts on the same folder.
            PlvService::TSqliteDatabase db(Folder + QStringLiteral("/service.sqlite"));
            PlvService::TAccountStore store(db);
            store.Open();
            // The order counts: Tokens[0] is Ann's and Tokens[1] is Bob's, which is how LogIn
            // picks them, and the ids "1" and "2" in the owner constants below follow the same
            // order.
            for (const char* email : {"ann@example.com", "bob@example.com"}) {
                PlvService::TAccountRecord account;
                account.Email = QString::fromLatin1(email);
                Tokens << store.IssueToken(store.Register(account, QStringLiteral("password"))->ID);
            }
        }
        // The service must be started first because its address becomes the new base, and the base
        // is set before BuildURLs so that the URLs are built on it.
        Service = std::make_unique<TServiceProcess>(Folder);
        SetServiceBaseURL(Service->Address());
        TURLHelper::BuildURLs();
        LogIn(0);
    }
    ~UserLibManagerRowsTest() override
    {
        // This body runs before the members are destroyed, so requests still under way are dropped
        // while the service process object exists. The provider and the base address are then
        // restored for the tests that follow in the same program.
        NetworkServiceGroup().AbortAllRequest();
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(SavedBase);
        TURLHelper::BuildURLs();
    }

    void LogIn(int account)
    {
        // The token is copied into the provider, so a later LogIn replaces the provider without
        // touching this one. The provider decides which account a request runs as, whichever
        // manager sends it; a test must therefore switch before it acts for the other user. An
        // index outside the list gives an empty token.
        const QString token = Tokens.value(account);
        SetUserTokenProvider([token] { return token; });
    }

    static TVellUserLib* MakeLib(TVellUserLibManager& manager, const QString& name)
    {
        // The description "about <name>" and the single component are what later checks rely on:
        // MakeLib(first, "Buttons") leads to the row text "about Buttons" and an available count
        // of 1. If CreateLib returns null, Add is skipped, the expectation fails and null is
        // returned, so callers assert on the result before using it.
        TVellUserLib* lib = manager.Group().CreateLib(name, QStringLiteral("about ") + name);
        EXPECT_TRUE(lib && lib->Add({QStringLiteral("OK"),
                                     QStringLiteral("<ComponentLib version=\"5.0\" platform=\"MtWeb\"><control type=\"Rectangle\" id=\"R1\" caption=\"OK\"/></ComponentLib>"),
                                     QImage(16, 16, QImage::Format_ARGB32)}));
        return lib;
    }

    // The panel's Sync, clicked; the messages it ended with (the toast's
    // text, or the alerts' texts).
    QStringList ClickSync(TFrame_UserLibs& panel)
    {
        // Both message lists are remembered first, since earlier clicks may have left alerts and
        // toasts behind. With two alerts already recorded, reading starts at index 2.
        const qsizetype alertsBefore = alerts.Messages.size();
        const QList<TToast*> toastsBefore = RowToasts(panel);
        QTest::mouseClick(panel.Btn_Sync, Qt::LeftButton);
        // The button is disabled for as long as the sync runs, so its being enabled again marks
        // the end. The messages must be collected after this wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel.Btn_Sync->isEnabled(); }, KRowsWaitMs));
        QStringList said;
        // Toasts are told apart by address, and the new ones come before the new alerts in the
        // result. A sync that ends with one message gives a list of one, which lets a test compare
        // the whole list and so also notice an extra message.
        for (TToast* toast : RowToasts(panel))
            if (!toastsBefore.contains(toast))
                said << toast->Text();
        for (qsizetype i = alertsBefore; i < alerts.Messages.size(); ++i)
            said << alerts.Messages[i].Text;
        return said;
    }

    // Opens the manager as the panel does and waits for the cloud state.
    static std::unique_ptr<TFrm_UserLibManagerDlg> OpenManager(TVellUserLibManager& manager)
    {
        // The caller owns the dialog, and the rows live inside it, so a row pointer must not
        // outlast the block that holds the dialog. Waiting for the loading to end matters because
        // the rows and their buttons depend on what the service answered.
        auto dialog = std::make_unique<TFrm_UserLibManagerDlg>(manager);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->IsLoading(); }, KRowsWaitMs));
        return dialog;
    }

    static TFrame_UserLibItem* Row(TFrm_UserLibManagerDlg& dialog, const QString& name)
    {
        // Matches the name shown in the row and returns the first hit, so tests use different
        // names within one manager. Null means that no such row is listed, which some tests check
        // for.
        for (TFrame_UserLibItem* row : dialog.Rows())
            if (row->Lab_Name->text() == name)
                return row;
        return nullptr;
    }

    // The row's buttons a user can see, by name.
    static QStringList Visible(TFrame_UserLibItem& row)
    {
        QStringList names;
        // isVisibleTo(&row) asks whether the widget would show if the row did, so the answer does
        // not depend on the dialog being covered or the row being scrolled out of view. The names
        // come out in the order of this list, and the expected lists must keep that order.
        for (QWidget* widget : std::initializer_list<QWidget*>{row.Btn_Edit, row.Btn_Sync, row.Btn_Export, row.Btn_Delete, row.Btn_Publish,
                                                              row.Btn_Share, row.Chk_LibShow})
            if (widget->isVisibleTo(&row))
                names << widget->objectName();
        return names;
    }

    // Bob's library name, uploaded and offered to everybody; its cloud id.
    QString PublishForEverybody(const QString& name)
    {
        // Uploading needs Bob's token, so the account is switched here and set back to Ann before
        // returning. Bob's manager is local to this call: afterwards his library exists for the
        // test on the service alone.
        LogIn(1);
        TVellUserLibManager bob;
        EXPECT_TRUE(bob.Load(Bob, TestSupport::NewTempFolder()));
        TVellUserLib* lib = MakeLib(bob, name);
        // -1 stands for "no answer yet" and 0 for success, so the wait ends on failure too and the
        // check after it reports the code.
        int code = -1;
        bob.UserLibSync().SyncUserLib(lib->Info.ID, [&](const TUserLibSyncCallBackInfo& info) { code = info.Code; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return code != -1; }, KRowsWaitMs));
        EXPECT_EQ(code, 0);
        // This comes after the upload because the cloud id is filled in by it, and because the
        // UPDATE needs an existing record to change.
        SetPublic(lib->Info.LibID, true);
        LogIn(0);
        return lib->Info.LibID;
    }

    void SetPublic(const QString& cloudId, bool isPublic)
    {
        // Opens a second connection to the database file while the service is running, so the
        // change takes effect without a request. An id that matches no record changes nothing and
        // is not reported here. The flag is bound as 1 or 0, as SQLite has no boolean type.
        PlvService::TSqliteDatabase db(Folder + QStringLiteral("/service.sqlite"));
        PlvService::TSqliteStatement(db, "UPDATE lib_libraries SET is_public = ?2 WHERE cloud_id = ?1")
            .Bind(1, cloudId)
            .Bind(2, int64_t(isPublic ? 1 : 0))
            .Step();
    }

    // Opens the public libraries dialog as the panel's "Subscribe" does and
    // clicks the link of its only row; the link's text before the click.
    static QString ClickPublicLink(TVellUserLibManager& manager)
    {
        TFrm_PublicLibManagerDlg dialog(manager);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.IsLoading(); }, KRowsWaitMs));
        // A fatal assertion cannot be used in a function that returns a value, so a wrong row
        // count is recorded as a failure and an empty text is returned, which then also fails the
        // caller's comparison.
        if (dialog.Rows().size() != 1u) {
            ADD_FAILURE() << "public rows: " << dialog.Rows().size();
            return QString();
        }
        TFrame_PublicLibItem* row = dialog.Rows().front();
        // The link names what a click will do, so the text before the click tells which action was
        // performed: "Subscribe" means the account had no subscription until now. Callers use the
        // return value to check the state they started from.
        const QString before = row->Lab_Subscrib->text();
        const QList<TToast*> toasts = RowToasts(dialog);
        QTest::mouseClick(row->Lab_Subscrib, Qt::LeftButton);
        // A new toast marks the end of the request, whether it worked or not. The link must then
        // have changed its text; if it has not, the toast's text is printed as the reason.
        EXPECT_TRUE(QTest::qWaitFor([&] { return RowToasts(dialog).size() > toasts.size(); }, KRowsWaitMs));
        EXPECT_FALSE(dialog.Shade()->IsOn());
        const QList<TToast*> after = RowToasts(dialog);
        EXPECT_NE(row->Lab_Subscrib->text(), before) << (after.isEmpty() ? std::string() : after.back()->Text().toStdString());
        return before;
    }

    static QStringList Names(const TVellUserLibManager& manager)
    {
        QStringList names;
        // Lists what the manager holds, including libraries that are hidden or still to be
        // downloaded, so it can name one that the side panel leaves out. Sorting makes the
        // comparison independent of the manager's order. The cast is there to reach Group() from a
        // const reference, and the list is only read.
        for (const auto& lib : const_cast<TVellUserLibManager&>(manager).Group().UserLibList())
            names << lib->Info.Name;
        names.sort();
        return names;
    }

    // Answers the dialogs' questions and records their texts. MessageAnswers has to be filled
    // before the click that raises the question.
    QxComsTest::TScriptedAlertService alerts;
    QString Folder = TestSupport::NewTempFolder();
    QStringList Tokens;
    std::unique_ptr<TServiceProcess> Service;
    // Member initialisers run before the constructor's body, so this holds the address that was in
    // force before the test service replaced it.
    QString SavedBase = ServiceBaseURL();
    // The ids must be those the service gave out at registration. Bob's "2" is also written out
    // where a share is withdrawn by user id.
    const TUserLibOwner Ann{QStringLiteral("1"), QStringLiteral("ann@example.com"), QStringLiteral("ann")};
    const TUserLibOwner Bob{QStringLiteral("2"), QStringLiteral("bob@example.com"), QStringLiteral("bob")};
};

} // namespace

// Ann deletes a synced library from its row: the service drops it, her next
// Sync does not bring it back, and her other installation keeps its copy
// struck out ("Deleted on the cloud") until she deletes it there too.
TEST_F(UserLibManagerRowsTest, ADeletedSyncedLibraryComesBackNowhere)
{
    // Two data folders and one owner make two installations. The managers are declared before the
    // panels that refer to them, so the panels are destroyed first.
    TVellUserLibManager first, second;
    ASSERT_TRUE(first.Load(Ann, TestSupport::NewTempFolder()));
    ASSERT_TRUE(second.Load(Ann, TestSupport::NewTempFolder()));
    TFrame_UserLibs firstPanel(first), secondPanel(second);
    for (TFrame_UserLibs* panel : {&firstPanel, &secondPanel}) {
        panel->resize(300, 500);
        panel->show();
    }
    ASSERT_TRUE(MakeLib(first, QStringLiteral("Buttons")));
    first.BuildLibrary(true, QString());
    // The first Sync uploads the library and the second downloads it. In the other order the
    // second installation would find nothing on the service.
    EXPECT_EQ(ClickSync(firstPanel), QStringList{MessageText(TVellMessageID::msgUserLibSyncSucceedHint)});
    EXPECT_EQ(ClickSync(secondPanel), QStringList{MessageText(TVellMessageID::msgUserLibSyncSucceedHint)});
    ASSERT_EQ(Names(second), QStringList{QStringLiteral("Buttons")});

    {
        auto dialog = OpenManager(first);
        TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Buttons"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Visible(*row), (QStringList{"Btn_Edit", "Btn_Sync", "Btn_Export", "Btn_Delete", "Btn_Publish", "Btn_Share", "Chk_LibShow"}));
        EXPECT_EQ(row->Btn_Publish->text(), MessageText(TVellMessageID::msgCloudUnRelease));
        EXPECT_TRUE(row->Lab_OwnerEmail->isVisibleTo(row));
        EXPECT_EQ(row->Lab_OwnerEmail->text(), Ann.Email);
        // No is tried first, and the same row is then clicked again with Yes, which also shows
        // that refusing left the row usable. The question has the wording for a library on the
        // cloud; the copy deleted later in this test gets a different one.
        alerts.MessageAnswers = {mrNo};
        QTest::mouseClick(row->Btn_Delete, Qt::LeftButton);
        ASSERT_FALSE(alerts.Messages.isEmpty());
        EXPECT_EQ(alerts.Messages.back().Text, MessageText(TVellMessageID::msgUserLibDeletePublishedConfirm));
        EXPECT_EQ(dialog->Rows().size(), 1u) << "No keeps it";
        alerts.MessageAnswers = {mrYes};
        QTest::mouseClick(row->Btn_Delete, Qt::LeftButton);
        // Has to be checked between the click and the wait, since the shade is gone once the
        // service has answered. The row must not be used after the wait either, because the
        // deletion removes it.
        EXPECT_TRUE(dialog->Rect_SyncHint->IsOn()) << "the list is shaded while the service is asked";
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Rows().empty(); }, KRowsWaitMs));
        EXPECT_FALSE(dialog->Rect_SyncHint->IsOn());
        EXPECT_FALSE(dialog->Lab_NoLibs->isHidden());
    }
    EXPECT_TRUE(Names(first).isEmpty());
    // This message shows that the service has nothing left for Ann. Had the deletion been local,
    // Sync would have fetched the library again and reported success.
    EXPECT_EQ(ClickSync(firstPanel), QStringList{MessageText(TVellMessageID::msgUserLibNoLibToSync)});
    EXPECT_TRUE(Names(first).isEmpty()) << "the deleted library is not downloaded again";
    EXPECT_TRUE(firstPanel.Titles().empty());

    // The other installation learns of it when its manager opens.
    ASSERT_EQ(secondPanel.Titles().size(), 1u);
    // The path is noted while the library is still listed, so that the folder can be checked on
    // disk after the library object has gone.
    const QString kept = second.Group().UserLibList().front()->GetPath();
    {
        auto dialog = OpenManager(second);
        TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Buttons"));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->Lab_Name->font().strikeOut());
        EXPECT_EQ(row->Lab_Name->toolTip(), MessageText(TVellMessageID::msgUserLibCloudDeleted));
        EXPECT_EQ(Visible(*row), QStringList{"Btn_Delete"});
        EXPECT_TRUE(QFileInfo(kept).isDir()) << "kept until the user deletes it";
        dialog->close();
    }
    // Opening the manager marked the library list as changed. The dialog was opened here without
    // the panel's button, so the test itself makes the rebuild that brings the panel up to date.
    EXPECT_TRUE(second.IsNeedBuildLibrary);
    second.BuildLibrary(true, QString());
    EXPECT_TRUE(secondPanel.Titles().empty()) << "gone from the side panel";
    {
        auto dialog = OpenManager(second);
        // The cloud copy is already gone, so this deletion is finished when the click returns, and
        // the empty list is checked without a wait.
        alerts.MessageAnswers = {mrYes};
        QTest::mouseClick(Row(*dialog, QStringLiteral("Buttons"))->Btn_Delete, Qt::LeftButton);
        EXPECT_EQ(alerts.Messages.back().Text, MessageText(TVellMessageID::msgUserLibDeleteConfirm)) << "deleted here only";
        EXPECT_TRUE(dialog->Rows().empty());
    }
    EXPECT_FALSE(QFileInfo(kept).exists());
}

// A library Ann made on her first computer is on the cloud but not yet on
// her second: its manager gives it a row that says so, with Sync and Delete
// only, the side panel leaves it out, and the row's Sync downloads it into
// that same library. One the cloud drops before it was downloaded simply goes.
TEST_F(UserLibManagerRowsTest, ALibraryOnlyOnTheCloudWaitsInItsRowUntilItsSyncDownloadsIt)
{
    TVellUserLibManager first, second;
    const QString secondFolder = TestSupport::NewTempFolder();
    ASSERT_TRUE(first.Load(Ann, TestSupport::NewTempFolder()));
    ASSERT_TRUE(second.Load(Ann, secondFolder));
    TVellUserLib* buttons = MakeLib(first, QStringLiteral("Buttons"));
    TVellUserLib* cards = MakeLib(first, QStringLiteral("Cards"));
    ASSERT_TRUE(buttons && cards);
    // The uploads go straight through the sync object because the test is about the receiving
    // side. The code starts again at -1 for each library, otherwise the second wait would end on
    // the first one's result.
    for (TVellUserLib* lib : {buttons, cards}) {
        int code = -1;
        first.UserLibSync().SyncUserLib(lib->Info.ID, [&](const TUserLibSyncCallBackInfo& info) { code = info.Code; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return code != -1; }, KRowsWaitMs));
        ASSERT_EQ(code, 0);
    }
    TFrame_UserLibs panel(second);
    panel.resize(300, 500);
    panel.show();

    // Info.ID is the local id, as opposed to the cloud id in LibID. It is kept to prove later that
    // the download filled this entry and did not add another beside it.
    QString guid;
    {
        auto dialog = OpenManager(second);
        ASSERT_EQ(dialog->Rows().size(), 2u);
        TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Buttons"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Visible(*row), (QStringList{"Btn_Sync", "Btn_Delete", "Chk_LibShow"}));
        EXPECT_EQ(row->Lab_Description->text(), MessageText(TVellMessageID::msgUserLibNeedDownload));
        EXPECT_TRUE(row->UserLib().Info.IsNeedDownlaod);
        EXPECT_EQ(row->UserLib().GetAvailableComCount(), 0);
        guid = row->UserLib().Info.ID;
    }
    second.BuildLibrary(true, QString());
    EXPECT_TRUE(panel.Titles().empty()) << "nothing to show before it is downloaded";
    {
        // A new manager on the same folder reads what was written to disk, so finding the entry
        // there shows that the "to be downloaded" mark was saved and not merely held in memory.
        TVellUserLibManager restarted;
        ASSERT_TRUE(restarted.Load(Ann, secondFolder));
        TVellUserLib* found = restarted.Group().FindLib(guid);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->Info.IsNeedDownlaod) << "the state is kept for the next start";
    }

    {
        auto dialog = OpenManager(second);
        ASSERT_EQ(dialog->Rows().size(), 2u) << "opened again, the manager adds no second row";
        TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Buttons"));
        ASSERT_NE(row, nullptr);
        // The download turns the waiting row into a full one in place: the count goes from 0 to 1,
        // the buttons of an owned library appear, and the description replaces the hint. The panel
        // gains its title without a BuildLibrary call from the test.
        QTest::mouseClick(row->Btn_Sync, Qt::LeftButton);
        EXPECT_TRUE(dialog->Rect_SyncHint->IsOn());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Rect_SyncHint->IsOn(); }, KRowsWaitMs));
        EXPECT_EQ(row->UserLib().Info.ID, guid) << "the same library, filled";
        EXPECT_FALSE(row->UserLib().Info.IsNeedDownlaod);
        EXPECT_EQ(row->UserLib().GetAvailableComCount(), 1);
        EXPECT_EQ(Visible(*row), (QStringList{"Btn_Edit", "Btn_Sync", "Btn_Export", "Btn_Delete", "Btn_Publish", "Btn_Share", "Chk_LibShow"}));
        EXPECT_EQ(row->Lab_Description->text(), QStringLiteral("about Buttons"));
        ASSERT_EQ(panel.Titles().size(), 1u) << "it opens in the side panel behind the dialog";
        EXPECT_NE(panel.CurrentListBox(), nullptr);
    }

    // Cards has not been downloaded, yet it already has a folder on disk. That folder must go
    // together with the entry, so its path is looked up beforehand.
    QString cardsFolder;
    for (const auto& lib : second.Group().UserLibList())
        if (lib->Info.Name == QLatin1String("Cards"))
            cardsFolder = lib->GetPath();
    ASSERT_TRUE(QFileInfo(cardsFolder).isDir());
    int code = -1;
    first.UserLibSync().RemoveUserLib(cards->Info.ID, [&](const TUserLibSyncCallBackInfo& info) { code = info.Code; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return code != -1; }, KRowsWaitMs));
    ASSERT_EQ(code, 0);
    // The removal was made through the other manager, so this one learns of it when its dialog
    // loads. With no components here to lose, the entry is dropped at once, unlike a downloaded
    // library, which stays struck out.
    auto dialog = OpenManager(second);
    EXPECT_EQ(dialog->Rows().size(), 1u) << "no struck-out row for a library that never came";
    EXPECT_EQ(Row(*dialog, QStringLiteral("Cards")), nullptr);
    EXPECT_FALSE(QFileInfo(cardsFolder).exists());
}

// Bob receives a library Ann shares; when she withdraws the share, his Sync
// names it, it leaves his panel, and his manager shows it struck out with
// "Sharing has been cancelled" and only Delete.
TEST_F(UserLibManagerRowsTest, AWithdrawnShareStaysStruckOutAndIsNamed)
{
    TVellUserLibManager ann, bob;
    ASSERT_TRUE(ann.Load(Ann, TestSupport::NewTempFolder()));
    ASSERT_TRUE(bob.Load(Bob, TestSupport::NewTempFolder()));
    TVellUserLib* cards = MakeLib(ann, QStringLiteral("Cards"));
    ASSERT_TRUE(cards);

    // Upload from the row: the button says what it will do next.
    {
        auto dialog = OpenManager(ann);
        TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Cards"));
        ASSERT_NE(row, nullptr);
        // Sync and Share are missing because the library has no cloud id yet. The upload below
        // fills LibID, and both buttons then appear in the same row.
        EXPECT_EQ(Visible(*row), (QStringList{"Btn_Edit", "Btn_Export", "Btn_Delete", "Btn_Publish", "Chk_LibShow"}));
        EXPECT_FALSE(row->Lab_OwnerTitle->isVisibleTo(row)) << "no owner line before it is on the cloud";
        EXPECT_EQ(row->Btn_Publish->text(), MessageText(TVellMessageID::msgUpload));
        QTest::mouseClick(row->Btn_Publish, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Rect_SyncHint->IsOn(); }, KRowsWaitMs));
        EXPECT_FALSE(cards->Info.LibID.isEmpty());
        EXPECT_EQ(row->Btn_Publish->text(), MessageText(TVellMessageID::msgCloudUnRelease));
        EXPECT_TRUE(row->Btn_Share->isVisibleTo(row));
        EXPECT_TRUE(row->Btn_Sync->isVisibleTo(row));
    }
    int code = -1;
    ann.UserLibSync().ShareUser(cards->Info.LibID, Bob.Email, [&](int c, const QString&, const auto&) { code = c; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return code != -1; }, KRowsWaitMs));
    ASSERT_EQ(code, 0);
    {
        // The dialog is opened anew because the share was made after the last one had loaded its
        // figures.
        auto dialog = OpenManager(ann);
        EXPECT_EQ(Row(*dialog, QStringLiteral("Cards"))->Lab_Sharecount->text(), QStringLiteral("1 shares")) << "the count the service holds";
    }

    // From here on requests must carry Bob's token; with Ann's, his manager would be answered for
    // the wrong account.
    LogIn(1);
    TFrame_UserLibs panel(bob);
    panel.resize(300, 500);
    panel.show();
    ClickSync(panel);
    ASSERT_EQ(panel.Titles().size(), 1u);
    {
        auto dialog = OpenManager(bob);
        TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Cards"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Visible(*row), (QStringList{"Btn_Sync", "Chk_LibShow"})) << "read-only for Bob";
        EXPECT_EQ(row->Lab_OwnerEmail->text(), Ann.Email);
    }

    LogIn(0);
    // Without this reset the 0 left by the earlier share would end the wait at once, and Bob could
    // sync before the share was withdrawn.
    code = -1;
    ann.UserLibSync().DeleteShareUser(cards->Info.LibID, QStringLiteral("2"), [&](int c, const QString&, const auto&) { code = c; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return code != -1; }, KRowsWaitMs));
    ASSERT_EQ(code, 0);

    LogIn(1);
    // The texts are joined because the outcome may come as a toast or as alerts. The line break in
    // front of "Cards" checks that the name stands at the start of a line of its own after the
    // explanation.
    const QStringList said = ClickSync(panel);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(MessageText(TVellMessageID::msgUserLibGoneFromCloud)));
    EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(QStringLiteral("\nCards"))) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(panel.Titles().empty());
    ASSERT_EQ(Names(bob), QStringList{QStringLiteral("Cards")});
    const QString folder = bob.Group().UserLibList().front()->GetPath();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    auto dialog = OpenManager(bob);
    TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Cards"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->Lab_Name->font().strikeOut());
    EXPECT_EQ(row->Lab_Name->toolTip(), MessageText(TVellMessageID::msgUserLibSharingCancelled));
    EXPECT_EQ(Visible(*row), QStringList{"Btn_Delete"});
    // Nothing of Bob's is left on the service to cancel, so the row, the entry and the folder are
    // all gone when the click returns.
    alerts.MessageAnswers = {mrYes};
    QTest::mouseClick(row->Btn_Delete, Qt::LeftButton);
    EXPECT_TRUE(dialog->Rows().empty());
    EXPECT_FALSE(QFileInfo(folder).exists());
    EXPECT_TRUE(Names(bob).isEmpty());
}

// Unpublish keeps the library here, off the cloud: the row offers Upload
// again, and Ann's other installation is told it left.
TEST_F(UserLibManagerRowsTest, UnpublishKeepsTheLibraryHereOnly)
{
    TVellUserLibManager ann;
    ASSERT_TRUE(ann.Load(Ann, TestSupport::NewTempFolder()));
    TVellUserLib* lib = MakeLib(ann, QStringLiteral("Forms"));
    ASSERT_TRUE(lib);
    bool synced = false;
    ann.UserLibSync().SyncUserLib(lib->Info.ID, [&](const TUserLibSyncCallBackInfo&) { synced = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return synced; }, KRowsWaitMs));
    ASSERT_FALSE(lib->Info.LibID.isEmpty());
    // Opened after the upload, so the row starts in the published state and its button offers to
    // unpublish. Opened earlier, the same click would have uploaded.
    auto dialog = OpenManager(ann);
    TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Forms"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->Btn_Publish, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Rect_SyncHint->IsOn(); }, KRowsWaitMs));
    // An empty cloud id is what makes the library local again, and the row's buttons follow from
    // it. The component count shows that the contents were not touched.
    EXPECT_TRUE(lib->Info.LibID.isEmpty());
    EXPECT_EQ(row->Btn_Publish->text(), MessageText(TVellMessageID::msgUpload));
    EXPECT_FALSE(row->Btn_Share->isVisibleTo(row));
    EXPECT_FALSE(row->Btn_Sync->isVisibleTo(row));
    EXPECT_EQ(lib->GetAvailableComCount(), 1);
}

// The row's "Display in my libraries" changes the side panel behind the
// open dialog at once; shown again, the library opens there.
TEST_F(UserLibManagerRowsTest, DisplayTickBoxRebuildsThePanelBehindTheDialog)
{
    TVellUserLibManager ann;
    ASSERT_TRUE(ann.Load(Ann, TestSupport::NewTempFolder()));
    ASSERT_TRUE(MakeLib(ann, QStringLiteral("Forms")) && MakeLib(ann, QStringLiteral("Icons")));
    TFrame_UserLibs panel(ann);
    panel.resize(300, 500);
    panel.show();
    ann.BuildLibrary(true, QString());
    ASSERT_EQ(panel.Titles().size(), 2u);
    auto dialog = OpenManager(ann);
    TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Icons"));
    ASSERT_NE(row, nullptr);
    // A check box reacts over its tick and its text, while a click without a position goes to the
    // widget's centre, which may lie beyond the text in a wide row. This point is near the left
    // edge at half height: for a height of 20 it is (6, 10).
    const QPoint box(6, row->Chk_LibShow->height() / 2);
    QTest::mouseClick(row->Chk_LibShow, Qt::LeftButton, {}, box);
    // Checked with no wait and no BuildLibrary call, so the panel has to be rebuilt within the
    // click itself. The second click undoes the first.
    ASSERT_EQ(panel.Titles().size(), 1u);
    EXPECT_EQ(panel.Titles()[0]->text(), QStringLiteral("Forms"));
    QTest::mouseClick(row->Chk_LibShow, Qt::LeftButton, {}, box);
    ASSERT_EQ(panel.Titles().size(), 2u);
    ASSERT_NE(panel.CurrentListBox(), nullptr);
    // Lists and titles share their indexes: Forms is 0 and Icons is 1.
    EXPECT_EQ(panel.CurrentListBox(), panel.Lists()[1]) << "Icons opens";
}

// Ann cancels her subscription to Bob's public library from its row: the
// row goes and the side panel loses it, but the library stays listed, empty,
// hidden and to be downloaded, across a restart; Sync leaves it alone, and
// subscribing again fills that same library and shows it. Once the service
// no longer offers it, the public list drops it.
TEST_F(UserLibManagerRowsTest, AnUnsubscribedPublicLibraryStaysListedUntilSubscribedAgain)
{
    const QString cloudId = PublishForEverybody(QStringLiteral("Icons"));
    const QString annFolder = TestSupport::NewTempFolder();
    TVellUserLibManager ann;
    ASSERT_TRUE(ann.Load(Ann, annFolder));
    TFrame_UserLibs panel(ann);
    panel.resize(300, 500);
    panel.show();
    EXPECT_EQ(ClickPublicLink(ann), MessageText(TVellMessageID::msgUserLibSubscribe));
    ann.BuildLibrary(true, QString());
    ASSERT_EQ(panel.Titles().size(), 1u);
    ASSERT_EQ(Names(ann), QStringList{QStringLiteral("Icons")});
    // This pointer is used through the whole cancel and subscribe cycle, which works because the
    // manager keeps the same object and empties or fills it. The FindLib check below confirms
    // that. It is not used after the library is dropped at the end.
    TVellUserLib* icons = ann.Group().UserLibList().front().get();
    const QString guid = icons->Info.ID;
    const QString folder = icons->GetPath();
    ASSERT_EQ(icons->GetAvailableComCount(), 1);

    {
        auto dialog = OpenManager(ann);
        TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Icons"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Visible(*row), (QStringList{"Btn_Sync", "Btn_Delete", "Chk_LibShow"}));
        EXPECT_TRUE(row->Img_IsPublic->isVisibleTo(row));
        EXPECT_EQ(row->Btn_Delete->toolTip(), MessageText(TVellMessageID::msgUserLibUnsubscribe));
        alerts.MessageAnswers = {mrYes};
        QTest::mouseClick(row->Btn_Delete, Qt::LeftButton);
        ASSERT_FALSE(alerts.Messages.isEmpty());
        EXPECT_EQ(alerts.Messages.back().Text, MessageText(TVellMessageID::msgUserLibCancelSubscribeConfirm));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Rows().empty(); }, KRowsWaitMs));
        EXPECT_FALSE(dialog->Lab_NoLibs->isHidden());
        EXPECT_TRUE(panel.Titles().empty()) << "the side panel behind the dialog lost it at once";
    }
    // Names reads the manager's full list, while the panel and the dialog show a part of it. That
    // is how the library can be listed here with no title and no row.
    ASSERT_EQ(Names(ann), QStringList{QStringLiteral("Icons")}) << "still listed";
    ASSERT_EQ(ann.Group().FindLib(guid), icons);
    EXPECT_TRUE(icons->Info.IsNeedDownlaod);
    EXPECT_FALSE(icons->Info.IsAddPublicLib);
    EXPECT_FALSE(icons->Info.IsShow);
    EXPECT_EQ(icons->GetAvailableComCount(), 0) << "its components went with the subscription";
    EXPECT_TRUE(QDir(QDir(folder).filePath(QStringLiteral("thumbs"))).isEmpty());
    {
        auto dialog = OpenManager(ann);
        EXPECT_TRUE(dialog->Rows().empty()) << "the manager offers no row for it";
    }
    {
        TVellUserLibManager restarted;
        ASSERT_TRUE(restarted.Load(Ann, annFolder));
        const TVellUserLib* kept = restarted.Group().FindLib(guid);
        ASSERT_NE(kept, nullptr) << "kept for the next start";
        // The state is recognised from the stored entry after a restart, and the list meant for
        // display leaves it out.
        EXPECT_TRUE(restarted.Group().IsUnsubscribedPublic(kept->Info));
        EXPECT_TRUE(restarted.Group().ShowUserLibList().empty());
    }
    EXPECT_EQ(ClickSync(panel), QStringList{MessageText(TVellMessageID::msgUserLibNoLibToSync)}) << "Sync does not download it";
    EXPECT_TRUE(icons->Info.IsNeedDownlaod);
    EXPECT_TRUE(panel.Titles().empty());

    EXPECT_EQ(ClickPublicLink(ann), MessageText(TVellMessageID::msgUserLibSubscribe)) << "offered again";
    ASSERT_EQ(ann.Group().UserLibList().size(), 1u);
    EXPECT_EQ(ann.Group().UserLibList().front()->Info.ID, guid) << "the same library, filled again";
    EXPECT_FALSE(icons->Info.IsNeedDownlaod);
    EXPECT_TRUE(icons->Info.IsAddPublicLib);
    EXPECT_TRUE(icons->Info.IsShow);
    EXPECT_EQ(icons->GetAvailableComCount(), 1);
    ann.BuildLibrary(true, QString());
    EXPECT_EQ(panel.Titles().size(), 1u);

    // Cancelling from the public list must lead to the same kept entry as cancelling from the row.
    // This sets up the last step, in which the library stops being public.
    EXPECT_EQ(ClickPublicLink(ann), MessageText(TVellMessageID::msgUserLibUnsubscribe));
    EXPECT_EQ(Names(ann), QStringList{QStringLiteral("Icons")});
    SetPublic(cloudId, false);
    {
        // The dialog is opened directly because ClickPublicLink expects one row. Loading the list
        // is what drops the entry, with its folder, when the service no longer offers it.
        TFrm_PublicLibManagerDlg dialog(ann);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsLoading(); }, KRowsWaitMs));
        EXPECT_TRUE(dialog.Rows().empty());
    }
    EXPECT_TRUE(Names(ann).isEmpty()) << "nothing could fill it any more";
    EXPECT_FALSE(QFileInfo(folder).exists());
}

// Unsubscribed here, subscribed again on her other installation: Ann's
// manager here shows the library as one to download, with the public badge;
// its Sync fills that same library, and its Delete cancels the
// subscription again, which the other installation's public list then says.
TEST_F(UserLibManagerRowsTest, ASubscriptionFromAnotherInstallationBringsBackTheRowWhoseSyncFillsIt)
{
    PublishForEverybody(QStringLiteral("Icons"));
    TVellUserLibManager here, there;
    ASSERT_TRUE(here.Load(Ann, TestSupport::NewTempFolder()));
    ASSERT_TRUE(there.Load(Ann, TestSupport::NewTempFolder()));
    // Subscribing and cancelling leaves this installation with the empty, hidden entry that the
    // rest of the test starts from.
    EXPECT_EQ(ClickPublicLink(here), MessageText(TVellMessageID::msgUserLibSubscribe));
    EXPECT_EQ(ClickPublicLink(here), MessageText(TVellMessageID::msgUserLibUnsubscribe));
    ASSERT_EQ(here.Group().UserLibList().size(), 1u);
    TVellUserLib* icons = here.Group().UserLibList().front().get();
    const QString guid = icons->Info.ID;
    // A subscription belongs to the account on the service, so this one also counts for the first
    // installation, which finds out when its manager loads.
    EXPECT_EQ(ClickPublicLink(there), MessageText(TVellMessageID::msgUserLibSubscribe));

    TFrame_UserLibs panel(here);
    panel.resize(300, 500);
    panel.show();
    auto dialog = OpenManager(here);
    ASSERT_EQ(dialog->Rows().size(), 1u);
    TFrame_UserLibItem* row = Row(*dialog, QStringLiteral("Icons"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Visible(*row), (QStringList{"Btn_Sync", "Btn_Delete", "Chk_LibShow"}));
    EXPECT_TRUE(row->Img_IsPublic->isVisibleTo(row));
    EXPECT_EQ(row->Lab_Description->text(), MessageText(TVellMessageID::msgUserLibNeedDownload));
    // The emptied entry is filled again under its old id, and Sync also turns its display back on,
    // which cancelling had turned off. The buttons stay the same three after the download because
    // the library belongs to Bob.
    QTest::mouseClick(row->Btn_Sync, Qt::LeftButton);
    EXPECT_TRUE(dialog->Rect_SyncHint->IsOn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Rect_SyncHint->IsOn(); }, KRowsWaitMs));
    EXPECT_EQ(row->UserLib().Info.ID, guid);
    EXPECT_FALSE(icons->Info.IsNeedDownlaod);
    EXPECT_EQ(icons->GetAvailableComCount(), 1);
    EXPECT_TRUE(icons->Info.IsShow) << "a public library is displayed once it arrives";
    EXPECT_EQ(panel.Titles().size(), 1u) << "behind the dialog at once";
    EXPECT_EQ(Visible(*row), (QStringList{"Btn_Sync", "Btn_Delete", "Chk_LibShow"}));
    EXPECT_EQ(row->Lab_Description->text(), QStringLiteral("about Icons"));

    alerts.MessageAnswers = {mrYes};
    QTest::mouseClick(row->Btn_Delete, Qt::LeftButton);
    EXPECT_EQ(alerts.Messages.back().Text, MessageText(TVellMessageID::msgUserLibCancelSubscribeConfirm));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Rows().empty(); }, KRowsWaitMs));
    EXPECT_TRUE(here.Group().IsUnsubscribedPublic(icons->Info));
    EXPECT_EQ(icons->GetAvailableComCount(), 0);

    // The other installation's copy stays until its next sync, but its link
    // says what the service holds, and subscribing again keeps that copy.
    EXPECT_EQ(ClickPublicLink(there), MessageText(TVellMessageID::msgUserLibSubscribe));
    // The copy here was not emptied by the cancellation made elsewhere, so the new subscription
    // finds it in place: still one library, with its one component.
    ASSERT_EQ(there.Group().UserLibList().size(), 1u);
    EXPECT_EQ(there.Group().UserLibList().front()->GetAvailableComCount(), 1);
}
