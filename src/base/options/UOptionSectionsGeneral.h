#pragma once
// Option sections: network, update check, phone preview, export, project and
// assets. Field names, their order and defaults are those of the options
// file; only RestoreDefaultOption decides which survive a restore.
#include "base/options/UOptionSectionsBase.h"
#include "base/options/UOptionSectionsMaps.h"
#include "platform/fmx/TBrush.h"

#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

class TProxyData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(UPlotvaneOptionsTypes::TProxyType ProxyType MEMBER ProxyType)
    Q_PROPERTY(int ProxyPort MEMBER ProxyPort)
    Q_PROPERTY(QString ProxyIpAdress MEMBER ProxyIpAdress)
    Q_PROPERTY(QString ProxyUsername MEMBER ProxyUsername)
    Q_PROPERTY(QString ProxyPassword READ StoredProxyPassword WRITE SetStoredProxyPassword)
    PLV_OPTION_META

public:
    // PtNone no proxy, PtHttpProxy HTTP proxy, PtSocksProxy SOCKS 5 proxy
    UPlotvaneOptionsTypes::TProxyType ProxyType = UPlotvaneOptionsTypes::TProxyType::PtNone;
    int ProxyPort = 0; // proxy port
    QString ProxyIpAdress; // proxy host or address
    QString ProxyUsername; // proxy user name
    // Plain in memory only: the file holds it encrypted under the install key.
    QString ProxyPassword;

    // The stored form of a password: hexadecimal cipher text, "" for "".
    static QString EncodePassword(const QString& password);
    // The password of a stored form; a text that was never encrypted (an
    // older file's clear password) as it is; "" (logged) when it cannot be
    // decrypted.
    static QString DecodePassword(const QString& stored);

private:
    QString StoredProxyPassword() const { return EncodePassword(ProxyPassword); }
    void SetStoredProxyPassword(const QString& stored) { ProxyPassword = DecodePassword(stored); }
};

class TUpdateData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(bool IsCheckUpdate MEMBER IsCheckUpdate)
    Q_PROPERTY(QString NoneAlertVersion MEMBER NoneAlertVersion)
    Q_PROPERTY(QString MajorAlreadyDownloadVersion MEMBER MajorAlreadyDownloadVersion)
    Q_PROPERTY(QString MajorAlreadyDownloadPath MEMBER MajorAlreadyDownloadPath)
    PLV_OPTION_META

public:
    bool IsCheckUpdate = true; // check for a newer version at start
    QString NoneAlertVersion; // version the user chose not to be reminded of
    QString MajorAlreadyDownloadVersion; // major version whose installer is already downloaded
    QString MajorAlreadyDownloadPath; // path of that downloaded installer

    void RestoreDefaultOption(TOptions options) override;
};

class TMobileData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(QString PreviewID MEMBER PreviewID)
    Q_PROPERTY(QPointF DragBlockPoint MEMBER DragBlockPoint)
    Q_PROPERTY(int ProjectTabIndex MEMBER ProjectTabIndex)
    Q_PROPERTY(bool IsShowPreviewCodeHelp MEMBER IsShowPreviewCodeHelp)
    PLV_OPTION_META

public:
    QString PreviewID; // identifier of phone preview
    QPointF DragBlockPoint; // position of the drag block of phone preview
    int ProjectTabIndex = 0; // project tab index of phone preview
    bool IsShowPreviewCodeHelp = true; // show the help on the preview code

    void RestoreDefaultOption(TOptions options) override;
};

class TExportData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(bool IsAppScopeAll MEMBER IsAppScopeAll)
    Q_PROPERTY(bool IsAppScopeSelectedPromptAgain MEMBER IsAppScopeSelectedPromptAgain)
    Q_PROPERTY(bool IsAppAfterOpenFolder MEMBER IsAppAfterOpenFolder)
    Q_PROPERTY(QString AppTargetDir MEMBER AppTargetDir)
    Q_PROPERTY(bool IsAppExportMacApp MEMBER IsAppExportMacApp)
    Q_PROPERTY(bool IsAppExportWinApp MEMBER IsAppExportWinApp)
    Q_PROPERTY(bool IsAppShowControllerPanel MEMBER IsAppShowControllerPanel)
    Q_PROPERTY(bool IsAppShowPreviewTools MEMBER IsAppShowPreviewTools)
    Q_PROPERTY(QString PicTargetDir MEMBER PicTargetDir)
    Q_PROPERTY(int PicZoomScale MEMBER PicZoomScale)
    Q_PROPERTY(bool IsPicTransparent MEMBER IsPicTransparent)
    Q_PROPERTY(bool IsPicAfterOpenFolder MEMBER IsPicAfterOpenFolder)
    Q_PROPERTY(bool IsPicDisplayEquipment MEMBER IsPicDisplayEquipment)
    Q_PROPERTY(bool IsPicAddPageNumber MEMBER IsPicAddPageNumber)
    Q_PROPERTY(bool IsAutoSortPageNumber MEMBER IsAutoSortPageNumber)
    Q_PROPERTY(bool IsPicAllProject MEMBER IsPicAllProject)
    Q_PROPERTY(bool IsPicAddBorder MEMBER IsPicAddBorder)
    Q_PROPERTY(bool IsPicIncludeChildPage MEMBER IsPicIncludeChildPage)
    Q_PROPERTY(bool IsPicOverrideSavePicture MEMBER IsPicOverrideSavePicture)
    Q_PROPERTY(bool IsPicEffectiveArea MEMBER IsPicEffectiveArea)
    Q_PROPERTY(int PicMarginLeft MEMBER PicMarginLeft)
    Q_PROPERTY(int PicMarginRight MEMBER PicMarginRight)
    Q_PROPERTY(int PicMarginTop MEMBER PicMarginTop)
    Q_PROPERTY(int PicMarginBottom MEMBER PicMarginBottom)
    Q_PROPERTY(bool IsPicIncludeOutComs MEMBER IsPicIncludeOutComs)
    Q_PROPERTY(bool IsPicIncludeCommentComs MEMBER IsPicIncludeCommentComs)
    Q_PROPERTY(QString PicPictureExtension MEMBER PicPictureExtension)
    Q_PROPERTY(int PicPictureQuality MEMBER PicPictureQuality)
    Q_PROPERTY(bool IsHtmlCompressZip MEMBER IsHtmlCompressZip)
    Q_PROPERTY(quint32 HtmlBackgroundColor MEMBER HtmlBackgroundColor)
    Q_PROPERTY(bool IsHtmlAfterOpenFolder MEMBER IsHtmlAfterOpenFolder)
    Q_PROPERTY(bool IsHtmlShowControllerPanel MEMBER IsHtmlShowControllerPanel)
    Q_PROPERTY(bool IsHtmlShowPreviewTools MEMBER IsHtmlShowPreviewTools)
    Q_PROPERTY(bool IsHtmlShowIOSGuide MEMBER IsHtmlShowIOSGuide)
    Q_PROPERTY(bool IsHtmlShowQRCode MEMBER IsHtmlShowQRCode)
    Q_PROPERTY(QString HtmlTargetDir MEMBER HtmlTargetDir)
    Q_PROPERTY(QString HtmlShellOS MEMBER HtmlShellOS)
    Q_PROPERTY(QString HtmlBrowserIcon MEMBER HtmlBrowserIcon)
    Q_PROPERTY(bool IsHtmlShowInvitationInfo MEMBER IsHtmlShowInvitationInfo)
    Q_PROPERTY(bool IsHtmlShowAllPageNode MEMBER IsHtmlShowAllPageNode)
    Q_PROPERTY(bool IsHtmlScopeAll MEMBER IsHtmlScopeAll)
    Q_PROPERTY(bool IsTreeAfterOpenFolder MEMBER IsTreeAfterOpenFolder)
    Q_PROPERTY(bool IsTreeAfterOpenFile MEMBER IsTreeAfterOpenFile)
    Q_PROPERTY(bool IsShowHideNode MEMBER IsShowHideNode)
    Q_PROPERTY(bool IsShowNodeParentHidden MEMBER IsShowNodeParentHidden)
    Q_PROPERTY(UPlotvaneOptionsTypes::TProjectTreeScope TreeExportScope MEMBER TreeExportScope)
    Q_PROPERTY(quint32 TreeBackgroundColor MEMBER TreeBackgroundColor)
    Q_PROPERTY(bool IsTreeShowBackgrondColor MEMBER IsTreeShowBackgrondColor)
    Q_PROPERTY(int TreeBackgroundTheme MEMBER TreeBackgroundTheme)
    Q_PROPERTY(bool IsTreeGradient MEMBER IsTreeGradient)
    PLV_OPTION_META

public:
    bool IsAppScopeAll = true; // player export covers the whole project
    bool IsAppScopeSelectedPromptAgain = true; // ask again when only selected pages are exported
    bool IsAppAfterOpenFolder = true; // open the target folder after a player export
    QString AppTargetDir; // target folder of player exports
    bool IsAppExportMacApp = true; // produce the Mac application
    bool IsAppExportWinApp = true; // produce the Windows player
    bool IsAppShowControllerPanel = true; // exported player shows its controller panel
    bool IsAppShowPreviewTools = true; // exported player shows its preview tools
    QString PicTargetDir; // target folder of image exports
    int PicZoomScale = 0; // zoom of exported images
    bool IsPicTransparent = false; // transparent image background
    bool IsPicAfterOpenFolder = true; // open the folder after an image export
    bool IsPicDisplayEquipment = true; // draw the device shell in images
    bool IsPicAddPageNumber = true; // add page numbers to exported images
    bool IsAutoSortPageNumber = false; // sort page numbers automatically
    bool IsPicAllProject = false; // export every page
    bool IsPicAddBorder = false; // draw a border around each image
    bool IsPicIncludeChildPage = true; // include child pages
    bool IsPicOverrideSavePicture = true; // overwrite existing image files
    bool IsPicEffectiveArea = true; // export only the effective area
    int PicMarginLeft = 0; // image margins
    int PicMarginRight = 0; // image margins
    int PicMarginTop = 0; // image margins
    int PicMarginBottom = 0; // image margins
    bool IsPicIncludeOutComs = true; // include components outside the page
    bool IsPicIncludeCommentComs = true; // include comment components
    QString PicPictureExtension; // image file type
    int PicPictureQuality = 80; // image quality
    bool IsHtmlCompressZip = true; // pack the HTML export as a zip file
    Fmx::TAlphaColor HtmlBackgroundColor = 0xFFF0F0F0; // page background of the HTML export
    bool IsHtmlAfterOpenFolder = true; // open the folder after an HTML export
    bool IsHtmlShowControllerPanel = true; // HTML export shows the controller panel
    bool IsHtmlShowPreviewTools = true; // HTML export shows the preview tools
    bool IsHtmlShowIOSGuide = true; // HTML export shows the iOS guide
    bool IsHtmlShowQRCode = true; // HTML export shows the QR code
    QString HtmlTargetDir; // target folder of HTML exports
    QString HtmlShellOS = QStringLiteral("iPhone"); // device shell of the HTML export
    QString HtmlBrowserIcon; // browser icon file of the HTML export
    bool IsHtmlShowInvitationInfo = true; // HTML export shows the invitation text
    bool IsHtmlShowAllPageNode = true; // HTML export lists every page node
    bool IsHtmlScopeAll = true; // HTML export covers the whole project
    bool IsTreeAfterOpenFolder = false; // open the folder after a page-tree export
    bool IsTreeAfterOpenFile = true; // open the file after a page-tree export
    bool IsShowHideNode = true; // page-tree export shows hidden pages
    bool IsShowNodeParentHidden = false; // page-tree export shows pages whose parent is hidden
    // page-tree export scope
    UPlotvaneOptionsTypes::TProjectTreeScope TreeExportScope = UPlotvaneOptionsTypes::TProjectTreeScope::esWhole;
    Fmx::TAlphaColor TreeBackgroundColor = 0xFFFFFFFF; // background of the page-tree export
    bool IsTreeShowBackgrondColor = true; // page-tree export draws its background
    int TreeBackgroundTheme = 0; // theme of the page-tree export
    bool IsTreeGradient = true; // page-tree nodes drawn with a gradient

    void RestoreDefaultOption(TOptions options) override;
};

class TProjectData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(bool IsAutoBackup MEMBER IsAutoBackup)
    Q_PROPERTY(int AutoBackupInternal MEMBER AutoBackupInternal)
    Q_PROPERTY(bool IsCleanBackupMoreThanSettingSize MEMBER IsCleanBackupMoreThanSettingSize)
    Q_PROPERTY(int CleanBackupDirSize MEMBER CleanBackupDirSize)
    Q_PROPERTY(bool IsShowPageThumb MEMBER IsShowPageThumb)
    Q_PROPERTY(QString LastMoveToPageID MEMBER LastMoveToPageID)
    Q_PROPERTY(bool IsFirstCreateProject MEMBER IsFirstCreateProject)
    Q_PROPERTY(bool IsShowPageQuickSearch MEMBER IsShowPageQuickSearch)
    Q_PROPERTY(int PageTrashHeight MEMBER PageTrashHeight)
    Q_PROPERTY(QList<TProjectLastOpenPageBean> LastOpenPages MEMBER LastOpenPages)
    Q_PROPERTY(bool IsUpgradeMajorVersionDataNotify MEMBER IsUpgradeMajorVersionDataNotify)
    Q_PROPERTY(UPlotvaneOptionsTypes::TVellPlatform LastChoosedPlatform MEMBER LastChoosedPlatform)
    Q_PROPERTY(QSize MobileDefaultSize MEMBER MobileDefaultSize)
    Q_PROPERTY(QSize PadDefaultSize MEMBER PadDefaultSize)
    Q_PROPERTY(QSize WebDefaultSize MEMBER WebDefaultSize)
    Q_PROPERTY(QSize CustomDefaultSize MEMBER CustomDefaultSize)
    PLV_OPTION_META

public:
    bool IsAutoBackup = true; // automatic backup on
    int AutoBackupInternal = 10; // interval of automatic backups
    bool IsCleanBackupMoreThanSettingSize = true; // delete old backups beyond the size limit
    int CleanBackupDirSize = 200; // size limit of the backup folder
    bool IsShowPageThumb = true; // show page thumbnails in the project tree
    QString LastMoveToPageID; // page chosen last as a move target
    bool IsFirstCreateProject = true; // no project created yet
    bool IsShowPageQuickSearch = false; // quick page search shown
    int PageTrashHeight = 275; // height of the trash panel
    QList<TProjectLastOpenPageBean> LastOpenPages; // page opened last per project
    bool IsUpgradeMajorVersionDataNotify = true; // announce the data upgrade of a major version
    // platform chosen last for a new project
    UPlotvaneOptionsTypes::TVellPlatform LastChoosedPlatform = UPlotvaneOptionsTypes::TVellPlatform::MtMobile;
    QSize MobileDefaultSize = QSize(0, 0); // default page size per platform
    QSize PadDefaultSize = QSize(0, 0); // default page size per platform
    QSize WebDefaultSize = QSize(0, 0); // default page size per platform
    QSize CustomDefaultSize = QSize(0, 0); // default page size per platform

    void RestoreDefaultOption(TOptions options) override;
};

class TAssetsData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(QString LastCustomComLibName MEMBER LastCustomComLibName)
    Q_PROPERTY(UPlotvaneOptionsTypes::TAssetSortType CustomComLibSortType MEMBER CustomComLibSortType)
    Q_PROPERTY(QString LastTemplateLibName MEMBER LastTemplateLibName)
    Q_PROPERTY(UPlotvaneOptionsTypes::TAssetSortType TemplateLibSortType MEMBER TemplateLibSortType)
    Q_PROPERTY(QString LastImageLibName MEMBER LastImageLibName)
    Q_PROPERTY(UPlotvaneOptionsTypes::TAssetSortType ImageLibSortType MEMBER ImageLibSortType)
    PLV_OPTION_META

public:
    QString LastCustomComLibName; // user component library opened last
    // its sort order
    UPlotvaneOptionsTypes::TAssetSortType CustomComLibSortType = UPlotvaneOptionsTypes::TAssetSortType::stSortByName;
    QString LastTemplateLibName; // template library opened last
    // its sort order
    UPlotvaneOptionsTypes::TAssetSortType TemplateLibSortType = UPlotvaneOptionsTypes::TAssetSortType::stSortByName;
    QString LastImageLibName; // image library opened last
    // its sort order
    UPlotvaneOptionsTypes::TAssetSortType ImageLibSortType = UPlotvaneOptionsTypes::TAssetSortType::stSortByName;
};
