/*
 * Keeps the program's web addresses in static strings and fills them from a few bases. BuildURLs
 * joins the base and path of each table row, then passes the service base to the modules, which
 * compose their own addresses; a language change runs it again. The unit object at start-up only
 * subscribes to that message, so the strings stay empty until BuildURLs has run. At the end of the
 * program it unsubscribes and clears them. The order of the globals matters, since they are
 * constructed from top to bottom and destroyed in reverse.
 */
#include "base/web/UURLHelper.h"

#include "base/web/ServiceSettings.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TMessageManager.h"

#include <iterator>

using H = TURLHelper;

// These strings are defined above GUnit, so they are constructed before it and still exist when
// its destructor clears them. A new address needs its definition here and a row in KAddresses;
// without the row it is neither filled nor cleared.
QString H::ServiceURL, H::SiteURL, H::PublishURL, H::HelpURL, H::SupportEmail, H::SocialPage1URL, H::SocialPage2URL;
QString H::CoProjectCheckURL, H::CoProjectHasNewerVersionURL, H::CoProjectPullURL, H::CoProjectMergeURL, H::CoProjectPushURL;
QString H::CoProjectGetLocksURL, H::CoProjectLockURL, H::CoProjectFreeLockURL, H::CoProjectFreeAllURL;
QString H::CoProjectContributorsURL, H::CoProjectAddContributorURL, H::CoProjectRemoveContributorURL;
QString H::UserContactsURL;
QString H::SyncListURL, H::SyncDownloadURL, H::SyncDeleteURL, H::SyncPublishURL, H::SyncUnpublishURL, H::SyncExistsURL;
QString H::SyncPreSyncURL, H::SyncPushURL, H::SyncPullURL, H::SyncRevisionsURL, H::SyncSetPasswordURL, H::SyncConfigURL;
QString H::SyncUploadImageURL, H::SyncFetchURL, H::SyncShareURL;
QString H::LibListURL, H::LibPublicLibsURL, H::LibCheckURL, H::LibDownloadURL, H::LibSharedUsersURL, H::LibSyncURL;
QString H::LibPatchURL, H::LibUploadURL, H::LibRemoveURL, H::LibAddPublicLibURL, H::LibRemovePublicLibURL;
QString H::LibShareURL, H::LibUnshareURL;
QString H::TemplateCategoriesURL, H::TemplateTemplatesURL, H::TemplateSamplesURL, H::SamplePagePagesURL;
QString H::TemplateDownloadURL, H::SamplePageDownloadURL, H::TemplateUploadURL;
QString H::CheckNewerVersionURL, H::CheckViewerUpdateURL;
QString H::FeedbackErrorURL, H::TestProxyURL, H::ArticleRandomURL, H::FooBarURL, H::InfoAdURL;
QString H::SupportURL, H::SupportRedirectURL, H::BlogURL, H::DownloadURL, H::NeedDownloadAppURL;
QString H::PreviewFullScreenHelpURL, H::PreviewSpriteHelpURL, H::PreviewErrorHelpURL;
QString H::JoinChatGroupURL, H::JoinChatWorkspaceURL, H::AccountURL, H::ForgetPasswordURL, H::PolicyURL, H::PrivacyURL;
QString H::SupportFaqURL, H::CloudSyncHelpURL, H::BackupHelpURL, H::SetLinkHelpURL, H::MacExportHelpURL;
QString H::InteractionStateHelpURL, H::CheckAlertHelpURL, H::ProjectFailedHelpURL, H::ReleaseHelpURL, H::DownloadAppHelpURL;
QString H::RedirectProjectURL, H::RedirectSkillURL, H::EventURL, H::DownloadMobileURL, H::MasterHelpURL, H::SkillYWqbURL;
QString H::UpgradeNoticeURL;
QString H::ImportDesignHelpURL, H::StartHelpURL, H::TeamInfoHelpURL, H::TeamHelpCategoryURL, H::GettingStartedURL;
QString H::VideoHelpURL, H::MobilePageDragHelpURL, H::StartPageHelp122URL, H::StartPageHelp111URL, H::TeamFileHelpURL;
QString H::HelpPage1173URL, H::HelpPage1404URL;
QString H::DemoHelpURL, H::MoreDemosURL;
QString H::DemoPackageURL;

// The modules hold their addresses as fields of their own instead of rows in the table. Like the
// strings above, they must be defined before GUnit, whose destructor still calls them.
TURLHelper::TUserURL UserURL;
TURLHelper::TNoticeURL NoticeURL;
TURLHelper::TTeamURL TeamURL;

namespace {

// Says which base an address starts with. A new value also needs a case in BaseText, otherwise its
// addresses would consist of the path alone.
enum class TBase { Service, Site, Help, FileHost };

struct TAddress {
    // Points at the static member itself, so the same row serves for filling the string and for
    // clearing it.
    QString* Target;
    TBase Base;
    // Begins with a slash because the bases end without one and the two are simply joined. A %s is
    // copied as plain text; building the address fills nothing in.
    const char* Path;
};

// The addresses outside the modules, each with its base and fixed path.
const TAddress KAddresses[] = {
    {&H::CoProjectCheckURL, TBase::Service, "/coprojectsync/check"},
    {&H::CoProjectHasNewerVersionURL, TBase::Service, "/coprojectsync/hasnewerversion"},
    {&H::CoProjectPullURL, TBase::Service, "/coprojectsync/pull"},
    {&H::CoProjectMergeURL, TBase::Service, "/coprojectsync/merge"},
    {&H::CoProjectPushURL, TBase::Service, "/coprojectsync/push"},
    {&H::CoProjectGetLocksURL, TBase::Service, "/coprojectlock/getlocks"},
    {&H::CoProjectLockURL, TBase::Service, "/coprojectlock/lock"},
    {&H::CoProjectFreeLockURL, TBase::Service, "/coprojectlock/freelock"},
    {&H::CoProjectFreeAllURL, TBase::Service, "/coprojectlock/freeall"},
    {&H::CoProjectContributorsURL, TBase::Service, "/coprojectsync/contributors"},
    {&H::CoProjectAddContributorURL, TBase::Service, "/coprojectsync/addcontributor"},
    {&H::CoProjectRemoveContributorURL, TBase::Service, "/coprojectsync/removecontributor"},
    {&H::UserContactsURL, TBase::Service, "/user/contacts"},
    {&H::SyncListURL, TBase::Service, "/sync/list?Token=%s"},
    {&H::SyncDownloadURL, TBase::Service, "/sync/download?Token=%s&ID=%s"},
    {&H::SyncDeleteURL, TBase::Service, "/sync/delete?ID=%s&Token=%s"},
    {&H::SyncPublishURL, TBase::Service, "/sync/publish?Token=%s&ID=%s"},
    {&H::SyncUnpublishURL, TBase::Service, "/sync/unpublish?Token=%s&ID=%s"},
    {&H::SyncExistsURL, TBase::Service, "/sync/exists?Token=%s"},
    {&H::SyncPreSyncURL, TBase::Service, "/sync/preSync?Token=%s"},
    {&H::SyncPushURL, TBase::Service, "/sync/push"},
    {&H::SyncPullURL, TBase::Service, "/sync/pull"},
    {&H::SyncRevisionsURL, TBase::Service, "/sync/revisions2"},
    {&H::SyncSetPasswordURL, TBase::Service, "/sync/setpassword?Token=%s"},
    {&H::SyncConfigURL, TBase::Service, "/sync/config"},
    {&H::SyncUploadImageURL, TBase::Service, "/upload/image?Token=%s"},
    {&H::SyncFetchURL, TBase::Service, "/sync/fetch"},
    {&H::SyncShareURL, TBase::Service, "/sync/share?Token=%s&ID=%s"},
    {&H::LibListURL, TBase::Service, "/lib/list"},
    {&H::LibPublicLibsURL, TBase::Service, "/lib/publiclibs"},
    {&H::LibCheckURL, TBase::Service, "/lib/check"},
    {&H::LibDownloadURL, TBase::Service, "/lib/download"},
    {&H::LibSharedUsersURL, TBase::Service, "/lib/sharedusers"},
    {&H::LibSyncURL, TBase::Service, "/lib/sync"},
    {&H::LibPatchURL, TBase::Service, "/lib/patch"},
    {&H::LibUploadURL, TBase::Service, "/lib/upload"},
    {&H::LibRemoveURL, TBase::Service, "/lib/remove"},
    {&H::LibAddPublicLibURL, TBase::Service, "/lib/addpubliclib"},
    {&H::LibRemovePublicLibURL, TBase::Service, "/lib/removepubliclib"},
    {&H::LibShareURL, TBase::Service, "/lib/share"},
    {&H::LibUnshareURL, TBase::Service, "/lib/unshare"},
    {&H::TemplateCategoriesURL, TBase::Service, "/template/categories"},
    {&H::TemplateTemplatesURL, TBase::Service, "/template/templates"},
    {&H::TemplateSamplesURL, TBase::Service, "/template/samples"},
    {&H::SamplePagePagesURL, TBase::Service, "/samplepage/pages"},
    {&H::TemplateDownloadURL, TBase::Service, "/template/download"},
    {&H::SamplePageDownloadURL, TBase::Service, "/samplepage/download"},
    {&H::TemplateUploadURL, TBase::Service, "/template/upload"},
    {&H::CheckNewerVersionURL, TBase::Service, "/software/checkNewerVersionForVellupV2"},
    {&H::CheckViewerUpdateURL, TBase::Service, "/software/checkUpdateForVellupViewer?platform=%s&version=%s"},
    {&H::FeedbackErrorURL, TBase::Service, "/feedback/error"},
    {&H::TestProxyURL, TBase::Service, "/test/proxy"},
    {&H::ArticleRandomURL, TBase::Service, "/article/random"},
    {&H::FooBarURL, TBase::Service, "/foo/bar"},
    {&H::InfoAdURL, TBase::Service, "/info/ad"},

    {&H::SupportURL, TBase::Site, "/support"},
    {&H::SupportRedirectURL, TBase::Site, "/redirect/s?sid=%s"},
    {&H::BlogURL, TBase::Site, "/blog"},
    {&H::DownloadURL, TBase::Site, "/download"},
    {&H::NeedDownloadAppURL, TBase::Site, "/product/needDownloadApp"},
    {&H::PreviewFullScreenHelpURL, TBase::Site, "/redirect/static?to=preview_full_screen"},
    {&H::PreviewSpriteHelpURL, TBase::Site, "/support/question/31"},
    {&H::PreviewErrorHelpURL, TBase::Site, "/support/question/30"},
    {&H::JoinChatGroupURL, TBase::Site, "/redirect/joinqqgroup"},
    {&H::JoinChatWorkspaceURL, TBase::Site, "/redirect/joinslack"},
    {&H::AccountURL, TBase::Site, "/redirect/account?sid=%s"},
    {&H::ForgetPasswordURL, TBase::Site, "/user/forgetPassword?platform=%s"},
    {&H::PolicyURL, TBase::Site, "/user/policy"},
    {&H::PrivacyURL, TBase::Site, "/user/privacy"},
    {&H::SupportFaqURL, TBase::Site, "/support#faq"},
    {&H::CloudSyncHelpURL, TBase::Site, "/skill/single/s1tT0v-how-to-use-cloudsynchronization"},
    {&H::BackupHelpURL, TBase::Site, "/skill/single/s4HsKq"},
    {&H::SetLinkHelpURL, TBase::Site, "/skill/single/sSAxqC-interaction-4-use-link-point-to-create-interactive-prototypes"},
    {&H::MacExportHelpURL, TBase::Site, "/skill/single/sZPuwl-failed-to-open-demo-package-on-mac-os-x"},
    {&H::InteractionStateHelpURL, TBase::Site,
     "/skill/single/sy4P0P-interaction-8-build-prototypes-with-simple-interaction-by-using-the-interaction-state"},
    {&H::CheckAlertHelpURL, TBase::Site, "/skill/single/s1uLkS"},
    {&H::ProjectFailedHelpURL, TBase::Site, "/support/question/28"},
    {&H::ReleaseHelpURL, TBase::Site, "/support/question/33"},
    {&H::DownloadAppHelpURL, TBase::Site, "/support/question/34"},
    {&H::RedirectProjectURL, TBase::Site, "/redirect/project"},
    {&H::RedirectSkillURL, TBase::Site, "/redirect/skill?sid="},
    {&H::EventURL, TBase::Site, "/event"},
    {&H::DownloadMobileURL, TBase::Site, "/download/mobile"},
    {&H::MasterHelpURL, TBase::Site, "/skill/single/swtf3s-how-to-apply-master-in-plotvane"},
    {&H::SkillYWqbURL, TBase::Site, "/skill/single/skYWqb"},
    {&H::UpgradeNoticeURL, TBase::Site, "/skill/single/ssYBTi-important-notice-before-upgrading-to-plotvane-21"},

    {&H::ImportDesignHelpURL, TBase::Help, "/?p=1585"},
    {&H::StartHelpURL, TBase::Help, "/?p=1394"},
    {&H::TeamInfoHelpURL, TBase::Help, "/?p=1453"},
    {&H::TeamHelpCategoryURL, TBase::Help, "/?cat=56"},
    {&H::GettingStartedURL, TBase::Help, "/?p=1000"},
    {&H::VideoHelpURL, TBase::Help, "/?cat=52"},
    {&H::MobilePageDragHelpURL, TBase::Help, "/?p=154"},
    {&H::StartPageHelp122URL, TBase::Help, "/?p=122"},
    {&H::StartPageHelp111URL, TBase::Help, "/?p=111"},
    {&H::TeamFileHelpURL, TBase::Help, "/?p=1406"},
    {&H::HelpPage1173URL, TBase::Help, "/?p=1173"},
    {&H::HelpPage1404URL, TBase::Help, "/?p=1404"},

    {&H::DemoPackageURL, TBase::FileHost, "/software/preview_demo.zip"},
};

// Set once during static initialisation, which works this early because InternationalBases uses no
// other global of this unit. It must stay above GUnit, like the strings.
const TURLBases GBases = TURLHelper::InternationalBases();

// The service base comes in as an argument because it is worked out anew at each build, while the
// other bases are fixed in GBases.
QString BaseText(TBase base, const QString& serviceBase)
{
    switch (base) {
    case TBase::Service:
        return serviceBase;
    case TBase::Site:
        return GBases.Site;
    case TBase::Help:
        return GBases.Help;
    case TBase::FileHost:
        return GBases.FileHost;
    }
    // Reached only for a value without a case. As the switch has no default label, a compiler can
    // warn when a new base is forgotten above.
    return QString();
}

// BuildURLs and ClearURLs both walk this list, so a module left out would be neither filled nor
// cleared. The pointers lead to globals and must not be deleted.
QList<TURLHelper::TURLModule*> Modules()
{
    return {&TeamURL, &UserURL, &NoticeURL};
}

// The unit's life: subscribed to language changes from the start of the
// program, addresses cleared at its end.
class TURLHelperUnit {
public:
    // Runs before main, as part of static initialisation, and therefore only registers the
    // callback; no address is built at this point.
    TURLHelperUnit()
    {
        // The message's content is not used: whatever the new language, the whole set is rebuilt,
        // which also asks ServiceBaseURL again.
        FSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
            [](const TLanguageChangedMessage&) { TURLHelper::BuildURLs(); });
    }
    ~TURLHelperUnit()
    {
        // Unsubscribing comes first, so that no language message can fill the addresses again
        // after they were cleared.
        Rtl::TMessageManager::DefaultManager().Unsubscribe(FSubscription);
        TURLHelper::ClearURLs();
    }

private:
    // Kept for the destructor, which needs it to end exactly this subscription.
    Rtl::TMessageManager::TSubscriptionId FSubscription = 0;
};

// The last global here on purpose of order: it is destroyed before the strings, the modules and
// GBases. Moved above them, its destructor would work on objects that no longer exist.
TURLHelperUnit GUnit;

} // namespace

// Each web base is written without a closing slash, since the paths in the table bring their own.
// The service's base is not set here; BuildURLs gets it from ServiceBaseURL.
TURLBases TURLHelper::InternationalBases()
{
    TURLBases bases;
    bases.Site = QStringLiteral("https://www.plotvane.com");
    bases.Publish = QStringLiteral("http://share.plotvane.com");
    bases.Help = QStringLiteral("http://help.plotvane.com");
    bases.FileHost = QStringLiteral("http://files.plotvane.com");
    bases.SupportEmail = QStringLiteral("support@plotvane.com");
    bases.SocialPage1 = QStringLiteral("https://www.facebook.com/plotvane");
    bases.SocialPage2 = QStringLiteral("https://twitter.com/plotvane");
    return bases;
}

// ServiceURL has to be set before the loops, because both the table rows and the modules build on
// it. Every string is assigned anew and never extended, so running this repeatedly does not double
// any part. Code that copied an address earlier keeps the old text until it reads the member
// again.
void TURLHelper::BuildURLs()
{
    // Only the international bases exist in this edition, so the language's
    // locale does not change the choice.
    ServiceURL = ServiceBaseURL() + QStringLiteral("/v5");
    SiteURL = GBases.Site;
    PublishURL = GBases.Publish;
    HelpURL = GBases.Help;
    SupportEmail = GBases.SupportEmail;
    SocialPage1URL = GBases.SocialPage1;
    SocialPage2URL = GBases.SocialPage2;
    // SyncPushURL, for example, becomes the service base followed by "/v5" and "/sync/push", while
    // BlogURL becomes the site base followed by "/blog".
    for (const TAddress& address : KAddresses)
        *address.Target = BaseText(address.Base, ServiceURL) + QLatin1String(address.Path);
    // These two have no row in the table and are left empty, so whoever offers them has to allow
    // for an empty address.
    DemoHelpURL.clear();
    MoreDemosURL.clear();
    // The modules receive ServiceURL with "/v5" already in it, so their own paths must not repeat
    // it.
    for (TURLModule* module : Modules())
        module->BuildURLs(ServiceURL);
}

// The counterpart of BuildURLs: the strings are emptied in place, so pointers and references to
// them stay valid, and a later BuildURLs can fill them again.
void TURLHelper::ClearURLs()
{
    // These seven have no row in the table and need this list of their own; another one would have
    // to be added both here and in BuildURLs.
    for (QString* text : {&ServiceURL, &SiteURL, &PublishURL, &HelpURL, &SupportEmail, &SocialPage1URL, &SocialPage2URL})
        text->clear();
    for (const TAddress& address : KAddresses)
        address.Target->clear();
    // Compose answers an empty base with an empty string, so building from nothing empties a
    // module without a separate clearing method.
    for (TURLModule* module : Modules())
        module->BuildURLs(QString());
}

// A module cleared with an empty base keeps no address at all.
static QString Compose(const QString& base, const char* path)
{
    // Without the test, clearing would leave bare paths such as "/user/login", and a check for an
    // empty address would take them for usable ones.
    return base.isEmpty() ? QString() : base + QLatin1String(path);
}

// Serves for filling and for clearing alike, so each field has to go through Compose; a plain join
// would leave its path behind after ClearURLs.
void TURLHelper::TUserURL::BuildURLs(const QString& serviceBase)
{
    // Name and path differ here: refreshing uses the "userinfo" endpoint.
    FRefresh = Compose(serviceBase, "/user/userinfo");
    FLogin = Compose(serviceBase, "/user/login");
    FRegisterNew = Compose(serviceBase, "/user/register");
    FResetPassword = Compose(serviceBase, "/user/resetpassword");
}

// RequestAllNotices and TagReaded ask NoticeURL for the address when they create their call, so a
// rebuild takes effect with the next request.
void TURLHelper::TNoticeURL::BuildURLs(const QString& serviceBase)
{
    FAllNotices = Compose(serviceBase, "/message/all");
    FTagReaded = Compose(serviceBase, "/message/setreaded");
}

// The paths lie under several branches of the service, so a field's name does not tell its branch:
// FProjectList is under "/coproject", but FAllProjectList is under "/project" and FSetMemberName
// under "/user".
void TURLHelper::TTeamURL::BuildURLs(const QString& serviceBase)
{
    FProjectRevisions = Compose(serviceBase, "/coprojectsync/revisions");
    FProjectList = Compose(serviceBase, "/coproject/list");
    FProjectSetSharePassword = Compose(serviceBase, "/coprojectsync/setpassword");
    FProjectOnlineConfig = Compose(serviceBase, "/coprojectsync/config");
    FProjectPublishe = Compose(serviceBase, "/coprojectsync/publish");
    FProjectUnPublishe = Compose(serviceBase, "/coprojectsync/unpublish");
    FProjectDownloadByID = Compose(serviceBase, "/coprojectsync/download");
    FProjectDelete = Compose(serviceBase, "/coprojectsync/remove");
    // The same endpoint as SyncUploadImageURL in the table, there with a Token query and here
    // without; if the path changes, both places need the change.
    FUploadHTMLIcon = Compose(serviceBase, "/upload/image");
    FReviewNotify = Compose(serviceBase, "/project/reviewnotify");
    FAllProjectList = Compose(serviceBase, "/project/all");
    FSetMemberName = Compose(serviceBase, "/user/updatecontractname");
}
