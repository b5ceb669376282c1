#pragma once
// Every web address of the program - web service endpoints, web site pages,
// help pages and a few outside pages - composed from a handful of base
// addresses and fixed paths. The texts are process-wide and read directly by
// their users; they are empty until the first language load and rebuilt on
// every TLanguageChangedMessage (main thread only). Paths holding "%s" are
// filled by the caller, in order.
#include <QString>

// The base addresses other than the service's, which comes from the service
// settings (ServiceBaseURL) followed by the fixed "/v5".
struct TURLBases {
    QString Site; // https
    QString Publish; // http: published prototypes
    QString Help; // http: help and documentation
    QString FileHost; // http: downloadable demo package
    QString SupportEmail;
    QString SocialPage1;
    QString SocialPage2;
};

class TURLHelper {
public:
    class TURLModule {
    public:
        virtual ~TURLModule() = default;
        virtual void BuildURLs(const QString& serviceBase) {}
    };

    class TUserURL : public TURLModule {
    public:
        void BuildURLs(const QString& serviceBase) override;
        const QString& Refresh() const { return FRefresh; }
        const QString& Login() const { return FLogin; }
        const QString& RegisterNew() const { return FRegisterNew; }
        const QString& ResetPassword() const { return FResetPassword; }

    private:
        QString FRefresh, FLogin, FRegisterNew, FResetPassword;
    };

    class TNoticeURL : public TURLModule {
    public:
        void BuildURLs(const QString& serviceBase) override;
        const QString& AllNotices() const { return FAllNotices; }
        const QString& TagReaded() const { return FTagReaded; }

    private:
        QString FAllNotices, FTagReaded;
    };

    class TTeamURL : public TURLModule {
    public:
        void BuildURLs(const QString& serviceBase) override;
        const QString& ProjectRevisions() const { return FProjectRevisions; }
        const QString& ProjectList() const { return FProjectList; }
        const QString& ProjectSetSharePassword() const { return FProjectSetSharePassword; }
        const QString& ProjectOnlineConfig() const { return FProjectOnlineConfig; }
        const QString& ProjectPublishe() const { return FProjectPublishe; }
        const QString& ProjectUnPublishe() const { return FProjectUnPublishe; }
        const QString& ProjectDownloadByID() const { return FProjectDownloadByID; }
        const QString& ProjectDelete() const { return FProjectDelete; }
        const QString& UploadHTMLIcon() const { return FUploadHTMLIcon; }
        const QString& ReviewNotify() const { return FReviewNotify; }
        const QString& AllProjectList() const { return FAllProjectList; }
        const QString& SetMemberName() const { return FSetMemberName; }

    private:
        QString FProjectRevisions, FProjectList, FProjectSetSharePassword, FProjectOnlineConfig,
            FProjectPublishe, FProjectUnPublishe, FProjectDownloadByID, FProjectDelete,
            FUploadHTMLIcon, FReviewNotify, FAllProjectList, FSetMemberName;
    };

    // The bases of this edition: always the international hosts.
    static TURLBases InternationalBases();

    // Rebuilds every address now from the current bases and ServiceBaseURL();
    // the language change does this by itself.
    static void BuildURLs();
    // Empties every address, as at the end of the program.
    static void ClearURLs();

    // Bases.
    static QString ServiceURL; // the service base, "/v5" included
    static QString SiteURL;
    static QString PublishURL;
    static QString HelpURL;
    static QString SupportEmail;
    static QString SocialPage1URL;
    static QString SocialPage2URL;

    // Service endpoints outside the modules.
    static QString CoProjectCheckURL, CoProjectHasNewerVersionURL, CoProjectPullURL, CoProjectMergeURL, CoProjectPushURL;
    static QString CoProjectGetLocksURL, CoProjectLockURL, CoProjectFreeLockURL, CoProjectFreeAllURL;
    static QString CoProjectContributorsURL, CoProjectAddContributorURL, CoProjectRemoveContributorURL;
    static QString UserContactsURL;
    static QString SyncListURL, SyncDownloadURL, SyncDeleteURL, SyncPublishURL, SyncUnpublishURL, SyncExistsURL;
    static QString SyncPreSyncURL, SyncPushURL, SyncPullURL, SyncRevisionsURL, SyncSetPasswordURL, SyncConfigURL;
    static QString SyncUploadImageURL, SyncFetchURL, SyncShareURL;
    static QString LibListURL, LibPublicLibsURL, LibCheckURL, LibDownloadURL, LibSharedUsersURL, LibSyncURL;
    static QString LibPatchURL, LibUploadURL, LibRemoveURL, LibAddPublicLibURL, LibRemovePublicLibURL;
    static QString LibShareURL, LibUnshareURL;
    static QString TemplateCategoriesURL, TemplateTemplatesURL, TemplateSamplesURL, SamplePagePagesURL;
    static QString TemplateDownloadURL, SamplePageDownloadURL, TemplateUploadURL;
    static QString CheckNewerVersionURL, CheckViewerUpdateURL;
    static QString FeedbackErrorURL, TestProxyURL, ArticleRandomURL, FooBarURL, InfoAdURL;

    // Web site pages.
    static QString SupportURL, SupportRedirectURL, BlogURL, DownloadURL, NeedDownloadAppURL;
    static QString PreviewFullScreenHelpURL, PreviewSpriteHelpURL, PreviewErrorHelpURL;
    static QString JoinChatGroupURL, JoinChatWorkspaceURL, AccountURL, ForgetPasswordURL, PolicyURL, PrivacyURL;
    static QString SupportFaqURL, CloudSyncHelpURL, BackupHelpURL, SetLinkHelpURL, MacExportHelpURL;
    static QString InteractionStateHelpURL, CheckAlertHelpURL, ProjectFailedHelpURL, ReleaseHelpURL, DownloadAppHelpURL;
    static QString RedirectProjectURL, RedirectSkillURL, EventURL, DownloadMobileURL, MasterHelpURL, SkillYWqbURL;
    static QString UpgradeNoticeURL;

    // Help pages (the help base alone is HelpURL).
    static QString ImportDesignHelpURL, StartHelpURL, TeamInfoHelpURL, TeamHelpCategoryURL, GettingStartedURL;
    static QString VideoHelpURL, MobilePageDragHelpURL, StartPageHelp122URL, StartPageHelp111URL, TeamFileHelpURL;
    static QString HelpPage1173URL, HelpPage1404URL;
    static QString DemoHelpURL, MoreDemosURL; // always empty
    static QString DemoPackageURL; // on the file host
};

// The three modules, live from the start of the program to its end.
extern TURLHelper::TUserURL UserURL;
extern TURLHelper::TNoticeURL NoticeURL;
extern TURLHelper::TTeamURL TeamURL;
