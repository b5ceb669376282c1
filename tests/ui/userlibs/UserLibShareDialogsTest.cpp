// Sharing a cloud library and subscribing to public libraries through the
// dialogs, against the real service: what the list shows is what the
// service holds after each click, a refused address or account changes
// nothing, and a public library comes and goes with its link.
#include "service/TServiceProcess.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "base/texts/UMessageID.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/UURLHelper.h"
#include "common/TestSupport.h"
#include "model/userlibs/IUserLibDisplay.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/UToast.h"
#include "ui/userlibs/FormPublicLibManagerDlg.h"
#include "ui/userlibs/FormUserLibRecentShareDlg.h"
#include "ui/userlibs/FormUserLibShareDlg.h"
#include "ui/userlibs/FramePublicLibItem.h"
#include "ui/userlibs/UUserLibBusyShade.h"
#include "ui/userlibs/UUserLibShareUserRow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>

namespace {

// An upper bound, not a delay: qWaitFor returns as soon as its condition holds, so a passing run
// takes only as long as the service does and the full two minutes pass only on failure.
constexpr int KWaitMs = 120000;

// The toasts shown on a window, oldest first (TToast has no meta-object of
// its own, so they are told apart by their type).
QList<TToast*> Toasts(const QObject& window)
{
    QList<TToast*> toasts;
    // Only direct children are searched, so a toast parented to a nested widget of the window
    // would not be found.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* toast = dynamic_cast<TToast*>(child))
            toasts << toast;
    return toasts;
}

// Compares against a snapshot taken before the action rather than counting, because an old toast
// may vanish while the new one appears and leave the count the same. The pointers in the snapshot
// are only compared, not dereferenced, so they may belong to toasts deleted since.
bool HasNewToast(const QObject& window, const QList<TToast*>& before)
{
    for (TToast* toast : Toasts(window))
        if (!before.contains(toast))
            return true;
    return false;
}

QString NewestToast(const QObject& window)
{
    const QList<TToast*> toasts = Toasts(window);
    return toasts.isEmpty() ? QString() : toasts.back()->Text();
}

QString ShotFolder()
{
    // mkpath also succeeds when the folder already exists, so this can run before each picture.
    // Neither its result nor that of the later save is checked: a missing picture does not fail a
    // test.
    QDir().mkpath(QStringLiteral("/tmp/wt-libshare-shots"));
    return QStringLiteral("/tmp/wt-libshare-shots");
}

// One service with three accounts; Ann's library "Buttons" is on it.
class UserLibShareDialogsTest : public ::testing::Test {
protected:
    UserLibShareDialogsTest()
    {
        // The tests compare with literal English such as "2 shares" and "Unsubscribe", so the
        // texts have to be loaded before a dialog is built.
        QxComsTest::LoadEnglishTexts();
        {
            // The inner scope closes the store and the database before the service process is
            // started on the same folder, so the accounts are already in place when it comes up.
            PlvService::TSqliteDatabase db(Folder + QStringLiteral("/service.sqlite"));
            PlvService::TAccountStore store(db);
            store.Open();
            // The order matters. It fixes the index LogIn takes (0 is ann, 1 is bob, 2 is cat),
            // and the tests write the matching user IDs "1", "2" and "3" as literals. A new
            // account belongs at the end.
            for (const char* email : {"ann@example.com", "bob@example.com", "cat@example.com"}) {
                PlvService::TAccountRecord account;
                account.Email = QString::fromLatin1(email);
                account.Name = account.Email.section(QLatin1Char('@'), 0, 0);
                // The token comes straight from the store, so no test has to go through a log-in
                // request first.
                Tokens << store.IssueToken(store.Register(account, QStringLiteral("password"))->ID);
            }
        }
        Service = std::make_unique<TServiceProcess>(Folder);
        // The address is known only once the process object exists, and BuildURLs has to follow
        // the change of base for the request addresses to use it. The destructor repeats the same
        // pair to go back.
        SetServiceBaseURL(Service->Address());
        TURLHelper::BuildURLs();
        LogIn(0);
    }
    ~UserLibShareDialogsTest() override
    {
        // Pending requests are dropped first, while the token provider, the base address and the
        // Service member still exist. The body of a destructor runs before the members are
        // destroyed.
        NetworkServiceGroup().AbortAllRequest();
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(SavedBase);
        TURLHelper::BuildURLs();
    }

    void LogIn(int account)
    {
        // The token is copied into the provider, so later requests carry it until the next LogIn.
        // Only the token changes: a manager that is already loaded keeps the owner it was loaded
        // with, which lets a test send Bob's token from Ann's manager.
        const QString token = Tokens.value(account);
        SetUserTokenProvider([token] { return token; });
    }

    // A library of the manager's account with three components, uploaded.
    TVellUserLib* UploadLibrary(TVellUserLibManager& manager, const QString& name)
    {
        // The library is made locally first and then synchronised under its local Info.ID.
        // Info.LibID, which the service-side calls in these tests use, is expected to be filled
        // after that. The account logged in must be the manager's own when this is called.
        TVellUserLib* lib = manager.Group().CreateLib(name, QStringLiteral("Round ones"));
        for (const char* caption : {"OK", "Cancel", "Help"})
            lib->Add({QString::fromLatin1(caption),
                      QStringLiteral("<ComponentLib version=\"5.0\" platform=\"MtWeb\"><control type=\"Rectangle\" id=\"R1\" caption=\"%1\"/></ComponentLib>")
                          .arg(QString::fromLatin1(caption)),
                      QImage(16, 16, QImage::Format_ARGB32)});
        bool done = false;
        // Starts at -1 so that a callback that does not come cannot pass for success, which is 0.
        int code = -1;
        manager.UserLibSync().SyncUserLib(lib->Info.ID, [&](const TUserLibSyncCallBackInfo& info) {
            code = info.Code;
            done = true;
        });
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one. A failed upload is therefore recorded, but the library is
        // still returned and the caller goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, KWaitMs));
        EXPECT_EQ(code, 0);
        return lib;
    }

    void MakePublic(const QString& cloudId)
    {
        // Writes to the service's own database file while the service is running. The key is the
        // cloud ID (Info.LibID), not the local Info.ID; an ID that matches no row updates nothing
        // and raises no error here.
        PlvService::TSqliteDatabase db(Folder + QStringLiteral("/service.sqlite"));
        PlvService::TSqliteStatement(db, "UPDATE lib_libraries SET is_public = 1, preview_url = 'https://example.com/p' WHERE cloud_id = ?")
            .Bind(1, cloudId)
            .Step();
    }

    static QString LastToast(QWidget& dialog)
    {
        const QList<TToast*> toasts = Toasts(dialog);
        return toasts.isEmpty() ? QString() : toasts.back()->Text();
    }

    // Waits for a new toast on the dialog; its text.
    static QString NextToast(QWidget& dialog, const QList<TToast*>& before = {})
    {
        // The snapshot must be taken before the click that causes the toast. With the default
        // empty list, a toast already on the dialog counts as new, which suits a dialog that has
        // just been opened. After a timeout the text returned is that of an older toast, or empty.
        EXPECT_TRUE(QTest::qWaitFor([&] { return HasNewToast(dialog, before); }, KWaitMs));
        return LastToast(dialog);
    }

    static QStringList Emails(const TFrm_UserLibShareDlg& dialog)
    {
        // Reads the labels of the rows instead of UserList(), so the tests compare what the user
        // sees, in the order shown.
        QStringList emails;
        for (int i = 0; i < dialog.Lst_User->count(); ++i)
            emails << dialog.Row(i)->FLabEmail->text();
        return emails;
    }

    QString Folder = TestSupport::NewTempFolder();
    QStringList Tokens;
    std::unique_ptr<TServiceProcess> Service;
    // Default member initialisers run before the constructor body, so this keeps the base address
    // from before the fixture replaced it.
    QString SavedBase = ServiceBaseURL();
    const TUserLibOwner Ann{QStringLiteral("1"), QStringLiteral("ann@example.com"), QStringLiteral("ann")};
};

// Types an address and adds it as a user does: the click, or Enter.
QString AddByTyping(TFrm_UserLibShareDlg& dialog, const QString& email, bool withEnter)
{
    // Taken before the typing, so the toast of an earlier attempt is not mistaken for the answer
    // to this one.
    const QList<TToast*> before = Toasts(dialog);
    // Whatever an earlier attempt left in the field would otherwise be joined to the new address.
    dialog.Edt_UserEmail->clear();
    QTest::keyClicks(dialog.Edt_UserEmail, email);
    if (withEnter)
        QTest::keyClick(dialog.Edt_UserEmail, Qt::Key_Return);
    else
        QTest::mouseClick(dialog.Btn_Add, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasNewToast(dialog, before); }, KWaitMs));
    // There is no further wait here, so the dialog has to lift its shade no later than it shows
    // the toast, for refusals as well as for successes.
    EXPECT_FALSE(dialog.Shade()->IsOn());
    const QList<TToast*> toasts = Toasts(dialog);
    return toasts.isEmpty() ? QString() : toasts.back()->Text();
}

} // namespace

TEST_F(UserLibShareDialogsTest, SharingAddsAndWithdrawsAccountsAsTheServiceAgrees)
{
    TVellUserLibManager manager;
    ASSERT_TRUE(manager.Load(Ann, TestSupport::NewTempFolder()));
    TVellUserLib* lib = UploadLibrary(manager, QStringLiteral("Buttons"));
    ASSERT_TRUE(lib && !lib->Info.LibID.isEmpty());

    // This dialog takes the local Info.ID, while TFrm_UserLibRecentShareDlg takes the cloud ID in
    // Info.LibID.
    TFrm_UserLibShareDlg dialog(manager, lib->Info.ID);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.Lab_Name->text(), "Buttons");
    EXPECT_EQ(dialog.Lab_ShareCount->text(), "0 shares");

    // Refused before anything is sent: the check runs on the text as typed.
    const QString invalid = MessageText(TVellMessageID::msgUserLibShareInvalidAccount);
    EXPECT_EQ(AddByTyping(dialog, QString(), true), invalid);
    // With the spaces removed this would be the address accepted further down, so the case shows
    // that the dialog does not trim the text.
    EXPECT_EQ(AddByTyping(dialog, QStringLiteral(" bob@example.com "), false), invalid);
    EXPECT_EQ(AddByTyping(dialog, QStringLiteral("bob@"), true), invalid);
    EXPECT_TRUE(dialog.UserList().isEmpty());

    const QString shared = MessageText(TVellMessageID::msgUserLibShareSucceed);
    EXPECT_EQ(AddByTyping(dialog, QStringLiteral("bob@example.com"), false), shared);
    EXPECT_EQ(AddByTyping(dialog, QStringLiteral("Cat@Example.com"), true), shared);
    EXPECT_EQ(Emails(dialog), QStringList({"bob@example.com", "cat@example.com"}));
    EXPECT_EQ(dialog.Lab_ShareCount->text(), "2 shares");
    EXPECT_TRUE(dialog.Edt_UserEmail->text().isEmpty());
    // Lets the toasts fade so that they do not cover the picture. The result is ignored on purpose
    // of the picture alone: after five seconds the test carries on either way.
    QTest::qWaitFor([&] { return Toasts(dialog).isEmpty(); }, 5000);
    dialog.grab().save(ShotFolder() + QStringLiteral("/share-dialog-two-members.png"));

    // The service refuses: its message shows and the list stays.
    EXPECT_FALSE(AddByTyping(dialog, QStringLiteral("nobody@example.com"), false).isEmpty());
    // The refusal is checked only for being there and for not being the success text, as its exact
    // wording is not fixed here.
    EXPECT_NE(LastToast(dialog), shared);
    // Ann owns the library, so sharing it with her own address must not add a row: the count below
    // stays at 2.
    EXPECT_FALSE(AddByTyping(dialog, QStringLiteral("ann@example.com"), false).isEmpty());
    EXPECT_EQ(dialog.UserList().size(), 2);

    // Withdrawing asks nothing and takes only that row away.
    const QList<TToast*> before = Toasts(dialog);
    // Row 0 is Bob, who was shared with first, so Cat's row is the one that must remain.
    QTest::mouseClick(dialog.Row(0)->FLabDelete, Qt::LeftButton);
    EXPECT_EQ(NextToast(dialog, before), MessageText(TVellMessageID::msgUserLibUnshareSucceed));
    EXPECT_EQ(Emails(dialog), QStringList({"cat@example.com"}));
    EXPECT_EQ(dialog.Lab_ShareCount->text(), "1 shares");
    // The manager's own record of the library has to follow as well, not just the label in the
    // dialog.
    EXPECT_EQ(lib->Info.ShareCount, 1);

    // The service holds what the dialog showed.
    TFrm_UserLibShareDlg again(manager, lib->Info.ID);
    again.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.Lst_User->count() == 1; }, KWaitMs));
    EXPECT_EQ(Emails(again), QStringList({"cat@example.com"}));
}

TEST_F(UserLibShareDialogsTest, ShareListFailureKeepsTheDialogUsable)
{
    TVellUserLibManager manager;
    ASSERT_TRUE(manager.Load(Ann, TestSupport::NewTempFolder()));
    TVellUserLib* lib = UploadLibrary(manager, QStringLiteral("Buttons"));
    // Only the owner may list a library's members.
    LogIn(1);
    TFrm_UserLibShareDlg dialog(manager, lib->Info.ID);
    dialog.show();
    EXPECT_EQ(NextToast(dialog), MessageText(TVellMessageID::msgUserLibGetShareUserListFailedHint));
    EXPECT_TRUE(dialog.UserList().isEmpty());
    EXPECT_TRUE(dialog.Edt_UserEmail->isEnabled());
}

TEST_F(UserLibShareDialogsTest, RecentMembersLeaveOutWhoHasItAndShareTheTickedOnes)
{
    TVellUserLibManager manager;
    ASSERT_TRUE(manager.Load(Ann, TestSupport::NewTempFolder()));
    TVellUserLib* lib = UploadLibrary(manager, QStringLiteral("Buttons"));
    // This list is only handed to the dialogs as the members that already have the library.
    // Nothing is shared with Bob on the service, which is why the last check of this test finds
    // one user and not two.
    const QList<TVellUserLibSync::TShareUser> has = {{QStringLiteral("2"), QStringLiteral("bob@example.com")}};

    // Nobody left: the empty text, and nothing to share.
    {
        TFrm_UserLibRecentShareDlg dialog(manager, lib->Info.LibID, has);
        // Both are left out: Bob because he is in the list of current members, Ann because she is
        // the owner. The dialog is not shown, so the checks use isHidden(); isVisible() would be
        // false for each child whatever its state.
        dialog.ShowMembers({{QStringLiteral("2"), QStringLiteral("bob@example.com")}, {QStringLiteral("1"), QStringLiteral("ann@example.com")}});
        EXPECT_EQ(dialog.Lst_Members->count(), 0);
        EXPECT_FALSE(dialog.Txt_NoMember->isHidden());
        EXPECT_EQ(dialog.Txt_NoMember->text(), MessageText(TVellMessageID::msgUserLibNoMembersToAdd));
        EXPECT_FALSE(dialog.Btn_Add->isEnabled());
    }

    TFrm_UserLibRecentShareDlg dialog(manager, lib->Info.LibID, has);
    dialog.show();
    // Ann added nobody to a team project yet: the service names no one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Txt_NoMember->isHidden(); }, KWaitMs));
    // Filled by hand only after the service's empty answer has arrived, so that answer cannot
    // replace these rows later. Of the three, Bob is left out and two remain: Cat, who has an
    // account, and an address that has none.
    dialog.ShowMembers({{QStringLiteral("2"), QStringLiteral("bob@example.com")},
                        {QStringLiteral("3"), QStringLiteral("cat@example.com")},
                        {QStringLiteral("9"), QStringLiteral("gone@example.com")}});
    ASSERT_EQ(dialog.Lst_Members->count(), 2);
    EXPECT_TRUE(dialog.Txt_NoMember->isHidden());
    EXPECT_FALSE(dialog.Btn_Add->isEnabled());
    for (int i = 0; i < 2; ++i) {
        // visualItemRect gives viewport coordinates, and an item view takes its mouse events on
        // the viewport, so the click is sent there and not to the list widget.
        const QRect place = dialog.Lst_Members->visualItemRect(dialog.Lst_Members->item(i));
        QTest::mouseClick(dialog.Lst_Members->viewport(), Qt::LeftButton, {}, place.center());
    }
    EXPECT_TRUE(dialog.Btn_Add->isEnabled());

    // The share with an address that has no account fails: it stays ticked
    // and the dialog stays open; the other one is shared and leaves.
    QTest::mouseClick(dialog.Btn_Add, Qt::LeftButton);
    // Both conditions are needed: the row of the successful share leaves and a message appears,
    // and the order of the two is left open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Lst_Members->count() == 1 && !Toasts(dialog).isEmpty(); }, KWaitMs))
        << dialog.Lst_Members->count() << " " << NewestToast(dialog).toStdString();
    // Gives events still queued a chance to run, so a dialog that was about to close would be
    // caught by the checks below.
    QTest::qWait(100);
    EXPECT_EQ(dialog.Lst_Members->item(0)->text(), "gone@example.com");
    EXPECT_EQ(dialog.Lst_Members->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(dialog.isVisible());
    // An accepted QDialog would have the result 1; 0 means it was not accepted.
    EXPECT_EQ(dialog.result(), 0);

    bool listed = false;
    QList<TVellUserLibSync::TShareUser> users;
    // Asks the service directly, since the dialog's list shows only what is left to share. The
    // code is not looked at: a failed request would give no users and stop at the size check.
    manager.UserLibSync().GetShareUserList(lib->Info.LibID, [&](int, const QString&, const QList<TVellUserLibSync::TShareUser>& list) {
        users = list;
        listed = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed; }, KWaitMs));
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users.first().UserEmail, "cat@example.com");
}

// A click on a member's tick box ticks it once, as a click elsewhere on the
// row does; a second click unticks it, and Share follows what is ticked.
TEST_F(UserLibShareDialogsTest, RecentMemberBoxTogglesOncePerClickWhereverItLands)
{
    TVellUserLibManager manager;
    ASSERT_TRUE(manager.Load(Ann, TestSupport::NewTempFolder()));
    for (const bool onTheBox : {true, false}) {
        // A fresh dialog for each pass, so the second starts unticked. The library ID is a made-up
        // one, since no share is sent in this test.
        TFrm_UserLibRecentShareDlg dialog(manager, QStringLiteral("0123456789abcdef0123456789abcdef"), {});
        dialog.ShowMembers({{QStringLiteral("2"), QStringLiteral("bob@example.com")}});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QListWidgetItem* item = dialog.Lst_Members->item(0);
        const QRect place = dialog.Lst_Members->visualItemRect(item);
        // Rebuilds the options an item is drawn with so that the style can say where the tick box
        // lies. The box, the icon and the text share the row, so all three features and the icon
        // size are set before the style is asked.
        QStyleOptionViewItem option;
        option.initFrom(dialog.Lst_Members);
        option.rect = place;
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
        option.decorationSize = dialog.Lst_Members->iconSize();
        option.text = item->text();
        const QRect box = dialog.Lst_Members->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, dialog.Lst_Members);
        const QPoint at = onTheBox ? box.center() : place.center();
        // Guards the computed position: a point outside the row would make the clicks below prove
        // nothing.
        ASSERT_TRUE(place.contains(at));
        QTest::mouseClick(dialog.Lst_Members->viewport(), Qt::LeftButton, {}, at);
        // If both the view and the dialog reacted to one click, the box would be toggled twice and
        // end up unticked.
        EXPECT_EQ(item->checkState(), Qt::Checked) << (onTheBox ? "on the box" : "on the row");
        EXPECT_TRUE(dialog.Btn_Add->isEnabled());
        QTest::mouseClick(dialog.Lst_Members->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(item->checkState(), Qt::Unchecked) << (onTheBox ? "on the box" : "on the row");
        EXPECT_FALSE(dialog.Btn_Add->isEnabled());
    }
}

TEST_F(UserLibShareDialogsTest, PublicLibraryIsSubscribedAndUnsubscribedFromItsRow)
{
    // Bob publishes a library; Ann sees it in the dialog.
    LogIn(1);
    TVellUserLibManager bob;
    ASSERT_TRUE(bob.Load({QStringLiteral("2"), QStringLiteral("bob@example.com"), QStringLiteral("bob")}, TestSupport::NewTempFolder()));
    TVellUserLib* icons = UploadLibrary(bob, QStringLiteral("Icons"));
    ASSERT_TRUE(icons);
    LogIn(0);
    TVellUserLibManager ann;
    ASSERT_TRUE(ann.Load(Ann, TestSupport::NewTempFolder()));
    {
        // The library is already on the service but not yet public, so the list must be empty.
        // This dialog is closed before the library is published, and a new one fetches the list
        // again.
        TFrm_PublicLibManagerDlg none(ann);
        none.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !none.IsLoading(); }, KWaitMs));
        EXPECT_TRUE(none.ScrollBox_Download->isHidden());
        EXPECT_EQ(none.Lab_NoLibs->text(), MessageText(TVellMessageID::msgUserLibNoLibs));
    }
    MakePublic(icons->Info.LibID);

    TFrm_PublicLibManagerDlg dialog(ann);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsLoading(); }, KWaitMs));
    ASSERT_EQ(dialog.Rows().size(), 1u);
    TFrame_PublicLibItem* row = dialog.Rows().front();
    EXPECT_EQ(row->objectName(), "PublicItem_0");
    EXPECT_EQ(row->Lab_Name->text(), "Icons");
    EXPECT_EQ(row->Lab_Description->text(), "Round ones");
    EXPECT_EQ(row->Lab_OwnerEmail->text(), "bob") << "the owner's name, not the address";
    EXPECT_EQ(row->Lab_Subscrib->text(), "Subscribe");
    EXPECT_TRUE(row->Img_IsDownload->isHidden());
    // The picture comes after the row and is taken at a later tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->HasThumb(); }, KWaitMs));
    // Once the picture has been taken, the timer must not go on firing.
    EXPECT_FALSE(row->Timer_LoadThumb->isActive());

    // The side panel behind the dialog, rebuilt as soon as a library came
    // or went.
    struct TPanel : IUserLibDisplay {
        int Builds = 0;
        void BuildLibrary(bool, const QString&) override { ++Builds; }
        void SetSearchFocus() override {}
    } panel;
    // The manager is given a plain pointer to a local object that is destroyed before the manager
    // is, so it has to be taken back with SetDisplay(nullptr) before the test ends.
    ann.SetDisplay(&panel);
    const auto click = [&](const QString& expected) {
        const QList<TToast*> before = Toasts(dialog);
        // Compared as a difference: each click must cause exactly one rebuild, and it must have
        // happened by the time the toast is seen. A second rebuild fails the check just as a
        // missing one does.
        const int builds = panel.Builds;
        QTest::mouseClick(row->Lab_Subscrib, Qt::LeftButton);
        EXPECT_EQ(NextToast(dialog, before), expected);
        EXPECT_FALSE(dialog.Shade()->IsOn());
        EXPECT_EQ(panel.Builds, builds + 1) << "the panel follows while the dialog is open";
    };
    click(MessageText(TVellMessageID::msgUserLibSubscribeSucceed));
    EXPECT_EQ(row->Lab_Subscrib->text(), "Unsubscribe");
    EXPECT_FALSE(row->Img_IsDownload->isHidden());
    ASSERT_EQ(ann.Group().UserLibList().size(), 1u);
    // The pointer is used again after unsubscribing, so it relies on the group keeping the same
    // object in its list, which then becomes empty but is not removed.
    TVellUserLib* theirs = ann.Group().UserLibList().front().get();
    theirs->Load();
    // The three components UploadLibrary adds: OK, Cancel and Help. The library is loaded just
    // before, so the count reflects its stored contents.
    EXPECT_EQ(theirs->GetAvailableComCount(), 3);
    EXPECT_TRUE(theirs->Info.IsPublicLib);
    EXPECT_FALSE(ann.CheckPermission(*theirs)) << "a subscribed library is read-only";
    QTest::qWaitFor([&] { return Toasts(dialog).isEmpty(); }, 5000);
    dialog.grab().save(ShotFolder() + QStringLiteral("/public-libraries-dialog.png"));

    click(MessageText(TVellMessageID::msgUserLibUnsubscribeSucceed));
    EXPECT_EQ(row->Lab_Subscrib->text(), "Subscribe");
    EXPECT_TRUE(row->Img_IsDownload->isHidden());
    ASSERT_EQ(ann.Group().UserLibList().size(), 1u) << "listed, empty, until subscribed again";
    EXPECT_TRUE(ann.Group().IsUnsubscribedPublic(theirs->Info));
    EXPECT_EQ(theirs->GetAvailableComCount(), 0);
    // UserLibList() still holds the unsubscribed library, while ShowUserLibList() leaves it out,
    // so the two lists have sizes 1 and 0 here.
    EXPECT_TRUE(ann.Group().ShowUserLibList().empty());
    ann.SetDisplay(nullptr);

    // The owner's own public library shows as held; there is nothing to
    // subscribe to.
    LogIn(1);
    TFrm_PublicLibManagerDlg owners(bob);
    owners.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owners.IsLoading(); }, KWaitMs));
    ASSERT_EQ(owners.Rows().size(), 1u);
    EXPECT_EQ(owners.Rows().front()->Lab_Subscrib->text(), "Unsubscribe");
    EXPECT_FALSE(owners.Rows().front()->Lab_Subscrib->isEnabled());
}

TEST_F(UserLibShareDialogsTest, PublicListFailureSaysSoWithoutRows)
{
    TVellUserLibManager ann;
    ASSERT_TRUE(ann.Load(Ann, TestSupport::NewTempFolder()));
    // Stopped after the manager has loaded, so the request for the public list is the one that
    // fails.
    Service->Stop();
    TFrm_PublicLibManagerDlg dialog(ann);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsLoading(); }, KWaitMs));
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_TRUE(dialog.ScrollBox_Download->isHidden());
    // The same label that says there are no libraries carries the failure text here, so an
    // unreachable service is not presented as an empty list.
    EXPECT_EQ(dialog.Lab_NoLibs->text(), MessageText(TVellMessageID::msgUserLibGetPublicLibsFailed));
}
