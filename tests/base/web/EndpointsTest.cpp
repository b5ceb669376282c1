// The endpoint table: every address from its base and fixed path, built on
// each language change and emptied at the end.
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TMessageManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using H = TURLHelper;

// The service base these tests run under. The .test top-level domain is reserved for testing, so a
// request sent by mistake finds no real server. It has no slash at the end because the version
// segment appended to it begins with one.
const QString KServiceHost = QStringLiteral("https://api.endpoints.test");

// One row of the table: how to read an address now, and what it must be once built. Reading is
// deferred, so the same rows can be checked before the build and after it.
struct TExpected {
    const char* Name;
    std::function<QString()> Read;
    // Computed when the table is made and fixed from then on; a later change of the service base
    // does not alter it.
    QString Address;
};

// Spells out each path as a literal, so that a changed path in the endpoint table shows up as a
// difference. The service rows match only while KServiceHost is the service base, and a new
// address is covered only once it has a row here.
std::vector<TExpected> ExpectedAddresses()
{
    // The site, help and file rows hang on these bases, so the tests pass only while the rebuild
    // on a language change takes the same ones. The publish, email and social entries are compared
    // with them whole, with no path added.
    const TURLBases b = TURLHelper::InternationalBases();
    // A service address is host, version segment and path: the login row becomes KServiceHost
    // followed by /v5/user/login.
    const QString s = KServiceHost + QStringLiteral("/v5");
    // Used both bare and as a prefix: SiteURL is the base itself, SupportURL the base plus
    // /support. The paths bring their own slash, so the base must not end in one.
    const QString site = b.Site;
    const QString help = b.Help;
    // Makes a reader for a string object. The inner lambda keeps a reference to the caller's
    // string, not a copy, so it sees values assigned after the table was made; a copy would stay
    // empty in the first test. Pass it only strings that outlive the table, as the static members
    // of H do, since a temporary would leave a dangling reference.
    auto field = [](const QString& text) { return [&text] { return text; }; };
    // The rows for UserURL, NoticeURL and TeamURL call a method, so each has its own lambda that
    // repeats the call at every reading; field would be handed one result taken while the table
    // was made. A %s is compared as plain text, unfilled, and parameter order counts:
    // SyncDeleteURL has ID before Token, SyncShareURL has Token before ID.
    return {
        {"ServiceURL", field(H::ServiceURL), s},
        {"UserURL.Login", [] { return UserURL.Login(); }, s + "/user/login"},
        {"UserURL.RegisterNew", [] { return UserURL.RegisterNew(); }, s + "/user/register"},
        {"UserURL.Refresh", [] { return UserURL.Refresh(); }, s + "/user/userinfo"},
        {"UserURL.ResetPassword", [] { return UserURL.ResetPassword(); }, s + "/user/resetpassword"},
        {"NoticeURL.AllNotices", [] { return NoticeURL.AllNotices(); }, s + "/message/all"},
        {"NoticeURL.TagReaded", [] { return NoticeURL.TagReaded(); }, s + "/message/setreaded"},
        {"TeamURL.ProjectList", [] { return TeamURL.ProjectList(); }, s + "/coproject/list"},
        {"TeamURL.ProjectDownloadByID", [] { return TeamURL.ProjectDownloadByID(); }, s + "/coprojectsync/download"},
        {"TeamURL.ProjectRevisions", [] { return TeamURL.ProjectRevisions(); }, s + "/coprojectsync/revisions"},
        {"TeamURL.ProjectOnlineConfig", [] { return TeamURL.ProjectOnlineConfig(); }, s + "/coprojectsync/config"},
        {"TeamURL.ProjectDelete", [] { return TeamURL.ProjectDelete(); }, s + "/coprojectsync/remove"},
        {"TeamURL.ProjectPublishe", [] { return TeamURL.ProjectPublishe(); }, s + "/coprojectsync/publish"},
        {"TeamURL.ProjectUnPublishe", [] { return TeamURL.ProjectUnPublishe(); }, s + "/coprojectsync/unpublish"},
        {"TeamURL.ProjectSetSharePassword", [] { return TeamURL.ProjectSetSharePassword(); }, s + "/coprojectsync/setpassword"},
        {"TeamURL.ReviewNotify", [] { return TeamURL.ReviewNotify(); }, s + "/project/reviewnotify"},
        {"TeamURL.SetMemberName", [] { return TeamURL.SetMemberName(); }, s + "/user/updatecontractname"},
        {"TeamURL.UploadHTMLIcon", [] { return TeamURL.UploadHTMLIcon(); }, s + "/upload/image"},
        {"TeamURL.AllProjectList", [] { return TeamURL.AllProjectList(); }, s + "/project/all"},
        {"CoProjectCheckURL", field(H::CoProjectCheckURL), s + "/coprojectsync/check"},
        {"CoProjectHasNewerVersionURL", field(H::CoProjectHasNewerVersionURL), s + "/coprojectsync/hasnewerversion"},
        {"CoProjectPullURL", field(H::CoProjectPullURL), s + "/coprojectsync/pull"},
        {"CoProjectMergeURL", field(H::CoProjectMergeURL), s + "/coprojectsync/merge"},
        {"CoProjectPushURL", field(H::CoProjectPushURL), s + "/coprojectsync/push"},
        {"CoProjectGetLocksURL", field(H::CoProjectGetLocksURL), s + "/coprojectlock/getlocks"},
        {"CoProjectLockURL", field(H::CoProjectLockURL), s + "/coprojectlock/lock"},
        {"CoProjectFreeLockURL", field(H::CoProjectFreeLockURL), s + "/coprojectlock/freelock"},
        {"CoProjectFreeAllURL", field(H::CoProjectFreeAllURL), s + "/coprojectlock/freeall"},
        {"CoProjectContributorsURL", field(H::CoProjectContributorsURL), s + "/coprojectsync/contributors"},
        {"CoProjectAddContributorURL", field(H::CoProjectAddContributorURL), s + "/coprojectsync/addcontributor"},
        {"CoProjectRemoveContributorURL", field(H::CoProjectRemoveContributorURL), s + "/coprojectsync/removecontributor"},
        {"UserContactsURL", field(H::UserContactsURL), s + "/user/contacts"},
        {"SyncListURL", field(H::SyncListURL), s + "/sync/list?Token=%s"},
        {"SyncDownloadURL", field(H::SyncDownloadURL), s + "/sync/download?Token=%s&ID=%s"},
        {"SyncDeleteURL", field(H::SyncDeleteURL), s + "/sync/delete?ID=%s&Token=%s"},
        {"SyncPublishURL", field(H::SyncPublishURL), s + "/sync/publish?Token=%s&ID=%s"},
        {"SyncUnpublishURL", field(H::SyncUnpublishURL), s + "/sync/unpublish?Token=%s&ID=%s"},
        {"SyncExistsURL", field(H::SyncExistsURL), s + "/sync/exists?Token=%s"},
        {"SyncPreSyncURL", field(H::SyncPreSyncURL), s + "/sync/preSync?Token=%s"},
        {"SyncPushURL", field(H::SyncPushURL), s + "/sync/push"},
        {"SyncPullURL", field(H::SyncPullURL), s + "/sync/pull"},
        {"SyncRevisionsURL", field(H::SyncRevisionsURL), s + "/sync/revisions2"},
        {"SyncSetPasswordURL", field(H::SyncSetPasswordURL), s + "/sync/setpassword?Token=%s"},
        {"SyncConfigURL", field(H::SyncConfigURL), s + "/sync/config"},
        {"SyncUploadImageURL", field(H::SyncUploadImageURL), s + "/upload/image?Token=%s"},
        {"SyncFetchURL", field(H::SyncFetchURL), s + "/sync/fetch"},
        {"SyncShareURL", field(H::SyncShareURL), s + "/sync/share?Token=%s&ID=%s"},
        {"LibListURL", field(H::LibListURL), s + "/lib/list"},
        {"LibPublicLibsURL", field(H::LibPublicLibsURL), s + "/lib/publiclibs"},
        {"LibCheckURL", field(H::LibCheckURL), s + "/lib/check"},
        {"LibDownloadURL", field(H::LibDownloadURL), s + "/lib/download"},
        {"LibSharedUsersURL", field(H::LibSharedUsersURL), s + "/lib/sharedusers"},
        {"LibSyncURL", field(H::LibSyncURL), s + "/lib/sync"},
        {"LibPatchURL", field(H::LibPatchURL), s + "/lib/patch"},
        {"LibUploadURL", field(H::LibUploadURL), s + "/lib/upload"},
        {"LibRemoveURL", field(H::LibRemoveURL), s + "/lib/remove"},
        {"LibAddPublicLibURL", field(H::LibAddPublicLibURL), s + "/lib/addpubliclib"},
        {"LibRemovePublicLibURL", field(H::LibRemovePublicLibURL), s + "/lib/removepubliclib"},
        {"LibShareURL", field(H::LibShareURL), s + "/lib/share"},
        {"LibUnshareURL", field(H::LibUnshareURL), s + "/lib/unshare"},
        {"TemplateCategoriesURL", field(H::TemplateCategoriesURL), s + "/template/categories"},
        {"TemplateTemplatesURL", field(H::TemplateTemplatesURL), s + "/template/templates"},
        {"TemplateSamplesURL", field(H::TemplateSamplesURL), s + "/template/samples"},
        {"SamplePagePagesURL", field(H::SamplePagePagesURL), s + "/samplepage/pages"},
        {"TemplateDownloadURL", field(H::TemplateDownloadURL), s + "/template/download"},
        {"SamplePageDownloadURL", field(H::SamplePageDownloadURL), s + "/samplepage/download"},
        {"TemplateUploadURL", field(H::TemplateUploadURL), s + "/template/upload"},
        {"CheckNewerVersionURL", field(H::CheckNewerVersionURL), s + "/software/checkNewerVersionForVellupV2"},
        {"CheckViewerUpdateURL", field(H::CheckViewerUpdateURL), s + "/software/checkUpdateForVellupViewer?platform=%s&version=%s"},
        {"FeedbackErrorURL", field(H::FeedbackErrorURL), s + "/feedback/error"},
        {"TestProxyURL", field(H::TestProxyURL), s + "/test/proxy"},
        {"ArticleRandomURL", field(H::ArticleRandomURL), s + "/article/random"},
        {"FooBarURL", field(H::FooBarURL), s + "/foo/bar"},
        {"InfoAdURL", field(H::InfoAdURL), s + "/info/ad"},

        {"SiteURL", field(H::SiteURL), site},
        {"SupportURL", field(H::SupportURL), site + "/support"},
        {"SupportRedirectURL", field(H::SupportRedirectURL), site + "/redirect/s?sid=%s"},
        {"BlogURL", field(H::BlogURL), site + "/blog"},
        {"DownloadURL", field(H::DownloadURL), site + "/download"},
        {"NeedDownloadAppURL", field(H::NeedDownloadAppURL), site + "/product/needDownloadApp"},
        {"PreviewFullScreenHelpURL", field(H::PreviewFullScreenHelpURL), site + "/redirect/static?to=preview_full_screen"},
        {"PreviewSpriteHelpURL", field(H::PreviewSpriteHelpURL), site + "/support/question/31"},
        {"PreviewErrorHelpURL", field(H::PreviewErrorHelpURL), site + "/support/question/30"},
        {"JoinChatGroupURL", field(H::JoinChatGroupURL), site + "/redirect/joinqqgroup"},
        {"JoinChatWorkspaceURL", field(H::JoinChatWorkspaceURL), site + "/redirect/joinslack"},
        {"AccountURL", field(H::AccountURL), site + "/redirect/account?sid=%s"},
        {"ForgetPasswordURL", field(H::ForgetPasswordURL), site + "/user/forgetPassword?platform=%s"},
        {"PolicyURL", field(H::PolicyURL), site + "/user/policy"},
        {"PrivacyURL", field(H::PrivacyURL), site + "/user/privacy"},
        {"SupportFaqURL", field(H::SupportFaqURL), site + "/support#faq"},
        {"CloudSyncHelpURL", field(H::CloudSyncHelpURL), site + "/skill/single/s1tT0v-how-to-use-cloudsynchronization"},
        {"BackupHelpURL", field(H::BackupHelpURL), site + "/skill/single/s4HsKq"},
        {"SetLinkHelpURL", field(H::SetLinkHelpURL),
         site + "/skill/single/sSAxqC-interaction-4-use-link-point-to-create-interactive-prototypes"},
        {"MacExportHelpURL", field(H::MacExportHelpURL), site + "/skill/single/sZPuwl-failed-to-open-demo-package-on-mac-os-x"},
        {"InteractionStateHelpURL", field(H::InteractionStateHelpURL),
         site + "/skill/single/sy4P0P-interaction-8-build-prototypes-with-simple-interaction-by-using-the-interaction-state"},
        {"CheckAlertHelpURL", field(H::CheckAlertHelpURL), site + "/skill/single/s1uLkS"},
        {"ProjectFailedHelpURL", field(H::ProjectFailedHelpURL), site + "/support/question/28"},
        {"ReleaseHelpURL", field(H::ReleaseHelpURL), site + "/support/question/33"},
        {"DownloadAppHelpURL", field(H::DownloadAppHelpURL), site + "/support/question/34"},
        {"RedirectProjectURL", field(H::RedirectProjectURL), site + "/redirect/project"},
        {"RedirectSkillURL", field(H::RedirectSkillURL), site + "/redirect/skill?sid="},
        {"EventURL", field(H::EventURL), site + "/event"},
        {"DownloadMobileURL", field(H::DownloadMobileURL), site + "/download/mobile"},
        {"MasterHelpURL", field(H::MasterHelpURL), site + "/skill/single/swtf3s-how-to-apply-master-in-plotvane"},
        {"SkillYWqbURL", field(H::SkillYWqbURL), site + "/skill/single/skYWqb"},
        {"UpgradeNoticeURL", field(H::UpgradeNoticeURL), site + "/skill/single/ssYBTi-important-notice-before-upgrading-to-plotvane-21"},

        {"HelpURL", field(H::HelpURL), help},
        {"ImportDesignHelpURL", field(H::ImportDesignHelpURL), help + "/?p=1585"},
        {"StartHelpURL", field(H::StartHelpURL), help + "/?p=1394"},
        {"TeamInfoHelpURL", field(H::TeamInfoHelpURL), help + "/?p=1453"},
        {"TeamHelpCategoryURL", field(H::TeamHelpCategoryURL), help + "/?cat=56"},
        {"GettingStartedURL", field(H::GettingStartedURL), help + "/?p=1000"},
        {"VideoHelpURL", field(H::VideoHelpURL), help + "/?cat=52"},
        {"MobilePageDragHelpURL", field(H::MobilePageDragHelpURL), help + "/?p=154"},
        {"StartPageHelp122URL", field(H::StartPageHelp122URL), help + "/?p=122"},
        {"StartPageHelp111URL", field(H::StartPageHelp111URL), help + "/?p=111"},
        {"TeamFileHelpURL", field(H::TeamFileHelpURL), help + "/?p=1406"},
        {"HelpPage1173URL", field(H::HelpPage1173URL), help + "/?p=1173"},
        {"HelpPage1404URL", field(H::HelpPage1404URL), help + "/?p=1404"},
        {"DemoPackageURL", field(H::DemoPackageURL), b.FileHost + "/software/preview_demo.zip"},

        {"PublishURL", field(H::PublishURL), b.Publish},
        {"SupportEmail", field(H::SupportEmail), b.SupportEmail},
        {"SocialPage1URL", field(H::SocialPage1URL), b.SocialPage1},
        {"SocialPage2URL", field(H::SocialPage2URL), b.SocialPage2},
    };
}

// Sets off the rebuild as a language change does, by a message and not by a direct call. The tests
// read addresses on the very next line, so they rely on the message being handled before
// SendMessage returns.
void SendLanguageChanged()
{
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TLanguageChangedMessage());
}

// Gives each test a known start: KServiceHost as service base and empty addresses. Both are shared
// by the whole process, so what a test changes must be undone for the tests that follow.
class Endpoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the next line replaces it; in the other order TearDown would put back the
        // test host.
        FSavedBase = ServiceBaseURL();
        SetServiceBaseURL(KServiceHost);
        // The addresses may be filled already, by an earlier TearDown for one, and the first test
        // needs them empty.
        TURLHelper::ClearURLs();
    }
    void TearDown() override
    {
        // The base goes first, since the rebuild that follows uses it. In the other order the
        // addresses would keep the test's host after the base was back.
        SetServiceBaseURL(FSavedBase);
        SendLanguageChanged();
    }

private:
    QString FSavedBase;
};

} // namespace

TEST_F(Endpoints, EveryAddressIsBuiltOnALanguageChange)
{
    const std::vector<TExpected> expected = ExpectedAddresses();
    // Finding the addresses empty first shows that whatever is read after the message was put
    // there by it.
    for (const TExpected& e : expected)
        EXPECT_TRUE(e.Read().isEmpty()) << e.Name << " before the first language load";

    SendLanguageChanged();
    // The rows made before the build still serve, since Read fetches the present value. Both sides
    // become std::string so that a failure prints readable text.
    for (const TExpected& e : expected)
        EXPECT_EQ(e.Read().toStdString(), e.Address.toStdString()) << e.Name;
    // This address and the next have no row in the table: they are expected to stay empty even
    // after a build.
    EXPECT_TRUE(TURLHelper::DemoHelpURL.isEmpty());
    EXPECT_TRUE(TURLHelper::MoreDemosURL.isEmpty());
}

// Addresses are stored at build time, not composed on reading, so a new base shows only after the
// next message. The expected values are written out here because the rows of ExpectedAddresses are
// tied to KServiceHost.
TEST_F(Endpoints, ARebuildFollowsAChangedServiceBase)
{
    SendLanguageChanged();
    // This base ends in a slash, unlike KServiceHost. The checks after the rebuild expect a single
    // slash before v5, so joining must not double it.
    SetServiceBaseURL(QStringLiteral("http://127.0.0.1:4321/"));
    EXPECT_EQ(NoticeURL.AllNotices(), KServiceHost + QStringLiteral("/v5/message/all")) << "unchanged until the next load";

    SendLanguageChanged();
    // One address read through a method and, next, one held in a static member: both ways of
    // reading must follow the new base.
    EXPECT_EQ(NoticeURL.AllNotices(), QStringLiteral("http://127.0.0.1:4321/v5/message/all"));
    EXPECT_EQ(TURLHelper::FeedbackErrorURL, QStringLiteral("http://127.0.0.1:4321/v5/feedback/error"));
    // Site addresses have a base of their own, which a change of the service base must not touch.
    EXPECT_EQ(TURLHelper::SupportURL, TURLHelper::InternationalBases().Site + QStringLiteral("/support"));
}

TEST_F(Endpoints, ClearingEmptiesEveryAddress)
{
    // SetUp has already cleared the addresses, so without this build the test would pass even if
    // ClearURLs did nothing.
    SendLanguageChanged();
    TURLHelper::ClearURLs();
    // Only Read and Name are used here, the Address of each row being ignored. DemoHelpURL and
    // MoreDemosURL have no row and so are not checked.
    for (const TExpected& e : ExpectedAddresses())
        EXPECT_TRUE(e.Read().isEmpty()) << e.Name;
}
