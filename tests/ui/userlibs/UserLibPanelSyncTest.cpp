// The panel's "Sync" as a user clicks it, in two installations of one
// account (two data folders, one service): the library made in the first
// appears in the second's panel, and the outcome is told in a message.
#include "service/TServiceProcess.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/UURLHelper.h"
#include "common/TestSupport.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"
#include "ui/controls/UToast.h"
#include "ui/userlibs/FrameUserLibs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Gives the titles in panel order, which is what the user sees, as opposed to what the manager
// holds.
QStringList PanelTitles(const TFrame_UserLibs& panel)
{
    QStringList titles;
    for (const QToolButton* title : panel.Titles())
        titles << title->text();
    return titles;
}

// Restricted to direct children, where the panel puts its notes. An earlier toast may still be
// present, so the caller compares counts before and after.
QList<TToast*> PanelToasts(const TFrame_UserLibs& panel)
{
    QList<TToast*> toasts;
    for (QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* toast = dynamic_cast<TToast*>(child))
            toasts << toast;
    return toasts;
}

// Clicks Sync as a user does and waits for the message it ends with (an
// alert, or a note on the window); the message's text. A veil covers the
// window while it runs.
QString ClickSync(TFrame_UserLibs& panel, QxComsTest::TScriptedAlertService& alerts)
{
    // The counts from before the click separate this run's message from older ones. An alert takes
    // precedence over a toast, and if neither was added the result is an empty text, which then
    // fails the caller's comparison.
    const qsizetype before = alerts.Messages.size();
    const QList<TToast*> toasts = PanelToasts(panel);
    QTest::mouseClick(panel.Btn_Sync, Qt::LeftButton);
    EXPECT_FALSE(panel.Btn_Sync->isEnabled()) << "disabled while it runs";
    // The veil is a child of the panel, so its geometry is in the panel's coordinates and equals
    // rect() when it covers everything. It is looked up by name again after the wait, as the first
    // pointer may no longer be valid by then.
    QWidget* veil = panel.findChild<QWidget*>(QStringLiteral("UserLibSyncOverlay"));
    EXPECT_TRUE(veil && veil->isVisible() && veil->geometry() == panel.rect()) << "the whole window is veiled";
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.Btn_Sync->isEnabled(); }, 120000));
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("UserLibSyncOverlay")), nullptr);
    if (alerts.Messages.size() > before)
        return alerts.Messages.back().Text;
    const QList<TToast*> now = PanelToasts(panel);
    return now.size() > toasts.size() ? now.back()->Text() : QString();
}

} // namespace

TEST(UserLibPanelSync, SyncInOneInstallationShowsTheLibraryInTheOther)
{
    QxComsTest::LoadEnglishTexts();
    QxComsTest::TScriptedAlertService alerts;
    const QString serviceFolder = TestSupport::NewTempFolder();
    QString token;
    {
        // The account is created in the service's database file, and the block closes the
        // connection before the service process opens the same folder.
        PlvService::TSqliteDatabase db(serviceFolder + QStringLiteral("/service.sqlite"));
        PlvService::TAccountStore store(db);
        store.Open();
        PlvService::TAccountRecord account;
        account.Email = QStringLiteral("ann@example.com");
        token = store.IssueToken(store.Register(account, QStringLiteral("password"))->ID);
    }
    TServiceProcess service(serviceFolder);
    ASSERT_TRUE(service.IsRunning());
    // Read before the address is replaced, because the end of the test puts it back.
    const QString savedBase = ServiceBaseURL();
    SetServiceBaseURL(service.Address());
    TURLHelper::BuildURLs();
    SetUserTokenProvider([token] { return token; });

    const TUserLibOwner ann{QStringLiteral("1"), QStringLiteral("ann@example.com"), QStringLiteral("ann")};
    TVellUserLibManager first, second;
    ASSERT_TRUE(first.Load(ann, TestSupport::NewTempFolder()));
    ASSERT_TRUE(second.Load(ann, TestSupport::NewTempFolder()));
    TFrame_UserLibs firstPanel(first), secondPanel(second);
    firstPanel.resize(260, 500);
    secondPanel.resize(260, 500);
    firstPanel.show();
    secondPanel.show();
    TVellUserLib* lib = first.Group().CreateLib(QStringLiteral("Buttons"), QString());
    ASSERT_NE(lib, nullptr);
    // Three components go in here, and the count of 3 in the second installation shows that the
    // contents travelled along with the name.
    for (const char* name : {"OK", "Cancel", "Help"})
        ASSERT_TRUE(lib->Add({QString::fromLatin1(name),
                              QStringLiteral("<ComponentLib version=\"5.0\" platform=\"MtWeb\"><control type=\"Rectangle\" id=\"R1\" caption=\"%1\"/></ComponentLib>")
                                  .arg(QString::fromLatin1(name)),
                              QImage(16, 16, QImage::Format_ARGB32)}));
    first.BuildLibrary(true, QString());

    EXPECT_EQ(ClickSync(firstPanel, alerts), MessageText(TVellMessageID::msgUserLibSyncSucceedHint));
    // The upload alone changes nothing in the second panel; the library appears there after that
    // installation's own Sync.
    EXPECT_TRUE(PanelTitles(secondPanel).isEmpty());
    EXPECT_EQ(ClickSync(secondPanel, alerts), MessageText(TVellMessageID::msgUserLibSyncSucceedHint));
    EXPECT_EQ(PanelTitles(secondPanel).size(), 1);
    EXPECT_TRUE(PanelTitles(secondPanel).value(0).contains(QStringLiteral("Buttons")));
    ASSERT_EQ(second.Group().UserLibList().size(), 1u);
    TVellUserLib* theirs = second.Group().UserLibList().front().get();
    // The components are loaded before they are counted, so that the count reflects what the
    // download wrote.
    theirs->Load();
    EXPECT_EQ(theirs->GetAvailableComCount(), 3);

    // With the service gone, the message says the sync failed, in the
    // library's own words, and the libraries stay.
    service.Stop();
    // The failure is reported on two levels: the text begins with the failed request for the cloud
    // list and also has a line for the library, "Buttons: " followed by the sync failure. The
    // general network error text must not appear in it.
    const QString failed = ClickSync(secondPanel, alerts);
    EXPECT_TRUE(failed.startsWith(MessageText(TVellMessageID::msgUserLibGetAllCloudLibsFailedHint))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("Buttons: ") + MessageText(TVellMessageID::msgUserLibSyncFailedHint))) << failed.toStdString();
    EXPECT_FALSE(failed.contains(MessageText(TVellMessageID::msgRequestUnKownError))) << failed.toStdString();
    EXPECT_EQ(second.Group().UserLibList().size(), 1u);

    // Pending requests are dropped first, then the process-wide token provider and address are
    // restored, and the URLs are rebuilt last so that they follow the restored address.
    NetworkServiceGroup().AbortAllRequest();
    SetUserTokenProvider(nullptr);
    SetServiceBaseURL(savedBase);
    TURLHelper::BuildURLs();
}
