// The library dialogs and the side panel on their own, with a group in a
// fresh folder: what enables OK, which libraries are offered, and what a
// user who does not own a library may not do to it.
#include "common/TestSupport.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/accounts/UUserManager.h"
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TQXListBox.h"
#include "ui/userlibs/FormAddComToLibDlg.h"
#include "ui/userlibs/FormAddLibDlg.h"
#include "ui/userlibs/FrameUserLibs.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TMessageManager.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const TUserLibOwner Ann{QStringLiteral("U1"), QStringLiteral("ann@example.com"), QStringLiteral("Ann")};
const TUserLibOwner Bo{QStringLiteral("U2"), QStringLiteral("bo@example.com"), QStringLiteral("Bo")};

QString Sheet(const QString& caption)
{
    return QStringLiteral("<ComponentLib version=\"5.0\" platform=\"MtWeb\"><control type=\"Rectangle\" id=\"R1\" caption=\"%1\"/></ComponentLib>")
        .arg(caption);
}

class UserLibDialogsTest : public ::testing::Test {
protected:
    UserLibDialogsTest() { QxComsTest::LoadEnglishTexts(); }
    QString root = TestSupport::NewTempFolder();
    TVellUserLibManager manager;
};

} // namespace

TEST_F(UserLibDialogsTest, AddDialogOffersOnlyOwnLibrariesAndChecksANewLibraryName)
{
    // Bo's library lies in Ann's group, as one shared with her would.
    ASSERT_TRUE(manager.Load(Bo, root));
    ASSERT_TRUE(manager.Group().CreateLib(QStringLiteral("Bo's"), QString()));
    const QString boGroup = manager.Group().GetPath();
    manager.Clear();
    ASSERT_TRUE(manager.Load(Ann, root));

    TFrm_AddComToLibDlg fresh;
    fresh.SetUserLibGroup(manager.Group(), Ann.Email);
    fresh.SetComName(QStringLiteral("a.b"));
    EXPECT_FALSE(fresh.Edt_AddUserLibName->isHidden()) << "Ann owns no library: she names a new one";
    EXPECT_FALSE(fresh.ButtonOK()->isEnabled());
    const struct {
        const char* Name;
        bool Ok;
    } names[] = {{"   ", false}, {"a.b", false}, {".lib", false}, {"x/y", false}, {"Cards", true}};
    for (const auto& c : names) {
        fresh.Edt_AddUserLibName->setText(QString::fromLatin1(c.Name));
        EXPECT_EQ(fresh.ButtonOK()->isEnabled(), c.Ok) << c.Name;
        EXPECT_EQ(fresh.Pop_Prompt->isHidden(), c.Ok || QString::fromLatin1(c.Name).trimmed().isEmpty()) << c.Name;
    }
    EXPECT_EQ(fresh.ComName(), QStringLiteral("a.b")) << "the entry name may hold a dot";

    TVellUserLib* first = manager.Group().CreateLib(QStringLiteral("First"), QString());
    TVellUserLib* second = manager.Group().CreateLib(QStringLiteral("Second"), QString());
    ASSERT_TRUE(first && second);
    AppOption()->UserLibAddComLibGuid = second->Info.ID;
    TFrm_AddComToLibDlg choice;
    choice.SetUserLibGroup(manager.Group(), Ann.Email);
    ASSERT_EQ(choice.Combo_UserLibs->count(), 2) << "only Ann's own libraries";
    EXPECT_EQ(choice.UserLibID(), second->Info.ID) << "the library chosen last";
    choice.SetComName(QStringLiteral("  "));
    EXPECT_FALSE(choice.ButtonOK()->isEnabled()) << "a name of blanks is empty";
    AppOption()->UserLibAddComLibGuid = QStringLiteral("gone");
    choice.SetUserLibGroup(manager.Group(), Ann.Email);
    EXPECT_EQ(choice.UserLibID(), first->Info.ID);
    (void)boGroup;
}

TEST_F(UserLibDialogsTest, LibraryDialogClosesWithCancelWhenNothingChanged)
{
    ASSERT_TRUE(manager.Load(Ann, root));
    TVellUserLib* lib = manager.Group().CreateLib(QStringLiteral("Mine"), QStringLiteral("about"));
    ASSERT_TRUE(lib);
    TFrm_AddLibDlg unchanged;
    unchanged.SetUserLib(*lib);
    EXPECT_TRUE(unchanged.ButtonOK()->isEnabled());
    unchanged.done(mrOk);
    EXPECT_EQ(unchanged.result(), mrCancel);

    const QString picture = QDir(root).filePath(QStringLiteral("p.png"));
    QImage(20, 10, QImage::Format_RGB32).save(picture);
    TFrm_AddLibDlg thumbOnly;
    thumbOnly.SetUserLib(*lib);
    ASSERT_TRUE(thumbOnly.PickThumb(picture));
    EXPECT_FALSE(thumbOnly.PickThumb(QDir(root).filePath(QStringLiteral("none.png"))));
    thumbOnly.done(mrOk);
    EXPECT_EQ(thumbOnly.result(), mrOk);
    EXPECT_TRUE(thumbOnly.IsThumbMotified());
    EXPECT_EQ(thumbOnly.Thumb().size(), QSize(150, 150));
}

TEST_F(UserLibDialogsTest, PanelLetsOnlyTheOwnerDeleteOrRename)
{
    ASSERT_TRUE(manager.Load(Ann, root));
    TVellUserLib* own = manager.Group().CreateLib(QStringLiteral("Own"), QString());
    ASSERT_TRUE(own && own->Add({QStringLiteral("Mine"), Sheet(QStringLiteral("M")), QImage()}));
    ASSERT_TRUE(own->Add({QStringLiteral("Also mine"), Sheet(QStringLiteral("A")), QImage()}));
    own->Info.OwnerEmail = Bo.Email; // as a library shared with Ann reads
    TFrame_UserLibs panel(manager);
    panel.resize(260, 500);
    panel.show();
    manager.BuildLibrary(true, own->Info.ID);
    TQXListBox* list = panel.CurrentListBox();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    list->selectAll();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(own->GetAvailableComCount(), 2) << "not Ann's to delete";

    own->Info.OwnerEmail = Ann.Email;
    manager.BuildLibrary(true, own->Info.ID);
    list = panel.CurrentListBox();
    list->selectAll();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(own->GetAvailableComCount(), 0) << "both go without a question";
    EXPECT_EQ(panel.CurrentListBox()->count(), 0);
}

// The library menu, opened by a right click on a library's title, acts on
// the open library: a library of another owner may only leave the panel;
// the user's own may be edited too.
TEST_F(UserLibDialogsTest, LibraryMenuOnATitleFollowsTheOpenLibrary)
{
    ASSERT_TRUE(manager.Load(Ann, root));
    TVellUserLib* own = manager.Group().CreateLib(QStringLiteral("Own"), QString());
    TVellUserLib* theirs = manager.Group().CreateLib(QStringLiteral("Theirs"), QString());
    ASSERT_TRUE(own && theirs);
    theirs->Info.OwnerEmail = Bo.Email; // as a library shared with Ann reads
    TFrame_UserLibs panel(manager);
    panel.resize(260, 500);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    manager.BuildLibrary(true, theirs->Info.ID);
    ASSERT_EQ(panel.Titles().size(), 2u);
    const auto rightClick = [&](QToolButton* title) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), title->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(title, &event);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel.Pop_UserLib->isVisible(); }, 30000));
    };
    const auto action = [&](const char* name) { return panel.Pop_UserLib->findChild<QAction*>(QLatin1String(name)); };
    rightClick(panel.Titles()[1]);
    EXPECT_FALSE(action("MenuItem_Edit")->isEnabled());
    EXPECT_FALSE(action("MenuItem_ImportImages")->isEnabled());
    EXPECT_TRUE(action("MenuItem_DisplayLib")->isEnabled());
    EXPECT_TRUE(action("MenuItem_DisplayLib")->isChecked());
    EXPECT_TRUE(action("MenuItem_Create")->isEnabled());
    EXPECT_EQ(action("MenuItem_DisplayLib")->text(), MessageText(TVellMessageID::msgUserLibDisplayInMyLibraries));
    action("MenuItem_DisplayLib")->trigger();
    panel.Pop_UserLib->close();
    ASSERT_EQ(panel.Titles().size(), 1u) << "Theirs left the panel";
    EXPECT_EQ(panel.Titles()[0]->text(), QStringLiteral("Own"));
    EXPECT_FALSE(theirs->Info.IsShow);

    QTest::mouseClick(panel.Titles()[0], Qt::LeftButton);
    rightClick(panel.Titles()[0]);
    EXPECT_TRUE(action("MenuItem_Edit")->isEnabled());
    EXPECT_TRUE(action("MenuItem_ImportImages")->isEnabled());
    panel.Pop_UserLib->close();
    // A switch of the language reaches the panel's own texts.
    panel.Btn_Manager->setText(QStringLiteral("stale"));
    action("MenuItem_Edit")->setText(QStringLiteral("stale"));
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TLanguageChangedMessage());
    EXPECT_EQ(panel.Btn_Manager->text(), MessageText(TVellMessageID::msgUserLibManage));
    EXPECT_EQ(action("MenuItem_Edit")->text(), MessageText(TVellMessageID::msgEdit) + QStringLiteral("..."));
    // The search box has a row of its own and shows its whole prompt.
    EXPECT_GE(panel.Edt_SearchComs->width(), panel.Edt_SearchComs->fontMetrics().horizontalAdvance(panel.Edt_SearchComs->placeholderText()));
}

// The new-library dialog as it opens: the name box is tall enough for its
// text beside the picture and the description.
TEST_F(UserLibDialogsTest, NewLibraryDialogGivesTheNameBoxItsHeight)
{
    TFrm_AddLibDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_GE(dialog.Edt_Name->height(), dialog.Edt_Name->fontMetrics().height() + 8);
    EXPECT_GE(dialog.Edt_Name->height(), 24);
}

namespace {

// Counts the account views (welcome or login) the account manager asks
// for; the user closes each without signing in.
class TLoginCounter : public IUserDisplay {
public:
    static inline int Logins = 0;
    void ShowUserInfo(const std::function<void(OldMvp::TMVPPresenter*)>&, const std::function<void()>&) override {}
    void ShowWelcome(TWelcomeType, const std::function<void()>& backProc) override
    {
        ++Logins;
        if (backProc)
            backProc();
    }
    void ShowLogin(TLoginCallFrom, TLoginDialogType, bool, const std::function<void(bool)>& backProc) override
    {
        ++Logins;
        if (backProc)
            backProc(false);
    }
};

} // namespace

// Signed out, the panel holds no library and there is no cloud: Sync asks
// for a login and, without one, sends nothing.
TEST_F(UserLibDialogsTest, SyncWhileSignedOutAsksForALogin)
{
    TUserManager::RegisterDisplayClass([] { return std::make_unique<TLoginCounter>(); });
    FreeUserManager();
    manager.Clear();
    TFrame_UserLibs panel(manager);
    panel.resize(260, 500);
    panel.show();
    TLoginCounter::Logins = 0;
    QTest::mouseClick(panel.Btn_Sync, Qt::LeftButton);
    EXPECT_EQ(TLoginCounter::Logins, 1);
    EXPECT_FALSE(manager.SyncAll().IsRunning());
    EXPECT_TRUE(panel.Btn_Sync->isEnabled());
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("UserLibSyncOverlay")), nullptr);
    FreeUserManager();
    // Back to no views at all, as the other tests of this program run.
    TUserManager::RegisterDisplayClass([] { return std::unique_ptr<IUserDisplay>(); });
}
