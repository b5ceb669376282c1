// The team project dialogs against the running service: the members dialog
// as owner and as member, the revision history saving a revision as a
// personal file (a failed download changes nothing), and the project list
// merging local and service projects, and the invitation of recent contacts;
// a published project found again by its key.
#include "model/document/TProjectManagerFixture.h"
#include "service/TTeamServiceFixture.h"

#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "model/document/UVellNodeDocument.h"
#include "model/team/USyncManager.h"
#include "platform/rtl/TFreeNotifier.h"
#include "model/team/UTeamManager.h"
#include "ui/team/FormEnterpriseAddContributorDlg.h"
#include "ui/team/FormEnterpriseContributorsDlg.h"
#include "ui/team/FormTeamProjectList.h"
#include "ui/team/FormTeamProjectRevisions.h"
#include "ui/cloud/FormSetSharePassword.h"
#include "ui/controls/TQxProgressBar.h"
#include "ui/controls/QxModalWatch.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <string>

namespace {

using namespace ProjectManagerTest;

// Runs the team dialogs against a service process. The service address, the token provider, the
// team folder and the current user are global to the program: SetUp points them at this service
// and TearDown takes them back. A test signs in as somebody else with As(), also halfway through,
// and gets a small project from PushNodes().
class TeamProjectDialogs : public TProjectManagerTest {
protected:
    void SetUp() override
    {
        TProjectManagerTest::SetUp();
        // A fatal failure here skips the test body, but TearDown still runs. It can restore the
        // address even then, because FSavedBase was filled when the fixture was built.
        ASSERT_TRUE(Service.IsRunning());
        // The base address has to be set before BuildURLs(), which derives the request addresses
        // from it. TearDown repeats the pair in the same order.
        SetServiceBaseURL(Service.Process().Address());
        TURLHelper::BuildURLs();
        // The token is read from Who at each call, so As() switches the account of later requests
        // without setting a new provider. The lambda holds this, which is why TearDown removes it.
        SetUserTokenProvider([this] { return QString::fromStdString(Who.Token); });
        TTeamManager::Instance().SetTeamFolder(Folder + QStringLiteral("/team"));
        As(Service.Anna(), QStringLiteral("anna"));
    }

    void TearDown() override
    {
        TTeamManager::Instance().SetTeamFolder(QString());
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
        TProjectManagerTest::TearDown();
    }

    void As(const TeamFixture::TAccount& account, const QString& nick)
    {
        Who = account;
        TVellNodeEnvironment::CurrentUser() = {QString::number(account.ID), nick, nick + QStringLiteral("@example.org")};
    }

    // Uploads a project with the single page "Home" and returns its ID. The tests count on Anna
    // owning it and Ben being a member.
    std::string PushNodes()
    {
        return Service.Push({{TeamFixture::Guid(1), QStringLiteral("Home"), QStringLiteral("a"), {}}});
    }

    TeamFixture::TTeamService Service;
    TeamFixture::TAccount Who;
    // Taken while the fixture is constructed, before SetUp replaces the address. Reading it any
    // later would save the test service's own address.
    QString FSavedBase = ServiceBaseURL();
};

// The texts of the rows from top to bottom. The tests join them to look for a name wherever it
// stands and to print the list on a failure.
QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

} // namespace

TEST_F(TeamProjectDialogs, TheOwnerManagesMembersAndOthersOnlySeeThem)
{
    const std::string id = PushNodes(); // Anna owns it, Ben is a member
    TProjectInfo project;
    project.ID = QString::fromStdString(id);
    project.Title = QStringLiteral("Shop");
    // Set by hand, since the project is not read from a list here. The owner's controls depend on
    // it, as the second dialog below shows with false.
    project.IsMine = true;
    TFrm_EnterpriseContributorsDlg dialog;
    QStringList toasts;
    dialog.Toast = [&](const QString& text) { toasts << text; };
    // Captured by reference, so changing it later changes the reply to the next question without a
    // new hook.
    bool answer = false;
    dialog.AskYesNo = [&](const QString&) { return answer; };
    QList<TEnterpriseMemberInfo> documentMembers;
    dialog.OnMembersLoaded = [&](const QList<TEnterpriseMemberInfo>& members) { documentMembers = members; };
    dialog.SetProjectInfo(project);
    dialog.show();
    // qWaitFor keeps the event loop running so that the service's reply can arrive, and returns as
    // soon as the condition holds. The two minutes are only an upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.MemberList()->count() == 2; }, 120000));
    EXPECT_EQ(dialog.CountText()->text(), QStringLiteral("2 member(s) in total."));
    EXPECT_EQ(documentMembers.size(), 2);

    // The owner is in the first row and can neither remove nor rename herself.
    dialog.MemberList()->setCurrentRow(0); // Anna herself
    EXPECT_FALSE(dialog.RemoveButton()->isEnabled());
    EXPECT_FALSE(dialog.RenameButton()->isEnabled());
    dialog.MemberList()->setCurrentRow(1);
    EXPECT_TRUE(dialog.RemoveButton()->isEnabled());

    // The bad addresses are one with two "@", one that is too long (290 letters and the 12
    // characters of "@example.org" make 302), and one with no "@" at all.
    for (const QString& bad : {QStringLiteral("a@b@example.org"), QString(290, QLatin1Char('a')) + QStringLiteral("@example.org"),
                               QStringLiteral("no address")}) {
        dialog.EmailEdit()->setText(bad);
        QTest::mouseClick(dialog.AddButton(), Qt::LeftButton);
        // value() gives an empty string for index -1, so if no toast came at all the comparison
        // fails instead of reading outside the list.
        EXPECT_EQ(toasts.value(toasts.size() - 1), QStringLiteral("Please enter a correct email account."));
    }
    dialog.EmailEdit()->setText(QStringLiteral("carl@example.org"));
    QTest::mouseClick(dialog.AddButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.MemberList()->count() == 3; }, 120000));
    // The field is emptied after a successful invitation, ready for the next address.
    EXPECT_TRUE(dialog.EmailEdit()->text().isEmpty());

    dialog.MemberList()->setCurrentRow(1);
    QTest::mouseClick(dialog.RemoveButton(), Qt::LeftButton); // answered No
    // When nothing should happen there is no condition to wait for. The pause gives a request sent
    // by mistake time to change the list.
    QTest::qWait(300);
    EXPECT_EQ(dialog.MemberList()->count(), 3);
    answer = true;
    QTest::mouseClick(dialog.RemoveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.MemberList()->count() == 2; }, 120000));
    EXPECT_EQ(dialog.CountText()->text(), QStringLiteral("2 member(s) in total."));
    // The count alone would also fit if Carl had been removed, so the names are checked too.
    EXPECT_FALSE(Rows(dialog.MemberList()).join(' ').contains(QStringLiteral("ben")));

    // Carl, a member now, sees the list but none of the owner's controls.
    As(Service.Carl(), QStringLiteral("carl"));
    TFrm_EnterpriseContributorsDlg asMember;
    // Has to be false before SetProjectInfo hands the project to the second dialog.
    project.IsMine = false;
    asMember.SetProjectInfo(project);
    asMember.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asMember.MemberList()->count() == 2; }, 120000));
    EXPECT_FALSE(asMember.EmailEdit()->isVisible());
    EXPECT_FALSE(asMember.RemoveButton()->isVisible());
}

TEST_F(TeamProjectDialogs, ARevisionIsSavedAsAPersonalProjectAndAFailedDownloadChangesNothing)
{
    // A real project uploaded as a team project: its revision is a project.
    const QString personal = MakeProjectFile(QStringLiteral("Shop.vd"));
    const TRawReply pushed = Service.Client().Post("/coprojectsync/push?Token=" + Service.Anna().Token,
                                                   {TServiceClient::File("file", Bytes(personal).toStdString(), "Shop.vdt"),
                                                    TServiceClient::Field("message", "first")});
    // Code 0 is the service's success. The body is printed because the reason for a refusal stands
    // there.
    ASSERT_EQ(pushed.Code(), 0) << pushed.Body;
    const QString id = QString::fromUtf8(pushed.Json["payload"]["projectID"].GetString());

    TFormTeamProjectRevisions dialog;
    dialog.SetProjectID(id);
    // The name holds a path on purpose. The proposed file name must be a plain one: "../Shop" is
    // offered as "-Shop.vd", checked below.
    dialog.SetProjectName(QStringLiteral("../Shop"));
    QStringList toasts, proposed;
    dialog.Toast = [&](const QString& text) { toasts << text; };
    const QString target = Path(QStringLiteral("Revision.vd"));
    // Takes the place of the file dialog: it notes the name proposed and picks the target whatever
    // that name is.
    dialog.AskSavePath = [&](const QString& name) {
        proposed << name;
        return target;
    };
    QString downloaded;
    dialog.OnDownloaded = [&](const QString& path) { downloaded = path; };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.RevisionList()->topLevelItemCount() == 1; }, 120000));
    // Column 0 holds the revision number, column 2 the nick of the one who uploaded it.
    EXPECT_EQ(dialog.RevisionList()->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(dialog.RevisionList()->topLevelItem(0)->text(2), QStringLiteral("anna"));
    dialog.DownloadRevision(0);
    // A toast ends the wait as well, so a failed download is reported at once with its text by the
    // comparison of paths below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloaded.isEmpty() || !toasts.isEmpty(); }, 120000));
    EXPECT_EQ(proposed, QStringList{QStringLiteral("-Shop.vd")});
    EXPECT_EQ(downloaded, target) << toasts.join('\n').toStdString();
    {
        // The bar the download left behind: flat, framed and filled in its
        // own colours, its percentage written white across the middle.
        QWidget* bar = dialog.Progress();
        const QImage shot = bar->grab().toImage();
        EXPECT_EQ(shot.pixelColor(0, 0).rgb(), QColor(0x41, 0xC7, 0xD6).rgb()) << "the frame";
        EXPECT_EQ(shot.pixelColor(2, 2).rgb(), QColor(0xFA, 0xCF, 0x4E).rgb()) << "the filled bar";
        // The search for the text starts with the edges swapped, so without any white pixel right
        // stays -1 and the check for the percentage fails. The grey limit of 245 leaves out the
        // bar itself: qGray gives 155 for the frame colour and 201 for the filling. Two rows at
        // the top and bottom are skipped.
        int left = shot.width(), right = -1;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 2; y < shot.height() - 2; ++y)
                if (qGray(shot.pixel(x, y)) > 245) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        ASSERT_GT(right, left) << "the percentage is written";
        // Three pixels are allowed because the outer glyphs need not fill their cells evenly.
        EXPECT_NEAR((left + right) / 2.0, shot.width() / 2.0, 3) << "and centred";
    }
    ASSERT_TRUE(Open(target));
    // The file was uploaded as a team project's revision, but what is saved must open as a
    // personal one.
    EXPECT_EQ(Doc().ProjectParam().ProjectType, TVellProjectType::ptPersonalProject);
    EXPECT_TRUE(PageTitles().contains(QStringLiteral("Second")));
    // Copied now, because opening the personal file next replaces the document that Doc() returns.
    const QString revisionID = Doc().ProjectParam().ID;
    ASSERT_TRUE(Open(personal));
    EXPECT_NE(revisionID, Doc().ProjectParam().ID) << "the revision is a project of its own";

    // Bytes that are no project (here the service's JSON) are not written.
    TestSupport::WriteAll(target, "my own file");
    {
        // The callbacks write to a local of this block, so the block must not end before one of
        // them has run; the wait below sees to that.
        Rtl::TFreeNotifier owner;
        // Stays 0 until an answer comes: success sets 1, a failure sets its own code. Both end the
        // wait, so a download wrongly accepted shows up in the comparison instead of running into
        // the time limit.
        int code = 0;
        TSyncManager::DownloadHistoryVersion(
            &owner, target, Service.Process().Address() + QStringLiteral("/v5/coproject/list"), [&](const QString&) { code = 1; }, nullptr,
            [&](const QString&, int failed) { code = failed; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return code != 0; }, 120000));
        EXPECT_EQ(code, TSyncManager::UnreadableCode);
        EXPECT_EQ(Bytes(target), QByteArray("my own file"));
    }

    // A download that fails leaves the chosen file as it was and the dialog open.
    const std::string otherID = PushNodes();
    TestSupport::WriteAll(target, "my own file");
    TFormTeamProjectRevisions failing;
    failing.SetProjectID(QString::fromStdString(otherID));
    QStringList boxes;
    failing.ShowMessage = [&](const QString& text) { boxes << text; };
    failing.AskSavePath = [&](const QString&) { return target; };
    failing.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failing.RevisionList()->topLevelItemCount() == 1; }, 120000));
    // The project is removed behind the dialog's back, and only after its revision is listed.
    // Removed earlier, there would be no row to download and the failure could not be reached.
    ASSERT_EQ(Service.Client()
                  .Post("/coprojectsync/remove?Token=" + Service.Anna().Token, {TServiceClient::Field("id", otherID)})
                  .Code(),
              0);
    failing.DownloadRevision(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 120000));
    EXPECT_EQ(boxes.first(), Text(TVellMessageID::msgRequestFileDownloadError));
    EXPECT_EQ(Bytes(target), QByteArray("my own file"));
    // The dialog stays open with its progress bar hidden, as it was before the attempt.
    EXPECT_TRUE(failing.isVisible());
    EXPECT_FALSE(failing.Progress()->isVisible());
}

TEST_F(TeamProjectDialogs, TheListMergesLocalAndServiceProjectsAndGuardsDeletion)
{
    const std::string id = PushNodes();
    const QString teamFolder = TTeamManager::Instance().TeamFolder();
    QDir().mkpath(teamFolder);
    // The file is listed as "Draft", without the "_G1_" part. Its content is no project, so the
    // title can only come from the file name.
    const QString localOnly = teamFolder + QStringLiteral("/Draft_G1_.vdt");
    TestSupport::WriteAll(localOnly, "draft");

    As(Service.Ben(), QStringLiteral("ben")); // a member, not the owner
    TFormTeamProjectList list;
    QStringList messages;
    list.ShowMessage = [&](const QString& text) { messages << text; };
    int asked = 0;
    // The comma expression counts the question and then answers yes. A deletion that got this far
    // would go ahead, so the count has to stay 0.
    list.AskDeleteWord = [&](const QString&) { return ++asked, true; };
    list.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Projects().size() == 2; }, 120000));
    // The local draft comes first and the service's project second; the row numbers below depend
    // on this order.
    EXPECT_EQ(list.Table()->item(0, TFormTeamProjectList::ColName)->text(), QStringLiteral("Draft"));
    EXPECT_EQ(list.Projects()[1].ID, QString::fromStdString(id));
    EXPECT_EQ(list.Table()->currentRow(), 0);

    list.Table()->selectRow(1);
    EXPECT_FALSE(list.DeleteButton()->isEnabled()); // Ben does not own it
    // Called directly, past the disabled button: the method itself must refuse a project the user
    // does not own, before it asks anything.
    list.RemoveProject(1);
    EXPECT_EQ(asked, 0);

    // Return on the local-only project opens its file without a request.
    list.Table()->selectRow(0);
    // The key goes to the dialog, not to the table, so Return has to work as the dialog's default
    // action on the selected row.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.result(), int(mrOk));
    EXPECT_EQ(list.ChosenFile(), localOnly);
}

TEST_F(TeamProjectDialogs, OnlyARefusedLoginEndsTheSessionNotARefusedMembership)
{
    const std::string id = PushNodes();
    int refusals = 0;
    // The manager is one shared instance and the hook refers to a local variable, so it is taken
    // off again at the end of the test.
    TTeamManager::Instance().OnCredentialsRefused = [&] { ++refusals; };
    Rtl::TFreeNotifier owner;
    int failedCode = 0;
    // Carl's login is good and only his membership is missing. The service answers 1022, which
    // must not count as a refused login.
    As(Service.Carl(), QStringLiteral("carl")); // no member
    TSyncManager::GetContributorsInfo(&owner, QString::fromStdString(id), nullptr, [&](const QString&, int code) { failedCode = code; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return failedCode != 0; }, 120000));
    EXPECT_EQ(failedCode, 1022);
    EXPECT_EQ(refusals, 0);

    As(TeamFixture::TAccount{0, "dead-token"}, QStringLiteral("nobody"));
    // Back to 0 before the next request. With 1022 still in it the wait would end at once on the
    // old answer.
    failedCode = 0;
    TSyncManager::LoadProjectInfoList(&owner, nullptr, [&](const QString&, int code) { failedCode = code; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return failedCode != 0; }, 120000));
    EXPECT_EQ(failedCode, 1011);
    // Read right after the failure callback has run, so the refusal must have been told by then,
    // and only once.
    EXPECT_EQ(refusals, 1);
    TTeamManager::Instance().OnCredentialsRefused = nullptr;
}

TEST_F(TeamProjectDialogs, RecentContactsWhoAreNoMembersAreInvitedTogether)
{
    const std::string shop = PushNodes(); // Anna owns it, Ben is a member
    // Contacts come from invitations to this second project, so that they can be recent contacts
    // without being members of the first.
    const std::string other = PushNodes();
    // Anna's recent contacts: those she invited elsewhere, one in other letter case.
    for (const char* email : {"carl@example.org", "BEN@example.org", "dora@example.org"}) {
        // The order matters: Carl is invited first and Dora last, and the dialog is expected to
        // list the newest first. Ben's address in capitals must still be recognised as that of a
        // member.
        const TRawReply added = Service.Client().Post("/coprojectsync/addcontributor?Token=" + Service.Anna().Token,
                                                      {TServiceClient::Field("id", other), TServiceClient::Field("email", email)});
        ASSERT_EQ(added.Code(), 0) << added.Body;
    }
    TTeamList<TEnterpriseMemberInfo> members;
    Rtl::TFreeNotifier owner;
    bool loaded = false;
    TSyncManager::GetContributorsInfo(&owner, QString::fromStdString(shop), [&](const auto& list) { members = list; loaded = true; }, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 120000));

    TFrm_EnterpriseAddContributorDlg dialog;
    QStringList toasts;
    dialog.Toast = [&](const QString& text) { toasts << text; };
    dialog.SetProjectID(QString::fromStdString(shop));
    // The members are handed over before show(), since they decide which contacts are left out.
    dialog.SetMembers(members.Items);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ContactList()->count() > 0; }, 120000)) << toasts.join('|').toStdString();
    QStringList rows;
    for (int i = 0; i < dialog.ContactList()->count(); ++i)
        rows << dialog.ContactList()->item(i)->text();
    // Three contacts less Ben makes two. Fatal on a mismatch, because rows[0] and rows[1] are read
    // next.
    ASSERT_EQ(rows.size(), 2) << "Ben left out as a member: " << rows.join('|').toStdString();
    EXPECT_TRUE(rows[0].contains(QStringLiteral("dora@example.org"))) << "newest first";
    EXPECT_TRUE(rows[1].contains(QStringLiteral("carl@example.org")));
    EXPECT_FALSE(dialog.EmptyHint()->isVisible());
    // Nothing is checked yet, so there is nobody to invite.
    EXPECT_FALSE(dialog.InviteButton()->isEnabled());

    // Both checked by clicking their rows, invited at once; the dialog ends with OK.
    for (int row = 0; row < 2; ++row)
        QTest::mouseClick(dialog.ContactList()->viewport(), Qt::LeftButton, {},
                          dialog.ContactList()->visualItemRect(dialog.ContactList()->item(row)).center());
    // The clicks above go to the viewport, because visualItemRect gives its rectangles in viewport
    // coordinates. Had they missed the rows, the button would still be disabled.
    ASSERT_TRUE(dialog.InviteButton()->isEnabled());
    QTest::mouseClick(dialog.InviteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.result() == int(mrOk); }, 120000)) << toasts.join('|').toStdString();
    EXPECT_EQ(dialog.ContactList()->count(), 0);

    // Now members (Carl with an account, Dora invited), they are offered no more.
    loaded = false;
    // Fetched anew, because the list read before the invitation still has only Anna and Ben.
    TSyncManager::GetContributorsInfo(&owner, QString::fromStdString(shop), [&](const auto& list) { members = list; loaded = true; }, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 120000));
    // Anna and Ben from the start, Carl and Dora added by the dialog.
    EXPECT_EQ(members.Items.size(), 4);
    TFrm_EnterpriseAddContributorDlg again;
    again.SetProjectID(QString::fromStdString(shop));
    again.SetMembers(members.Items);
    again.show();
    // Waits for the hint and not for an empty list, since the list is also empty before the
    // contacts have arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.EmptyHint()->isVisible(); }, 120000));
    EXPECT_EQ(again.ContactList()->count(), 0);
}

TEST_F(TeamProjectDialogs, TheSelectedRowsButtonsPublishAndShareItsProject)
{
    // A whole saved project, so that the service can make its preview.
    QFile file(QStringLiteral(PLV_SOURCE_DIR "/tests/fixtures/archives/python-zipfile.vd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TRawReply pushed = Service.Client().Post("/coprojectsync/push?Token=" + Service.Anna().Token,
                                                   {TServiceClient::File("file", file.readAll().toStdString(), "p.vdt"),
                                                    TServiceClient::Field("message", "first")});
    ASSERT_EQ(pushed.Code(), 0) << pushed.Body;
    // This upload does not go through PushNodes(), so Ben is made a member here for the last part
    // of the test.
    const TRawReply added = Service.Client().Post("/coprojectsync/addcontributor?Token=" + Service.Anna().Token,
                                                  {TServiceClient::Field("id", pushed.Json["payload"]["projectID"].GetString()),
                                                   TServiceClient::Field("email", "ben@example.org")});
    ASSERT_EQ(added.Code(), 0) << added.Body;
    TFormTeamProjectList list;
    QStringList messages;
    // Messages and toasts go into the same list, so one check near the end can look through
    // everything the window said.
    list.ShowMessage = [&](const QString& text) { messages << text; };
    list.Toast = [&](const QString& text) { messages << text; };
    list.show();
    // The project and its buttons are both waited for, as the buttons are widgets found by object
    // name and are clicked right after.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Projects().size() == 1 && list.findChild<QPushButton*>(QLatin1String("Btn_RowPublish")); }, 120000));
    // Looks the button up at each call instead of keeping a pointer, which a rebuilt row would
    // leave dangling. A button that is missing counts as disabled.
    const auto enabled = [&](const char* name) { return list.findChild<QPushButton*>(QLatin1String(name)) && list.findChild<QPushButton*>(QLatin1String(name))->isEnabled(); };
    EXPECT_TRUE(enabled("Btn_RowPublish"));
    for (const char* off : {"Btn_RowPassword", "Btn_RowCopy", "Btn_RowReview"})
        EXPECT_FALSE(enabled(off)) << off << " before publishing";
    EXPECT_TRUE(enabled("Btn_RowDelete")) << "Anna owns it";

    QTest::mouseClick(list.findChild<QPushButton*>(QLatin1String("Btn_RowPublish")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Projects()[0].IsPublished && enabled("Btn_RowCopy"); }, 120000)) << messages.join('|').toStdString();
    const QString url = list.Projects()[0].ShareURL;
    EXPECT_TRUE(url.startsWith(Service.Process().Address())) << url.toStdString();
    EXPECT_EQ(list.Table()->item(0, TFormTeamProjectList::ColURL)->text(), url);
    // The same button publishes and unpublishes, and its text tells which comes next. It is
    // clicked again further down to take the project back.
    EXPECT_EQ(list.findChild<QPushButton*>(QLatin1String("Btn_RowPublish"))->text(), MessageText(TVellMessageID::msgCloudUnRelease));
    QTest::mouseClick(list.findChild<QPushButton*>(QLatin1String("Btn_RowCopy")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), url);
    // A share password set from the row shows in its column at once.
    list.RunDialog = [&](QDialog& dialog) {
        auto& form = dynamic_cast<TForm_SetSharePassword&>(dialog);
        form.show();
        // Emptied first, so that the password typed is the whole content whatever the form
        // offered.
        form.PasswordEdit()->clear();
        QTest::keyClicks(form.PasswordEdit(), QStringLiteral("Tulip-42"));
        QTest::mouseClick(form.SettingButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.result() == QDialog::Accepted; }, 120000)) << messages.join('|').toStdString();
        // The list learns from this result whether the password was set, just as from a real modal
        // run.
        return form.result();
    };
    QTest::mouseClick(list.findChild<QPushButton*>(QLatin1String("Btn_RowPassword")), Qt::LeftButton);
    EXPECT_EQ(list.Table()->item(0, TFormTeamProjectList::ColPassword)->text(), QStringLiteral("Tulip-42"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.findChild<QPushButton*>(QLatin1String("Btn_RowPassword")); }, 30000)) << "the row keeps its buttons";
    {
        // The revision it shows offers its preview address.
        QGuiApplication::clipboard()->clear();
        TFormTeamProjectRevisions revisions;
        revisions.SetProjectID(list.Projects()[0].ID);
        revisions.Toast = [&](const QString& text) { messages << text; };
        revisions.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return revisions.RevisionList()->topLevelItemCount() == 1; }, 120000));
        ASSERT_TRUE(revisions.CopyPreviewButton()->isVisible()) << revisions.Revisions()[0].PreviewURL.toStdString();
        QTest::mouseClick(revisions.CopyPreviewButton(), Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), url);
    }

    QTest::mouseClick(list.findChild<QPushButton*>(QLatin1String("Btn_RowPublish")), Qt::LeftButton);
    // The button is looked for again, since the row may be filled anew after the change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.Projects()[0].IsPublished && list.findChild<QPushButton*>(QLatin1String("Btn_RowPublish")); }, 120000));
    EXPECT_EQ(list.Table()->item(0, TFormTeamProjectList::ColURL)->text(), QString());
    EXPECT_FALSE(enabled("Btn_RowCopy"));
    {
        TFormTeamProjectRevisions revisions;
        revisions.SetProjectID(list.Projects()[0].ID);
        revisions.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return revisions.RevisionList()->topLevelItemCount() == 1; }, 120000));
        EXPECT_FALSE(revisions.CopyPreviewButton()->isVisible()) << "no preview once unpublished";
    }
    // "rror" matches both "Error" and "error" in the messages gathered so far.
    EXPECT_TRUE(messages.filter(QStringLiteral("rror")).isEmpty()) << messages.join('|').toStdString();

    // Ben, a member, sees the same row without the owner's delete button.
    As(Service.Ben(), QStringLiteral("ben"));
    TFormTeamProjectList bens;
    bens.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bens.Projects().size() == 1 && bens.findChild<QPushButton*>(QLatin1String("Btn_RowDelete")); }, 120000));
    EXPECT_FALSE(bens.findChild<QPushButton*>(QLatin1String("Btn_RowDelete"))->isEnabled());
    // Publishing is open to a member; only deleting is kept for the owner.
    EXPECT_TRUE(bens.findChild<QPushButton*>(QLatin1String("Btn_RowPublish"))->isEnabled());
}

// The owner renames a member in the box the rename button brings up: it
// names the member by e-mail, takes no blank name, and the list shows the
// new name the service stored.
TEST_F(TeamProjectDialogs, TheOwnerRenamesAMemberInABoxThatNamesTheMember)
{
    const std::string id = PushNodes(); // Anna owns it, Ben is a member
    TProjectInfo project;
    project.ID = QString::fromStdString(id);
    project.Title = QStringLiteral("Shop");
    project.IsMine = true;
    TFrm_EnterpriseContributorsDlg dialog;
    dialog.SetProjectInfo(project);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.MemberList()->count() == 2; }, 120000));
    dialog.MemberList()->setCurrentRow(1);
    ASSERT_TRUE(dialog.RenameButton()->isEnabled());
    // Kept as an image, so that it can be compared with the icon drawn for the new name at the
    // same size.
    const QImage avatarBefore = dialog.MemberList()->item(1)->icon().pixmap(40, 40).toImage();
    QStringList toasts;
    dialog.Toast = [&](const QString& text) { toasts << text; };
    QString label;
    // Both start with the opposite of what is expected, so the checks fail if the box never comes
    // up.
    bool okWhenBlank = true, okWithName = false;
    // Registered before the click, because the rename box is modal and the click returns only
    // after it has closed. Everything inside runs while that click is still in progress.
    QxComsTest::WhenModalShownWithin(QxComsTest::OpensAtOnceMs, [&](QDialog* shown) {
        auto* box = qobject_cast<QInputDialog*>(shown);
        if (!box) {
            ADD_FAILURE() << "another dialog";
            // An unexpected dialog is closed, otherwise its modal loop would keep the test from
            // going on.
            shown->reject();
            return;
        }
        label = box->labelText();
        auto* edit = box->findChild<QLineEdit*>();
        QPushButton* ok = box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QStringLiteral("   "));
        // Only noted here and checked after the box has closed, together with the state for a real
        // name.
        okWhenBlank = ok->isEnabled();
        // A name the service refuses (over 100 characters): the box stays
        // with what was typed, and the refusal is told.
        const QString tooLong(101, u'n');
        // Select all first, so that typing replaces the three spaces instead of adding to them.
        edit->selectAll();
        QTest::keyClicks(edit, tooLong);
        QTest::mouseClick(ok, Qt::LeftButton);
        // The wait runs inside the box's own loop. The refusal must arrive while the box is open,
        // since the checks below look at what it still holds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 120000));
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(edit->text(), tooLong);
        EXPECT_TRUE(ok->isEnabled());
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Zed"));
        okWithName = ok->isEnabled();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.RenameButton(), Qt::LeftButton);
    // Just the refusal of the long name; the accepted rename adds no toast.
    EXPECT_EQ(toasts.size(), 1) << toasts.join('|').toStdString();
    EXPECT_TRUE(label.contains(QStringLiteral("ben@example.org"))) << label.toStdString();
    EXPECT_FALSE(okWhenBlank);
    EXPECT_TRUE(okWithName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows(dialog.MemberList()).join(' ').contains(QStringLiteral("Zed")); }, 120000))
        << Rows(dialog.MemberList()).join('|').toStdString();
    // The avatar's letter and colour follow the new name.
    EXPECT_NE(dialog.MemberList()->item(1)->icon().pixmap(40, 40).toImage(), avatarBefore);
}

// The service finds a published phone project again by its key (its access
// code), with the address of its newest revision, which the program
// downloads as a project; a key of no project of the asker's finds nothing,
// a member's or not.
TEST_F(TeamProjectDialogs, APublishedProjectIsFoundByItsKey)
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    ASSERT_TRUE(Manager->CreateNew(&Parent, &MasterParent, params));
    Doc().AddPage(Doc().MainModule(), QStringLiteral("Cart"));
    // The answer to the file dialog is queued before SaveAs(), which asks for the path.
    Dialogs.Answers.push_back(Path(QStringLiteral("Phone.vd")));
    ASSERT_TRUE(Manager->SaveAs());
    const TRawReply pushed = Service.Client().Post("/coprojectsync/push?Token=" + Service.Anna().Token,
                                                   {TServiceClient::File("file", Bytes(Path(QStringLiteral("Phone.vd"))).toStdString(), "p.vdt"),
                                                    TServiceClient::Field("message", "first")});
    ASSERT_EQ(pushed.Code(), 0) << pushed.Body;
    const std::string id = pushed.Json["payload"]["projectID"].GetString();
    const TRawReply published =
        Service.Client().Post("/coprojectsync/publish?Token=" + Service.Anna().Token, {TServiceClient::Field("id", id)});
    ASSERT_EQ(published.Code(), 0) << published.Body;
    // The key stands at the top level of the publish reply, while the project's ID came inside the
    // payload.
    const QString key = QString::fromUtf8(published.Json["Key"].GetString());
    ASSERT_FALSE(key.isEmpty()) << published.Body;

    // Asks with the token and key given, so the same request can be made with a wrong key or as
    // another user.
    const auto fetch = [&](const std::string& token, const QString& asked) {
        return Service.Client().Get("/coprojectsync/fetch?Token=" + token + "&Key=" + asked.toStdString());
    };
    const TRawReply found = fetch(Service.Anna().Token, key);
    ASSERT_EQ(found.Code(), 0) << found.Body;
    EXPECT_EQ(std::string(found.Json["payload"]["ID"].GetString()), id);
    // Wrapped in std::string so that the texts are compared; two plain character pointers would be
    // compared by address.
    EXPECT_EQ(std::string(found.Json["payload"]["Platform"].GetString()), "MtMobile");
    const QString url = QString::fromUtf8(found.Json["payload"]["URL"].GetString());
    EXPECT_TRUE(url.startsWith(Service.Process().Address())) << url.toStdString();
    Rtl::TFreeNotifier owner;
    int failed = 0;
    const QString downloaded = Path(QStringLiteral("ByKey.vd"));
    bool saved = false;
    TSyncManager::DownloadHistoryVersion(&owner, downloaded, url, [&](const QString&) { saved = true; }, nullptr,
                                         [&](const QString&, int code) { failed = code; });
    // Either callback ends the wait, and the next check prints the failure code if it was not the
    // success.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved || failed; }, 120000));
    EXPECT_TRUE(saved) << failed;
    ASSERT_TRUE(Open(downloaded));
    // The page added before saving proves that the file found by key is this very project.
    EXPECT_TRUE(PageTitles().contains(QStringLiteral("Cart")));

    // One character more makes it a key of no project. The true key asked for by an outsider gets
    // the same code on the next line, so the answer does not tell the two apart.
    EXPECT_EQ(fetch(Service.Anna().Token, key + QStringLiteral("x")).Code(), 1022);
    EXPECT_EQ(fetch(Service.Ben().Token, key).Code(), 1022) << "Ben is no member";
}
