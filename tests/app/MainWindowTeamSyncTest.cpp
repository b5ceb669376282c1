// Two members, each with a main window and a project file in a folder of
// their own, on one running service: Anna takes page 1 by clicking its lock
// mark and renames it; Ben sees the lock in his tree and the cover on his
// canvas, and cannot rename it; Ben cannot lock while the service has a
// newer version; Anna's change reaches Ben through "Sync..."; a page changed
// by both is resolved in the sync dialog each way; when Anna closes the
// project, or the program ends, her locks are freed and Ben can take page 1.
// The windows show their own dialogs, answered with clicks and keys.
#include "RealWindowFixture.h"

#include "base/web/TNetworkServiceGroup.h"

#include "common/ModifiedMarkAccess.h"
#include "service/TTeamServiceFixture.h"

#include "app/FormProjectBackup.h"
#include "app/UMainMergedPreviews.h"
#include "app/UMainTeamSync.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/options/UPlotvaneOptionsFile.h"
#include "base/texts/UMessageFormat.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "base/utils/UGlobalTypes.h"
#include "model/document/UBackupManager.h"
#include "model/document/UVellNodeDocument.h"
#include "model/team/UTeamArchive.h"
#include "ui/editor/UVellPageWorkLockOverlay.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "base/utils/UAlertService.h"
#include "ui/controls/FormMemStrInput.h"
#include "ui/controls/UDialogAlertService.h"
#include "ui/controls/FormPromptAgain.h"
#include "ui/controls/QxModalWatch.h"
#include "ui/controls/QxPanel.h"
#include "ui/controls/UToast.h"
#include "ui/team/FormEnterpriseSyncDlg.h"
#include "ui/panels/FrameTrashDisplay.h"
#include "ui/panels/UPageZoomer.h"
#include "ui/panels/UVellTreeItemDelegate.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "model/components/core/UVellLockLayer.h"
#include "model/components/core/UVellRootGroup.h"
#include "platform/fmx/TRectangle.h"
#include "platform/fmx/TText.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

namespace {

using QxComsTest::OpensAtOnceMs;
using QxComsTest::WhenModalShownWithin;

// The toasts a window shows, taken away so that they take no later click.
QStringList TakeToasts(const QWidget& on)
{
    QStringList texts;
    for (QWidget* child : on.findChildren<QWidget*>())
        if (auto* toast = dynamic_cast<TToast*>(child)) {
            texts << toast->Text();
            delete toast;
        }
    return texts;
}

// What the member does in the sync dialog of one "Sync".
enum class TSyncAnswer { NoDialog, Upload, Sync, KeepMine, TakeTheirs };

bool IsConflictAnswer(TSyncAnswer answer)
{
    return answer == TSyncAnswer::KeepMine || answer == TSyncAnswer::TakeTheirs;
}

// A click on a check box or radio button where its mark is drawn.
void ClickMark(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

QString ShotFolder()
{
    const QString folder = qEnvironmentVariable("PLV_SHOTS", TestSupport::NewTempFolder());
    QDir().mkpath(folder);
    return folder;
}

// The sync dialog answered as the user would: a description typed, and
// with conflicts a choice clicked and its word typed into the box that
// asks for it.
void AnswerSyncDialog(QDialog* shown, TSyncAnswer answer, QStringList& conflicts)
{
    auto* dialog = dynamic_cast<TFrm_EnterpriseSyncDlg*>(shown);
    if (!dialog) {
        ADD_FAILURE() << "another dialog: " << shown->windowTitle().toStdString();
        shown->reject();
        return;
    }
    EXPECT_EQ(dialog->SyncState(), answer == TSyncAnswer::Upload ? TEnterpriseSyncState::ssPush : TEnterpriseSyncState::ssSync);
    EXPECT_EQ(dialog->ConflictArea()->isVisible(), IsConflictAnswer(answer));
    QTest::keyClicks(dialog->CommentsMemo(), QStringLiteral("checkout flow"));
    if (IsConflictAnswer(answer)) {
        for (int i = 0; i < dialog->ConflictList()->count(); ++i)
            conflicts << dialog->ConflictList()->item(i)->text();
        const bool mine = answer == TSyncAnswer::KeepMine;
        QRadioButton* choice = mine ? dialog->MineRadio() : dialog->TheirsRadio();
        ClickMark(choice);
        EXPECT_TRUE(choice->isChecked());
        QImage shot(dialog->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::white);
        dialog->render(&shot);
        const QString shotFile = ShotFolder() + QStringLiteral("/sync_dialog_conflict_%1.png").arg(mine ? QStringLiteral("mine") : QStringLiteral("theirs"));
        EXPECT_TRUE(shot.save(shotFile)) << shotFile.toStdString();
        WhenModalShownWithin(OpensAtOnceMs, [mine](QDialog* box) {
            auto* input = dynamic_cast<TFrm_Input*>(box);
            if (!input) {
                ADD_FAILURE() << "another dialog: " << box->windowTitle().toStdString();
                box->reject();
                return;
            }
            QTest::keyClicks(input->Edit, mine ? QStringLiteral("mine") : QStringLiteral("theirs"));
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
    }
    QTest::mouseClick(dialog->SyncButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible()) << "the dialog closes once the user went on";
}

// The box that explains a lock or an unlock: its text, and its "don't
// prompt me again" ticked or not before OK.
void AnswerHoldingBox(QString& text, bool tick)
{
    WhenModalShownWithin(20000, [&text, tick](QDialog* shown) {
        auto* box = dynamic_cast<TFrm_PromptAgain*>(shown);
        if (!box) {
            ADD_FAILURE() << "another dialog: " << shown->windowTitle().toStdString();
            shown->reject();
            return;
        }
        text = box->Text1->text();
        if (tick)
            ClickMark(box->CheckBox());
        QTest::mouseClick(box->ButtonOK(), Qt::LeftButton);
    });
}

struct TMemberWindow {
    TeamFixture::TAccount Account;
    QString Nick;
    QString Folder = TestSupport::NewTempFolder();
    std::unique_ptr<TFrm_Main> Window;
    std::unique_ptr<TMainTeamSync> Team;
    int ConflictDialogs = 0;
    bool RealBackups = false; // the program's backups in the data folder, else none

    void Make()
    {
        Window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
        AnswerDialogsWithOk(*Window);
        Team = std::make_unique<TMainTeamSync>(*Window, *Window, *Window, *Window);
        Window->SetManagerSetup([this](TProjectManager& manager) {
            if (!RealBackups)
                manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TYesBackups>(); });
            Team->Attach(manager);
        });
        Window->resize(1200, 800);
        Window->show();
    }
    TVellDocument& Doc() const { return *Window->ProjectManager()->VellDocument(); }
    TVellProjectTree* Tree() const { return dynamic_cast<TVellProjectTree*>(Window->ProjectManager()->Display()); }
    TVellPage* Page(const QString& title) const
    {
        for (TVellPage* page : Doc().GetAllPages())
            if (page->Title() == title)
                return page;
        return nullptr;
    }
};

class MainWindowTeamSync : public ::testing::Test {
protected:
    MainWindowTeamSync()
    {
        QxComsTest::LoadEnglishTexts();
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        SetServiceBaseURL(Service.Process().Address());
        TURLHelper::BuildURLs();
        SetUserTokenProvider([this] { return QString::fromStdString(Current->Account.Token); });
        Anna.Account = Service.Anna();
        Anna.Nick = QStringLiteral("anna");
        Ben.Account = Service.Ben();
        Ben.Nick = QStringLiteral("ben");
        AppOption()->IsPromptLockPage = true;
        AppOption()->IsPromptUnLockPage = true;
        // The program's own boxes, answered with clicks.
        SetAlertService(&FAlerts);
    }
    ~MainWindowTeamSync() override
    {
        Anna.Team.reset();
        Ben.Team.reset();
        Anna.Window.reset();
        Ben.Window.reset();
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        TProjectManagerFactory::FreeCurrentFactory();
        AppOption()->IsPromptLockPage = FSavedPromptLock;
        AppOption()->IsPromptUnLockPage = FSavedPromptUnlock;
        AppOption()->Save();
        SetAlertService(nullptr);
    }

    void As(TMemberWindow& member)
    {
        Current = &member;
        TVellNodeEnvironment::CurrentUser() = {QString::number(member.Account.ID), member.Nick, member.Nick + QStringLiteral("@example.org")};
        if (member.Window && member.Window->ProjectManager())
            SetCurrentProjectType(TVellProjectType::ptTeamProject);
    }

    void Sync(TMemberWindow& member, TSyncAnswer answer)
    {
        As(member);
        TTeamProjectSync* sync = member.Team->ProjectSync();
        ASSERT_TRUE(sync);
        bool finished = false;
        sync->OnFinished = [&] { finished = true; };
        QStringList conflicts;
        if (answer != TSyncAnswer::NoDialog)
            WhenModalShownWithin(20000, [&](QDialog* dialog) { AnswerSyncDialog(dialog, answer, conflicts); });
        // A dialog where none belongs is refused, so that the test goes on to say so.
        QTimer unexpected;
        QString refused;
        if (answer == TSyncAnswer::NoDialog) {
            QObject::connect(&unexpected, &QTimer::timeout, [&] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    refused = QString::fromLatin1(dialog->metaObject()->className());
                    dialog->reject();
                }
            });
            unexpected.start(5);
        }
        QAction* action = member.Window->Action(QStringLiteral("Act_EnterpriseSync"));
        member.Window->ActionListUpdate();
        ASSERT_TRUE(action->isEnabled()) << "offered for an open team project";
        action->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 120000)) << TakeToasts(*member.Window).join('|').toStdString();
        unexpected.stop();
        EXPECT_EQ(refused, QString()) << "a sync that needs no answer asks none";
        if (IsConflictAnswer(answer)) {
            ++member.ConflictDialogs;
            EXPECT_EQ(conflicts.size(), 1) << conflicts.join('|').toStdString();
            EXPECT_TRUE(!conflicts.isEmpty() && conflicts.first().contains(QStringLiteral("Page 2"))) << conflicts.join('|').toStdString();
        }
        if (TTeamProjectSync* after = member.Team->ProjectSync())
            after->OnFinished = nullptr;
    }

    void Edit(TMemberWindow& member, const QString& title)
    {
        As(member);
        SetModifiedMark(member.Page(title), true);
        ASSERT_TRUE(member.Window->ProjectManager()->Save());
    }

    // Anna uploads a project of three pages from her window; Ben gets a copy
    // of her file in his folder and joins the project.
    void OpenShared()
    {
        Anna.Make();
        Ben.Make();
        As(Anna);
        Anna.Window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& doc = Anna.Doc();
        doc.AddPage(doc.MainModule(), QStringLiteral("Page 1"));
        doc.AddPage(doc.MainModule(), QStringLiteral("Page 2"));
        doc.ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
        // Written once as a plain file: the team list and its folder come with the next issue.
        const QString annaFile = Anna.Folder + QStringLiteral("/shop.vd");
        Anna.Window->ProjectManager()->SaveProjectToFile(annaFile, TProjectSaveStorageType::sstNormal);
        Anna.Window->CloseProject(false);
        Anna.Window->DoOpenProjectFromFile(annaFile, false);
        ASSERT_TRUE(Anna.Window->ProjectManager() && Anna.Window->ProjectManager()->IsTeamProject());
        Sync(Anna, TSyncAnswer::Upload);
        const std::string id = Anna.Doc().EnterpriseParams().SyncID().toStdString();
        ASSERT_FALSE(id.empty()) << TakeToasts(*Anna.Window).join('|').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Anna.Page(QStringLiteral("Page 2"))->LockEidtorInfo().UserID == Anna.Account.ID
                                                 && !Anna.Page(QStringLiteral("Page 2"))->IsLockRequest(); }, 120000));
        // The marks may show the pages hers before her lock request reached
        // the service: the service holds them before they are given back.
        const std::string page2 = Anna.Page(QStringLiteral("Page 2"))->ID().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const TRawReply locks = Service.Client().Get("/coprojectlock/getlocks?id=" + id + "&Token=" + Anna.Account.Token);
            return locks.Body.find(page2) != std::string::npos;
        }, 120000));
        {
            PlvService::TSqliteDatabase database(Service.Process().DataFolder() + QStringLiteral("/service.sqlite"));
            PlvService::TTeamStore teams(database);
            teams.AddMember(teams.Find(QString::fromStdString(id))->Row, Ben.Account.ID, QStringLiteral("member"));
        }
        Service.Client().Post("/coprojectlock/freeall?Token=" + Anna.Account.Token, {TServiceClient::Field("id", id)});
        // Her upload moved her file into the team folder under the name that
        // carries the project's IDs; his copy keeps that name.
        AnnaFile = Anna.Window->ProjectManager()->FileName();
        const QString benFile = Ben.Folder + QLatin1Char('/') + QFileInfo(AnnaFile).fileName();
        ASSERT_TRUE(QFile::copy(AnnaFile, benFile));
        As(Ben);
        Ben.Window->DoOpenProjectFromFile(benFile, false);
        ASSERT_TRUE(Ben.Window->ProjectManager());
    }

    // Anna takes page 1; Ben learns of it and opens the page, covered.
    TVellPage* BenOnAPageAnnaHolds()
    {
        As(Anna);
        TVellPage* annaPage1 = Anna.Page(QStringLiteral("Page 1"));
        Anna.Team->ProjectSync()->EnterpriseLockPages(annaPage1->ID());
        EXPECT_TRUE(QTest::qWaitFor([&] { return annaPage1->LockEidtorInfo().UserID == Anna.Account.ID && !annaPage1->IsLockRequest(); },
                                    120000));
        As(Ben);
        TVellPage* benPage1 = Ben.Page(QStringLiteral("Page 1"));
        Ben.Tree()->OpenPage(benPage1);
        Ben.Team->ProjectSync()->EnterpriseGetPagesLockInfo();
        EXPECT_TRUE(QTest::qWaitFor([&] { return benPage1->LockEidtorInfo().UserID == Anna.Account.ID; }, 120000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Ben.Window->WorkScrollArea()->LockOverlay()->isHidden(); }, 20000));
        return benPage1;
    }

    TeamFixture::TTeamService Service;
    TMemberWindow Anna, Ben;
    QString AnnaFile; // her project's file once uploaded
    TMemberWindow* Current = &Anna;
    QString FSavedBase = ServiceBaseURL();
    bool FSavedPromptLock = AppOption()->IsPromptLockPage;
    bool FSavedPromptUnlock = AppOption()->IsPromptUnLockPage;
    TDialogAlertService FAlerts;
};

QAction* TreeMenuItem(const TFrm_Main& window, const char* name)
{
    for (QAction* item : window.findChild<QMenu*>(QStringLiteral("Pop_Projects"))->actions())
        if (item->objectName() == QLatin1String(name))
            return item;
    return nullptr;
}

// F2 on the page in the member's tree, the new title typed, Return.
void RenameInTree(TMemberWindow& member, TVellPage* page, const QString& title)
{
    TVellProjectTree* tree = member.Tree();
    member.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(member.Window.get()));
    TVellTreeViewItem* item = tree->FindTreeViewItem(page);
    ASSERT_TRUE(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    if (editor && editor != tree) {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, title);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
}

// A click on the page's lock mark in the member's tree, as the user makes it.
void ClickLockMark(TMemberWindow& member, TVellPage* page)
{
    TVellProjectTree* tree = member.Tree();
    TVellTreeViewItem* item = tree->FindTreeViewItem(page);
    ASSERT_TRUE(item);
    tree->scrollToItem(item);
    const QRect mark = TVellTreeItemDelegate::LockRect(tree->visualItemRect(item));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, mark.center());
}

std::string ServiceLocks(TeamFixture::TTeamService& service, const std::string& id, const std::string& token)
{
    const TRawReply locks = service.Client().Get("/coprojectlock/getlocks?id=" + id + "&Token=" + token);
    std::string out;
    if (!locks.Json.IsObject() || !locks.Json.HasMember("locks"))
        return "no answer";
    for (const auto& lock : locks.Json["locks"].GetArray())
        out += std::string(lock["pageID"].GetString()) + "=" + std::to_string(lock["userID"].GetInt64()) + ";";
    return out;
}

// A click on the covered canvas brings up the panel that says why; it shows
// in a grab of the window, where it was not before the click.
void ExpectTheCoverExplainsOnAClick(TMemberWindow& member, TVellPageWorkLockOverlay& cover)
{
    const QImage before = member.Window->grab().toImage();
    QTest::mouseClick(&cover, Qt::LeftButton, {}, cover.rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cover.LockLayer().PanelVisible(); }, 30000));
    QTest::qWait(400); // the panel fades in
    const QImage after = member.Window->grab().toImage();
    const QRectF panel = cover.LockLayer().Panel().AbsoluteRect();
    const QRect inWindow(cover.mapTo(member.Window.get(), panel.topLeft().toPoint()), panel.size().toSize());
    ASSERT_FALSE(inWindow.isEmpty());
    // The panel is white on the white page: its sign, its texts and its
    // frame are what shows, dark where the empty page was light.
    const auto darkIn = [&](const QImage& image) {
        int dark = 0;
        for (int y = inWindow.top(); y <= inWindow.bottom(); ++y)
            for (int x = inWindow.left(); x <= inWindow.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_EQ(darkIn(before), 0) << "an empty page under the cover";
    EXPECT_GT(darkIn(after), 500) << "the panel is painted in the window";
    const QString shot = ShotFolder() + QStringLiteral("/ben_tree_locked.png");
    after.save(shot);
    ::testing::Test::RecordProperty("screenshot", shot.toStdString());
}

TItemLockType LockMarkOf(TMemberWindow& member, TVellPage* page, bool& shown)
{
    TItemLockType type = TItemLockType::ltUnlock;
    QString hint;
    TVellTreeViewItem* item = member.Tree()->FindTreeViewItem(page);
    shown = item && item->LockMark(type, hint);
    return type;
}

} // namespace

TEST_F(MainWindowTeamSync, TwoMembersShareLocksChangesAndConflicts)
{
    OpenShared();
    const std::string id = Anna.Doc().EnterpriseParams().SyncID().toStdString();
    // Anna's marks still show the whole project hers from the upload: a
    // refresh shows it free, then she takes page 1 from its lock mark.
    As(Anna);
    TVellPage* annaPage1 = Anna.Page(QStringLiteral("Page 1"));
    Anna.Team->ProjectSync()->EnterpriseGetPagesLockInfo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return annaPage1->LockEidtorInfo().UserID == 0; }, 120000));
    // Once granted, a box says what holding the page means; she ticks it
    // off, and the options file keeps her choice.
    QString lockBox;
    AnswerHoldingBox(lockBox, true);
    ClickLockMark(Anna, annaPage1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return annaPage1->LockEidtorInfo().UserID == Anna.Account.ID && !annaPage1->IsLockRequest(); }, 120000))
        << TakeToasts(*Anna.Window).join('|').toStdString();
    EXPECT_TRUE(lockBox.contains(QStringLiteral("You have got the editing permission now"))) << lockBox.toStdString();
    EXPECT_FALSE(AppOption()->IsPromptLockPage);
    EXPECT_FALSE(LoadAppOptionFile(AppOptionFileName())->IsPromptLockPage);
    EXPECT_EQ(ServiceLocks(Service, id, Anna.Account.Token), annaPage1->ID().toStdString() + "=" + std::to_string(Anna.Account.ID) + ";");
    RenameInTree(Anna, annaPage1, QStringLiteral("Checkout"));
    ASSERT_EQ(annaPage1->Title(), QStringLiteral("Checkout")) << "she edits the page she holds";
    ASSERT_TRUE(Anna.Window->ProjectManager()->Save());

    // Ben sees the lock in his tree and the cover on his canvas; his click
    // on the lock mark is refused.
    As(Ben);
    TVellPage* benPage1 = Ben.Page(QStringLiteral("Page 1"));
    Ben.Team->ProjectSync()->EnterpriseGetPagesLockInfo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return benPage1->LockEidtorInfo().UserID == Anna.Account.ID; }, 120000));
    bool shown = false;
    EXPECT_EQ(LockMarkOf(Ben, benPage1, shown), TItemLockType::ltLockOthers);
    EXPECT_TRUE(shown);
    Ben.Tree()->OpenPage(benPage1);
    QTest::qWait(50);
    TVellPageWorkLockOverlay* cover = Ben.Window->WorkScrollArea()->LockOverlay();
    EXPECT_FALSE(cover->isHidden()) << "the canvas refuses edits";
    ExpectTheCoverExplainsOnAClick(Ben, *cover);
    TakeToasts(*Ben.Window);
    ClickLockMark(Ben, benPage1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TakeToasts(*Ben.Window).contains(MessageText(TVellMessageID::msgTeamLockHeldByOthersHint)); }, 120000));
    EXPECT_EQ(benPage1->LockEidtorInfo().UserID, Anna.Account.ID);
    RenameInTree(Ben, benPage1, QStringLiteral("Basket"));
    EXPECT_EQ(benPage1->Title(), QStringLiteral("Page 1")) << "the tree refuses an edit of a page another member holds";

    // Anna syncs, sending her change from the dialog; Ben's lock waits until
    // he has the new version; he syncs and gets page 1 without being asked.
    Sync(Anna, TSyncAnswer::Sync);
    EXPECT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 2) << TakeToasts(*Anna.Window).join('|').toStdString();
    As(Ben);
    TVellPage* benPage2 = Ben.Page(QStringLiteral("Page 2"));
    ClickLockMark(Ben, benPage2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TakeToasts(*Ben.Window).contains(MessageText(TVellMessageID::msgTeamLockNewerVersionHint)); }, 120000));
    EXPECT_EQ(benPage2->LockEidtorInfo().UserID, 0);
    EXPECT_EQ(ServiceLocks(Service, id, Ben.Account.Token), Anna.Page(QStringLiteral("Checkout"))->ID().toStdString() + "=" + std::to_string(Anna.Account.ID) + ";");
    Sync(Ben, TSyncAnswer::NoDialog);
    ASSERT_TRUE(Ben.Page(QStringLiteral("Checkout"))) << "Anna's edit reached Ben";
    EXPECT_EQ(Ben.Page(QStringLiteral("Checkout"))->RandomCode(), Anna.Page(QStringLiteral("Checkout"))->RandomCode());

    // Both change page 2, twice: Ben keeps his version once, then takes
    // Anna's. Changes to send are shown in the dialog first; changes only
    // to take are merged without asking.
    for (const bool keepMine : {true, false}) {
        Edit(Anna, QStringLiteral("Page 2"));
        Edit(Ben, QStringLiteral("Page 2"));
        const QString annaCode = Anna.Page(QStringLiteral("Page 2"))->RandomCode();
        const QString benCode = Ben.Page(QStringLiteral("Page 2"))->RandomCode();
        ASSERT_NE(annaCode, benCode);
        Sync(Anna, TSyncAnswer::Sync);
        Sync(Ben, keepMine ? TSyncAnswer::KeepMine : TSyncAnswer::TakeTheirs);
        Sync(Anna, TSyncAnswer::NoDialog);
        EXPECT_EQ(Ben.Page(QStringLiteral("Page 2"))->RandomCode(), keepMine ? benCode : annaCode) << "keep mine " << keepMine;
        EXPECT_EQ(Anna.Page(QStringLiteral("Page 2"))->RandomCode(), keepMine ? benCode : annaCode) << "keep mine " << keepMine;
    }
    EXPECT_EQ(Ben.ConflictDialogs, 2);

    // Anna closes the project: her locks are freed and Ben takes page 1 from its mark.
    As(Anna);
    ASSERT_TRUE(Anna.Window->CloseProject(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ServiceLocks(Service, id, Ben.Account.Token).empty(); }, 120000));
    As(Ben);
    TVellPage* benPage1Now = Ben.Page(QStringLiteral("Checkout"));
    // No box this time: Anna ticked it off for this program.
    ClickLockMark(Ben, benPage1Now);
    ASSERT_TRUE(QTest::qWaitFor([&] { return benPage1Now->LockEidtorInfo().UserID == Ben.Account.ID && !benPage1Now->IsLockRequest(); }, 120000))
        << TakeToasts(*Ben.Window).join('|').toStdString();
    EXPECT_EQ(ServiceLocks(Service, id, Ben.Account.Token), benPage1Now->ID().toStdString() + "=" + std::to_string(Ben.Account.ID) + ";");
    Ben.Tree()->OpenPage(benPage1Now);
    QTest::qWait(50);
    EXPECT_TRUE(cover->isHidden()) << "his own page is editable";

    // He gives it back from the tree's menu.
    TVellProjectTree* benTree = Ben.Tree();
    QTest::mouseClick(benTree->viewport(), Qt::LeftButton, {}, benTree->visualItemRect(benTree->FindTreeViewItem(benPage1Now)).center());
    Ben.Window->Pop_ProjectsPopup();
    QAction* lockItem = TreeMenuItem(*Ben.Window, "Mu_ProjectLockPage");
    QAction* unlockItem = TreeMenuItem(*Ben.Window, "Mu_ProjectUnLockPage");
    ASSERT_TRUE(lockItem && unlockItem);
    EXPECT_TRUE(unlockItem->isVisible() && unlockItem->isEnabled());
    EXPECT_FALSE(lockItem->isEnabled()) << "a page he holds";
    // The unlock has a box of its own, still on; he leaves it on.
    QString unlockBox;
    AnswerHoldingBox(unlockBox, false);
    unlockItem->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return benPage1Now->LockEidtorInfo().UserID == 0 && !benPage1Now->IsLockRequest(); }, 120000))
        << TakeToasts(*Ben.Window).join('|').toStdString();
    EXPECT_TRUE(unlockBox.contains(QStringLiteral("You have ended editing now"))) << unlockBox.toStdString();
    EXPECT_TRUE(AppOption()->IsPromptUnLockPage);
    EXPECT_EQ(ServiceLocks(Service, id, Ben.Account.Token), "");
    Ben.Window->Pop_ProjectsPopup();
    EXPECT_TRUE(lockItem->isEnabled());
    EXPECT_FALSE(unlockItem->isEnabled());
}

// A lock still on its way when the project closes is answered before the
// locks are given back, so none stays behind; and a program that ends gives
// the locks back although no turn of the event loop follows the close.
TEST_F(MainWindowTeamSync, ClosingOrQuittingGivesEveryLockBack)
{
    OpenShared();
    const std::string id = Anna.Doc().EnterpriseParams().SyncID().toStdString();
    As(Anna);
    Anna.Team->ProjectSync()->EnterpriseLockPages(Anna.Page(QStringLiteral("Page 1"))->ID());
    ASSERT_TRUE(Anna.Window->CloseProject(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Anna.Team->IsReleasingLocks(); }, 120000));
    EXPECT_EQ(ServiceLocks(Service, id, Ben.Account.Token), "");

    Anna.Window->DoOpenProjectFromFile(AnnaFile, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Anna.Team->ProjectSync() != nullptr; }, 120000));
    TVellPage* page2 = Anna.Page(QStringLiteral("Page 2"));
    Anna.Team->ProjectSync()->EnterpriseLockPages(page2->ID());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ServiceLocks(Service, id, Ben.Account.Token).empty() && !page2->IsLockRequest(); }, 120000));
    // File > Exit, then the program's end: no event loop runs in between.
    ASSERT_TRUE(Anna.Window->close());
    Anna.Team.reset();
    EXPECT_EQ(ServiceLocks(Service, id, Ben.Account.Token), "");
}

// Anna keeps a thumbnail of page 2; Ben fills the page with buttons and
// syncs. Once Anna has synchronised, the preview beside her page tree shows
// the page as Ben left it, not the picture she kept of the old page.
TEST_F(MainWindowTeamSync, AMergedPagePreviewShowsItsNewContent)
{
    OpenShared();
    As(Anna);
    TVellPage* annaPage2 = Anna.Page(QStringLiteral("Page 2"));
    SetModifiedMark(annaPage2, true);
    const QColor oldColour(0x41, 0xC7, 0xD6);
    QImage old(160, 120, QImage::Format_ARGB32);
    old.fill(oldColour);
    annaPage2->SetThumb(old);
    ASSERT_TRUE(Anna.Window->ProjectManager()->Save());
    Sync(Anna, TSyncAnswer::Sync);
    Sync(Ben, TSyncAnswer::NoDialog);

    As(Ben);
    TVellPage* benPage2 = Ben.Page(QStringLiteral("Page 2"));
    {
        QFile buttons(TestSupport::FixturePath(QStringLiteral("editor/three_coms_page.xml")));
        ASSERT_TRUE(buttons.open(QIODevice::ReadOnly));
        QBuffer content;
        content.setData(buttons.readAll());
        content.open(QIODevice::ReadOnly);
        benPage2->PageDocument()->LoadFromStream(content);
    }
    SetModifiedMark(benPage2, true);
    ASSERT_TRUE(Ben.Window->ProjectManager()->Save());
    Sync(Ben, TSyncAnswer::Sync);
    Sync(Anna, TSyncAnswer::NoDialog);
    As(Anna);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Anna.Team->MergedPreviews().IsPainting(); }, 120000));

    // The pointer over page 2 in Anna's tree.
    TVellProjectTree* tree = Anna.Tree();
    TVellTreeViewItem* item = tree->FindTreeViewItem(Anna.Page(QStringLiteral("Page 2")));
    ASSERT_TRUE(item);
    tree->scrollToItem(item);
    Anna.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Anna.Window.get()));
    const QRect row = tree->visualItemRect(item);
    QTest::mouseMove(tree->viewport(), row.center() - QPoint(0, 2));
    QTest::mouseMove(tree->viewport(), row.center());
    TPageZoomer* zoomer = tree->PageZoomer();
    ASSERT_TRUE(zoomer && zoomer->isVisible()) << "a preview of the merged page";
    const QImage shot = Anna.Window->grab().toImage();
    const QRectF picture = zoomer->PictureRect().translated(zoomer->mapTo(Anna.Window.get(), QPoint(0, 0)));
    int stale = 0, dark = 0;
    for (int y = int(picture.top()); y < int(picture.bottom()); ++y)
        for (int x = int(picture.left()); x < int(picture.right()); ++x) {
            const QColor c = shot.pixelColor(x, y);
            stale += c == oldColour;
            dark += qGray(c.rgb()) < 128;
        }
    EXPECT_EQ(stale, 0) << "the thumbnail of the old page";
    EXPECT_GT(dark, 20) << "Ben's buttons";
    shot.save(ShotFolder() + QStringLiteral("/anna_merged_preview.png"));
}

// The member's own pointer over a page in his tree: the pop-up it brings up.
TPageZoomer* HoverPage(TMemberWindow& member, TVellPage* page)
{
    TVellProjectTree* tree = member.Tree();
    TVellTreeViewItem* item = tree->FindTreeViewItem(page);
    if (!item)
        return nullptr;
    tree->scrollToItem(item);
    const QRect row = tree->visualItemRect(item);
    QTest::mouseMove(tree->viewport(), row.center() - QPoint(0, 2));
    QTest::mouseMove(tree->viewport(), row.center());
    TPageZoomer* zoomer = tree->PageZoomer();
    return zoomer && zoomer->isVisible() ? zoomer : nullptr;
}

// Ben's page pop-up names who changed each page last: himself by his nick
// name, Anna by the name the team knows her by, and someone the team's
// member list does not hold as unknown; never a member number. The name
// and the date are drawn whole beside the narrow picture of a phone page.
TEST_F(MainWindowTeamSync, ThePagePopUpNamesThePagesLastEditor)
{
    OpenShared();
    Edit(Anna, QStringLiteral("Page 2"));
    Sync(Anna, TSyncAnswer::Sync);
    Sync(Ben, TSyncAnswer::NoDialog);
    Ben.Nick = QStringLiteral("Benjamin");
    Edit(Ben, QStringLiteral("Page 1"));
    As(Ben);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ben.Doc().EnterpriseParams().MemberList().size() == 2; }, 120000))
        << "the members, fetched when the project opened";
    // The pointer goes to the window on top where it stands: Anna's lies
    // over his on this one screen.
    Anna.Window->hide();
    Ben.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Ben.Window.get()));
    QImage thumb(90, 160, QImage::Format_ARGB32); // a phone page's picture
    thumb.fill(Qt::white);
    const struct {
        const char* page;
        qint64 lastEditor;
        const char* shown;
    } cases[] = {
        {"Page 1", Ben.Account.ID, "Last editor: Benjamin"},
        {"Page 2", Anna.Account.ID, "Last editor: anna"},
        {"Page 1", Service.Carl().ID, "Last editor: Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TVellPage* page = Ben.Page(QString::fromLatin1(c.page));
        ASSERT_TRUE(page);
        if (c.lastEditor == Service.Carl().ID)
            page->SetLastEditor(int(c.lastEditor)); // someone who has left the team since
        EXPECT_EQ(page->LastEditor(), c.lastEditor);
        page->SetThumb(thumb);
        Ben.Tree()->CloseZoomer();
        TPageZoomer* zoomer = HoverPage(Ben, page);
        ASSERT_TRUE(zoomer) << "the pop-up beside the tree";
        EXPECT_EQ(zoomer->Author(), QString::fromLatin1(c.shown));
        const QFontMetrics metrics(zoomer->font());
        const QString date = MessageFormat(TVellMessageID::msgPageZoomerModificationDate,
                                           {zoomer->ModifiedTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))});
        for (const QString& line : {zoomer->Author(), date})
            EXPECT_LE(metrics.horizontalAdvance(line), zoomer->width() - 24) << "cut: " << line.toStdString();
        // The name is painted in the band under the picture.
        const QImage shot = Ben.Window->grab().toImage();
        const QRectF picture = zoomer->PictureRect();
        const QRect band = QRect(zoomer->mapTo(Ben.Window.get(), QPoint(12, int(picture.bottom()) + 12)), QSize(zoomer->width() - 24, 16));
        int dark = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 128;
        EXPECT_GT(dark, 20) << "the author line";
    }
}

// Both change page 2 and Anna, once she has sent hers, holds the page: Ben
// keeps his version, the service refuses it, and Ben is told why; his
// change stays, still to be sent.
TEST_F(MainWindowTeamSync, KeepingMineOnAPageAnotherMemberHoldsSaysWhy)
{
    OpenShared();
    const std::string id = Anna.Doc().EnterpriseParams().SyncID().toStdString();
    Edit(Anna, QStringLiteral("Page 2"));
    Edit(Ben, QStringLiteral("Page 2"));
    const QString benCode = Ben.Page(QStringLiteral("Page 2"))->RandomCode();
    Sync(Anna, TSyncAnswer::Sync);
    As(Anna);
    TVellPage* annaPage2 = Anna.Page(QStringLiteral("Page 2"));
    Anna.Team->ProjectSync()->EnterpriseLockPages(annaPage2->ID());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ServiceLocks(Service, id, Anna.Account.Token) == annaPage2->ID().toStdString() + "=" + std::to_string(Anna.Account.ID) + ";"; }, 120000));

    TakeToasts(*Ben.Window);
    Sync(Ben, TSyncAnswer::KeepMine);
    const QStringList told = TakeToasts(*Ben.Window);
    EXPECT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(!told.isEmpty() && told.first().contains(QStringLiteral("Page 2")) && told.first().contains(QStringLiteral("another member")))
        << told.join('|').toStdString();
    As(Ben);
    EXPECT_EQ(Ben.Page(QStringLiteral("Page 2"))->RandomCode(), benCode) << "his version stays";
    EXPECT_EQ(Ben.Team->ProjectSync()->SyncState(), TEnterpriseProjectSyncState::psNeedSync);
}

// Ben does not sync: the page Anna takes shows as hers in his tree (its
// mark's tip names her), his canvas covers it, and his drop of a page into
// it says who edits it instead of doing nothing.
TEST_F(MainWindowTeamSync, OtherMembersLocksShowWithoutASync)
{
    OpenShared();
    As(Ben);
    Ben.Team->SetLockRefreshInterval(50);
    TVellPage* benPage1 = Ben.Page(QStringLiteral("Page 1"));
    TVellPage* benPage2 = Ben.Page(QStringLiteral("Page 2"));
    Ben.Team->ProjectSync()->EnterpriseLockPages(benPage2->ID());
    ASSERT_TRUE(QTest::qWaitFor([&] { return benPage2->LockEidtorInfo().UserID == Ben.Account.ID && !benPage2->IsLockRequest(); }, 120000));
    Ben.Tree()->OpenPage(benPage1);

    As(Anna);
    Anna.Team->ProjectSync()->EnterpriseLockPages(Anna.Page(QStringLiteral("Page 1"))->ID());
    As(Ben);
    bool shown = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return LockMarkOf(Ben, benPage1, shown) == TItemLockType::ltLockOthers; }, 120000));
    EXPECT_TRUE(shown);
    EXPECT_EQ(benPage1->LockEidtorInfo().UserName, QStringLiteral("anna"));
    EXPECT_FALSE(Ben.Window->WorkScrollArea()->LockOverlay()->isHidden());
    EXPECT_EQ(benPage2->LockEidtorInfo().UserID, Ben.Account.ID) << "his own lock stays through the refreshes";

    // The tip over the mark.
    TVellProjectTree* tree = Ben.Tree();
    const QRect mark = TVellTreeItemDelegate::LockRect(tree->visualItemRect(tree->FindTreeViewItem(benPage1)));
    QHelpEvent help(QEvent::ToolTip, mark.center(), tree->viewport()->mapToGlobal(mark.center()));
    QCoreApplication::sendEvent(tree->viewport(), &help);
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("anna is editing this page."))) << QToolTip::text().toStdString();
    QToolTip::hideText();

    // Page 2 dropped into page 1.
    TakeToasts(*Ben.Window);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->FindTreeViewItem(benPage2)).center());
    tree->BuildDragList();
    ASSERT_FALSE(tree->DragList().isEmpty());
    TVellTreeViewItem* target = tree->FindTreeViewItem(benPage1);
    tree->SetDragData({target, target, TDragMarker::DmEnter, nullptr});
    EXPECT_FALSE(tree->DropSource(&tree->DragList()));
    EXPECT_EQ(TakeToasts(*Ben.Window), QStringList{QStringLiteral("anna is editing this page.")});
    EXPECT_EQ(benPage2->ParentNode(), benPage1->ParentNode()) << "nothing moved";
}

// A sync that takes another member's change reads the project again: the
// page tree's tool bar comes back as it was, not all disabled.
TEST_F(MainWindowTeamSync, TheTreeToolBarStaysUsableAfterASyncReloads)
{
    OpenShared();
    const auto toolBar = [](TMemberWindow& member) {
        TVellProjectTree* tree = member.Tree();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->FindTreeViewItem(member.Page(QStringLiteral("Page 1")))).center());
        QCoreApplication::processEvents();
        QStringList enabled;
        auto* bar = member.Window->findChild<QWidget*>(QStringLiteral("Pnl_ProjectToolbar"));
        // A button the panel has no room for is offered behind the bar's "more".
        const QList<QWidget*> behindMore = bar->findChild<TQxPanel*>(QStringLiteral("QxPanel1"))->PopupList();
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            if ((button->isVisible() || behindMore.contains(button)) && button->isEnabled())
                enabled << button->objectName();
        enabled.sort();
        return enabled;
    };
    As(Anna);
    TVellPage* page1 = Anna.Page(QStringLiteral("Page 1"));
    Anna.Team->ProjectSync()->EnterpriseLockPages(page1->ID());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page1->LockEidtorInfo().UserID == Anna.Account.ID && !page1->IsLockRequest(); }, 120000));
    const QStringList before = toolBar(Anna);
    ASSERT_TRUE(before.contains(QStringLiteral("Btn_NewPage"))) << before.join('|').toStdString();
    Edit(Ben, QStringLiteral("Page 2"));
    Sync(Ben, TSyncAnswer::Sync);
    Sync(Anna, TSyncAnswer::NoDialog);
    As(Anna);
    TVellPage* again = Anna.Page(QStringLiteral("Page 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return again->LockEidtorInfo().UserID == Anna.Account.ID; }, 120000)) << "her lock, read again";
    const QStringList after = toolBar(Anna);
    for (const char* name : {"Btn_NewPage", "BtnNewFolder", "Btn_Search", "Btn_ShowPageTrash"})
        EXPECT_TRUE(after.contains(QLatin1String(name))) << name << ": " << after.join('|').toStdString();
}

// The cover over a page Ben may not edit follows the page shown: it goes
// on a page he holds, and it never stays over the personal project he
// makes next.
TEST_F(MainWindowTeamSync, TheCoverFollowsThePageAndLeavesWithTheTeamProject)
{
    OpenShared();
    As(Ben);
    TVellPage* benPage1 = Ben.Page(QStringLiteral("Page 1"));
    TVellPage* benPage2 = Ben.Page(QStringLiteral("Page 2"));
    Ben.Team->ProjectSync()->EnterpriseLockPages(benPage2->ID());
    ASSERT_TRUE(QTest::qWaitFor([&] { return benPage2->LockEidtorInfo().UserID == Ben.Account.ID && !benPage2->IsLockRequest(); }, 120000));
    TVellPageWorkLockOverlay* cover = Ben.Window->WorkScrollArea()->LockOverlay();
    Ben.Tree()->OpenPage(benPage1);
    QTest::qWait(50);
    EXPECT_TRUE(cover->isVisible()) << "a page nobody gave him";
    Ben.Tree()->OpenPage(benPage2);
    QTest::qWait(50);
    EXPECT_FALSE(cover->isVisible()) << "the page he holds";
    Ben.Tree()->OpenPage(benPage1);
    QTest::qWait(50);
    ASSERT_TRUE(cover->isVisible());

    Ben.Window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ben.Window->ProjectManager() && !Ben.Window->ProjectManager()->IsTeamProject(); }, 120000));
    QTest::qWait(50);
    EXPECT_FALSE(cover->isVisible()) << "a personal project is never covered";
    EXPECT_TRUE(cover->isHidden());
}

// Anna deletes page 2, which the service has, and brings it back from the
// recycle bin under page 1 with the strip's "Move to": it comes back as a new
// page beside the old one's deletion, so her sync goes through, Ben gets
// it, and the syncs after it go through as well.
TEST_F(MainWindowTeamSync, APageBroughtBackFromTheRecycleBinDoesNotBlockTheSyncs)
{
    OpenShared();
    As(Anna);
    TVellPage* page1 = Anna.Page(QStringLiteral("Page 1"));
    TVellPage* page2 = Anna.Page(QStringLiteral("Page 2"));
    const QString oldID = page2->ID();
    for (TVellPage* page : {page1, page2}) {
        Anna.Team->ProjectSync()->EnterpriseLockPages(page->ID());
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->LockEidtorInfo().UserID == Anna.Account.ID && !page->IsLockRequest(); }, 120000));
    }
    // Deleted from the tree with the Delete key, the box answered Yes.
    TVellProjectTree* tree = Anna.Tree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->FindTreeViewItem(page2)).center());
    WhenModalShownWithin(20000, [](QDialog* box) {
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Yes"))
                return QTest::mouseClick(button, Qt::LeftButton);
        ADD_FAILURE() << "no Yes in " << box->windowTitle().toStdString();
        box->reject();
    });
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Delete);
    ASSERT_EQ(Anna.Page(QStringLiteral("Page 2")), nullptr) << "in the recycle bin";
    ASSERT_TRUE(Anna.Window->ProjectManager()->Save());

    // The strip's first row, then "Move to" page 1.
    auto& trash = *static_cast<TFrame_TrashDisplay*>(Anna.Window->ProjectManager()->TrashDisplay());
    trash.DisplayTrash();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trash.IsRefreshPending(); }, 20000));
    ASSERT_EQ(trash.Lst_Trash->count(), 1);
    QTest::mouseClick(trash.Lst_Trash->viewport(), Qt::LeftButton, {},
                      trash.Lst_Trash->visualItemRect(trash.Lst_Trash->item(0)).center());
    const QString target = page1->ID();
    trash.SetTargetChooser([target] { return target; });
    for (QAction* action : trash.Popup_Trash->actions())
        if (action->objectName() == QLatin1String("Mem_MoveTo"))
            action->trigger();
    TVellPage* back = Anna.Page(QStringLiteral("Page 2"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ParentNode(), page1);
    EXPECT_NE(back->ID(), oldID) << "a new page to the service";
    EXPECT_TRUE(Anna.Doc().TrashModule()->NodeItems().isEmpty());
    ASSERT_TRUE(Anna.Window->ProjectManager()->Save());
    const QString backID = back->ID();

    Sync(Anna, TSyncAnswer::Sync);
    EXPECT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 2) << TakeToasts(*Anna.Window).join('|').toStdString();
    Sync(Ben, TSyncAnswer::NoDialog);
    TVellPage* benBack = Ben.Page(QStringLiteral("Page 2"));
    ASSERT_NE(benBack, nullptr) << TakeToasts(*Ben.Window).join('|').toStdString();
    EXPECT_EQ(benBack->ID(), backID);
    EXPECT_EQ(benBack->ParentNode(), Ben.Page(QStringLiteral("Page 1")));

    // The next change of hers goes through too.
    Edit(Anna, QStringLiteral("Page 1"));
    Sync(Anna, TSyncAnswer::Sync);
    EXPECT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 3) << TakeToasts(*Anna.Window).join('|').toStdString();
}

namespace {

// The component library's row of a kind, as its list offers it to a drag.
QMimeData* LibraryRowDrag(const QWidget& window, const QString& typeID)
{
    for (QListWidget* list : window.findChildren<QListWidget*>())
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toString() == typeID)
                return list->model()->mimeData({list->model()->index(row, 0)});
    return nullptr;
}

// Dark pixels of a grab inside a rectangle of the window.
int DarkPixels(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

// A Button dragged from the library onto the page Anna holds lands nowhere,
// and the canvas says why, naming Anna as her lock mark does: before, the
// drop did nothing and said nothing.
TEST_F(MainWindowTeamSync, ADropOnAPageAnotherMemberHoldsSaysWhoHoldsIt)
{
    OpenShared();
    TVellPage* page = BenOnAPageAnnaHolds();
    TVellPageWorkLockOverlay* cover = Ben.Window->WorkScrollArea()->LockOverlay();
    ASSERT_FALSE(cover->LockLayer().PanelVisible());
    const qsizetype before = Ben.Window->PageWorker()->RootGroup()->Items().size();
    const QImage shownBefore = Ben.Window->grab().toImage();

    std::unique_ptr<QMimeData> drag(LibraryRowDrag(*Ben.Window, QStringLiteral("Button")));
    ASSERT_TRUE(drag);
    QWidget* viewport = Ben.Window->WorkScrollArea()->viewport();
    const QPoint dropAt = viewport->mapFromGlobal(Ben.Window->PageWorker()->RootGroup()->LocalToScreen(QPointF(40, 40)).toPoint());
    ASSERT_TRUE(viewport->rect().contains(dropAt));
    QDragEnterEvent enter(dropAt, Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(dropAt), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    QApplication::processEvents();

    EXPECT_EQ(Ben.Window->PageWorker()->RootGroup()->Items().size(), before) << "nothing lands on her page";
    EXPECT_EQ(Ben.Window->PageWorker()->CurrentPage(), page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cover->LockLayer().PanelVisible(); }, 20000)) << "the drop is answered";
    EXPECT_EQ(cover->LockLayer().MessageLine().Text(), QStringLiteral("anna is editing this page."));
    QTest::qWait(400); // the panel fades in
    const QImage shown = Ben.Window->grab().toImage();
    const QRectF panel = cover->LockLayer().Panel().AbsoluteRect();
    const QRect inWindow(cover->mapTo(Ben.Window.get(), panel.topLeft().toPoint()), panel.size().toSize());
    EXPECT_EQ(DarkPixels(shownBefore, inWindow), 0) << "an empty page under the cover";
    EXPECT_GT(DarkPixels(shown, inWindow), 500) << "the panel with its words is painted in the window";
    shown.save(ShotFolder() + QStringLiteral("/ben_drop_on_held_page.png"));
}

// The outline is grey over a page Ben may not edit, and only there: the
// next project he opens, a personal one, has a plain outline (before, it
// stayed grey until the program restarted), and the team page opened again
// is grey again without another word from the service.
TEST_F(MainWindowTeamSync, TheOutlineIsGreyOnlyOverAPageAnotherMemberHolds)
{
    OpenShared();
    BenOnAPageAnnaHolds();
    QWidget* grey = Ben.Window->findChild<QWidget*>(QStringLiteral("Lay_Outline"))->findChild<QWidget*>(QStringLiteral("FLockLayer"));
    ASSERT_TRUE(grey);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grey->isHidden(); }, 20000)) << "grey over Anna's page";

    const QString teamFile = Ben.Window->ProjectManager()->FileName();
    Ben.Window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ben.Window->ProjectManager() && !Ben.Window->ProjectManager()->IsTeamProject(); }, 120000));
    SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    ASSERT_TRUE(Ben.Window->PageWorker()->CurrentPage());
    QApplication::processEvents();
    EXPECT_TRUE(grey->isHidden()) << "a personal project's outline takes edits";
    const QImage outline = Ben.Window->findChild<QWidget*>(QStringLiteral("Lay_Outline"))->grab().toImage();
    outline.save(ShotFolder() + QStringLiteral("/ben_outline_after_held_page.png"));

    ASSERT_TRUE(Ben.Window->CloseProject(false));
    Ben.Window->DoOpenProjectFromFile(teamFile, false);
    As(Ben);
    TVellPage* again = Ben.Page(QStringLiteral("Page 1"));
    ASSERT_TRUE(again);
    Ben.Tree()->OpenPage(again);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ben.Team->ProjectSync() != nullptr; }, 20000));
    Ben.Team->ProjectSync()->EnterpriseGetPagesLockInfo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again->LockEidtorInfo().UserID == Anna.Account.ID; }, 120000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grey->isHidden(); }, 20000)) << "grey over her page again";
}

// Ben keeps his version of a page both changed, clicks Sync and refuses
// the box that asks for the word "mine" with Escape: the sync dialog has
// the keyboard again, so his next key (Escape) cancels it. Before, the keys
// went to no window at all.
TEST_F(MainWindowTeamSync, TheSyncDialogHasTheKeyboardBackAfterTheTypedWordIsRefused)
{
    OpenShared();
    Edit(Anna, QStringLiteral("Page 2"));
    Edit(Ben, QStringLiteral("Page 2"));
    Sync(Anna, TSyncAnswer::Sync);
    As(Ben);
    TTeamProjectSync* sync = Ben.Team->ProjectSync();
    ASSERT_TRUE(sync);
    bool finished = false;
    sync->OnFinished = [&] { finished = true; };
    bool refused = false, keysBack = false, closedByKey = false;
    WhenModalShownWithin(20000, [&](QDialog* shown) {
        auto* dialog = dynamic_cast<TFrm_EnterpriseSyncDlg*>(shown);
        if (!dialog) {
            ADD_FAILURE() << "another dialog: " << shown->windowTitle().toStdString();
            shown->reject();
            return;
        }
        ClickMark(dialog->MineRadio());
        WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* box) {
            refused = dynamic_cast<TFrm_Input*>(box) != nullptr;
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        });
        QTest::mouseClick(dialog->SyncButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible()) << "a refused word keeps the dialog open";
        keysBack = QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, 5000);
        // The key goes where the keyboard is, as the user's key would.
        if (QWindow* focus = QGuiApplication::focusWindow())
            QTest::keyClick(focus, Qt::Key_Escape);
        closedByKey = QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000);
        if (!closedByKey)
            dialog->reject();
    });
    Ben.Window->ActionListUpdate();
    Ben.Window->Action(QStringLiteral("Act_EnterpriseSync"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 120000)) << TakeToasts(*Ben.Window).join('|').toStdString();
    sync->OnFinished = nullptr;
    EXPECT_TRUE(refused) << "the box that asks for the word";
    EXPECT_TRUE(keysBack) << "the sync dialog has the keyboard again";
    EXPECT_TRUE(closedByKey) << "Escape cancels the sync dialog";
    EXPECT_EQ(Ben.Doc().EnterpriseParams().SyncVersion(), 1) << "a cancelled sync sends nothing";
}

namespace {

// The IDs of the main module's pages as the document holds them.
QStringList DocumentOrder(const TMemberWindow& member)
{
    QStringList ids;
    for (TVellAbstractNode* node : member.Doc().MainModule()->NodeItems())
        ids << node->ID();
    return ids;
}

// The IDs of the rows under the main module's row, top to bottom, each
// checked against the outline number its caption shows.
QStringList RowOrder(const TMemberWindow& member)
{
    QStringList ids;
    TVellTreeViewItem* main = member.Tree()->MainModuleItem();
    for (int i = 0; i < main->childCount(); ++i) {
        TVellTreeViewItem* row = main->ChildItem(i);
        if (row->isHidden())
            continue;
        ids << row->DataSource()->ID();
        EXPECT_EQ(row->DataSource()->IndexTitle(), QString::number(ids.size())) << row->Caption().toStdString();
        if (member.Doc().ProjectParam().Params.FIsShowIndexTitle)
            EXPECT_TRUE(row->Caption().startsWith(QString::number(ids.size()) + QLatin1Char(' '))) << row->Caption().toStdString();
    }
    return ids;
}

QPoint RowCentre(TMemberWindow& member, TVellAbstractNode* node)
{
    TVellProjectTree* tree = member.Tree();
    TVellTreeViewItem* item = tree->FindTreeViewItem(node);
    EXPECT_TRUE(item);
    tree->scrollToItem(item);
    return item ? tree->visualItemRect(item).center() : QPoint();
}

} // namespace

// Anna changes the page order of the shared project in her tree: Ctrl+Up,
// a drag with the mouse, "Insert page" above a page and a clone. Her
// document takes each order the tree shows, with outline numbers that agree
// with the rows; her sync sends it and keeps it, Ben's sync brings it, and
// his file opened again keeps it. Before, the tree showed the new order
// while the document, the file and Ben kept the old one.
TEST_F(MainWindowTeamSync, PagesReorderedInTheTreeKeepTheirOrderThroughSyncAndReopen)
{
    OpenShared();
    AppOption()->IsPromptLockPage = false;
    As(Anna);
    Anna.Doc().ProjectParam().Params.FIsShowIndexTitle = true;
    QList<TVellAbstractNode*> pages = Anna.Doc().MainModule()->NodeItems();
    ASSERT_EQ(pages.size(), 3);
    TVellAbstractNode* home = pages[0];
    TVellAbstractNode* one = pages[1];
    TVellAbstractNode* two = pages[2];
    Anna.Team->ProjectSync()->EnterpriseGetPagesLockInfo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return two->LockEidtorInfo().UserID == 0; }, 120000));
    for (TVellAbstractNode* page : {home, one, two}) {
        ClickLockMark(Anna, static_cast<TVellPage*>(page));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->LockEidtorInfo().UserID == Anna.Account.ID && !page->IsLockRequest(); }, 120000))
            << TakeToasts(*Anna.Window).join('|').toStdString();
    }
    TVellProjectTree* tree = Anna.Tree();
    Anna.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Anna.Window.get()));

    // Ctrl+Up on page 2.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, RowCentre(Anna, two));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Up, Qt::ControlModifier);
    const QStringList afterKey{home->ID(), two->ID(), one->ID()};
    EXPECT_EQ(RowOrder(Anna), afterKey);
    EXPECT_EQ(DocumentOrder(Anna), afterKey);

    // Home dragged onto the lower half of page 1: after it.
    const QPoint press = RowCentre(Anna, home);
    const QPoint drop(tree->visualItemRect(tree->FindTreeViewItem(one)).left() + 8, RowCentre(Anna, one).y() + 4);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, press);
    QTest::mouseMove(tree->viewport(), press + QPoint(0, 8));
    QTest::mouseMove(tree->viewport(), drop);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, drop);
    const QStringList afterDrag{two->ID(), one->ID(), home->ID()};
    EXPECT_EQ(RowOrder(Anna), afterDrag);
    EXPECT_EQ(DocumentOrder(Anna), afterDrag);

    // "Insert page" from the tree's menu on page 1 puts a new page above it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, RowCentre(Anna, one));
    Anna.Window->Pop_ProjectsPopup();
    QAction* insert = TreeMenuItem(*Anna.Window, "Mu_InsertPage");
    ASSERT_TRUE(insert && insert->isEnabled());
    insert->trigger();
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != tree)
        QTest::keyClick(editor, Qt::Key_Escape);
    QStringList rows = RowOrder(Anna);
    ASSERT_EQ(rows.size(), 4);
    const QString inserted = rows[1];
    EXPECT_EQ(rows, (QStringList{two->ID(), inserted, one->ID(), home->ID()}));
    EXPECT_EQ(DocumentOrder(Anna), rows);

    // "Clone" from the menu on page 2: its copy follows it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, RowCentre(Anna, two));
    Anna.Window->Pop_ProjectsPopup();
    QAction* clone = TreeMenuItem(*Anna.Window, "Mu_ProjectClone");
    ASSERT_TRUE(clone && clone->isEnabled());
    clone->trigger();
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != tree)
        QTest::keyClick(editor, Qt::Key_Escape);
    rows = RowOrder(Anna);
    ASSERT_EQ(rows.size(), 5);
    const QStringList expected{two->ID(), rows[1], inserted, one->ID(), home->ID()};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(DocumentOrder(Anna), expected);

    // Her sync sends the order and keeps it; Ben's brings it; his file
    // opened again keeps it.
    Sync(Anna, TSyncAnswer::Sync);
    EXPECT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 2) << TakeToasts(*Anna.Window).join('|').toStdString();
    EXPECT_EQ(DocumentOrder(Anna), expected) << "after her reload";
    EXPECT_EQ(RowOrder(Anna), expected);
    Sync(Ben, TSyncAnswer::NoDialog);
    EXPECT_EQ(DocumentOrder(Ben), expected);
    EXPECT_EQ(RowOrder(Ben), expected);
    const QString benFile = Ben.Window->ProjectManager()->FileName();
    ASSERT_TRUE(Ben.Window->CloseProject(false));
    Ben.Window->DoOpenProjectFromFile(benFile, false);
    ASSERT_TRUE(Ben.Window->ProjectManager());
    EXPECT_EQ(DocumentOrder(Ben), expected) << "reopened";
    EXPECT_EQ(RowOrder(Ben), expected);
}

// Both change page 2; Ben takes Anna's version in the sync dialog. His own
// version went into a backup just before the merge: his backup list shows
// it as a synchronisation backup, and it holds his page 2. Before, the merge
// wrote over his page with no backup at all.
TEST_F(MainWindowTeamSync, TakingTheirsKeepsMyVersionInABackupTheBackupListShows)
{
    QDir(GetBackupFolder()).removeRecursively();
    const auto cleanUp = qScopeGuard([] { QDir(GetBackupFolder()).removeRecursively(); });
    Ben.RealBackups = true;
    OpenShared();
    Edit(Anna, QStringLiteral("Page 2"));
    Edit(Ben, QStringLiteral("Page 2"));
    const QString annaCode = Anna.Page(QStringLiteral("Page 2"))->RandomCode();
    const QString benCode = Ben.Page(QStringLiteral("Page 2"))->RandomCode();
    Sync(Anna, TSyncAnswer::Sync);
    Sync(Ben, TSyncAnswer::TakeTheirs);
    ASSERT_EQ(Ben.Page(QStringLiteral("Page 2"))->RandomCode(), annaCode) << "theirs taken";

    As(Ben);
    int rows = -1;
    QString type;
    Ben.Window->SetDialogRunner([&](QDialog& dialog) {
        auto* history = dynamic_cast<TFrmProjectHistory*>(&dialog);
        if (!history) {
            ADD_FAILURE() << "another dialog: " << dialog.windowTitle().toStdString();
            return int(mrCancel);
        }
        history->show();
        QTest::qWaitFor([&] { return history->Lst_Records->count() > 0; }, 20000);
        rows = history->Lst_Records->count();
        type = history->Lab_BackupProperites->text();
        history->grab().save(ShotFolder() + QStringLiteral("/ben_backups_after_theirs.png"));
        history->done(mrCancel);
        return history->result();
    });
    Ben.Window->Action(QStringLiteral("Act_ProjectHistory"))->trigger();
    EXPECT_EQ(rows, 1) << "one backup, made by the merge";
    EXPECT_EQ(type, QStringLiteral("Backup type: Synchronize backup"));

    auto& backups = dynamic_cast<TBackupManager&>(*Ben.Window->ProjectManager()->BackupManager());
    const QList<TBackupEntry*> list = backups.BackupList();
    ASSERT_EQ(list.size(), 1);
    QFile file(list.first()->BackupFilename());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray index = TTeamArchive::UploadIndex(file.readAll());
    EXPECT_TRUE(index.contains(benCode.toUtf8())) << "his page 2 as he had it";
    EXPECT_FALSE(index.contains(annaCode.toUtf8()));
}

// The service goes away while Anna holds a page. Her sync tells her the
// service cannot be reached, and the page stays hers and editable: nothing
// the service said took the lock away.
TEST_F(MainWindowTeamSync, WithTheServiceDownTheOwnLockStaysAndTheSyncSaysWhy)
{
    OpenShared();
    As(Anna);
    TVellPage* page = Anna.Page(QStringLiteral("Page 1"));
    Anna.Team->ProjectSync()->EnterpriseLockPages(page->ID());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->LockEidtorInfo().UserID == Anna.Account.ID && !page->IsLockRequest(); }, 120000));
    Anna.Tree()->OpenPage(page);
    Service.StopService();

    TTeamProjectSync* sync = Anna.Team->ProjectSync();
    ASSERT_TRUE(sync);
    bool finished = false;
    sync->OnFinished = [&] { finished = true; };
    QStringList told;
    WhenModalShownWithin(60000, [&](QDialog* box) {
        for (const QLabel* label : box->findChildren<QLabel*>())
            told << label->text();
        box->accept();
    });
    Anna.Window->ActionListUpdate();
    Anna.Window->Action(QStringLiteral("Act_EnterpriseSync"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished && !told.isEmpty(); }, 120000));
    sync->OnFinished = nullptr;
    EXPECT_TRUE(told.contains(MessageText(TVellMessageID::msgUserNetworkUnreachable))) << told.join('|').toStdString();
    EXPECT_FALSE(told.contains(MessageText(TVellMessageID::msgEnterpriseProjectCheckSyncInfoFailedHint)));
    // Every call of the sync has had its answer, the lock request's too.
    ASSERT_TRUE(QTest::qWaitFor([] { return NetworkServiceGroup().Count() == 0; }, 120000));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->LockEidtorInfo().UserID, Anna.Account.ID) << "still hers";
    bool shown = false;
    EXPECT_EQ(LockMarkOf(Anna, page, shown), TItemLockType::ltLockMine);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Anna.Window->WorkScrollArea()->LockOverlay()->isHidden()) << "her page stays editable";
    EXPECT_FALSE(Anna.Window->PageWorker()->IsEditLocked());
}
