/*
 * Converts the proxy password between its in-memory and stored forms, and puts the update, phone
 * preview, export and project sections back to their defaults. The private accessors of the
 * ProxyPassword property call the two conversions, so reading the property encrypts and writing it
 * decrypts. Neither conversion lets an EPlainError out: it is logged and an empty password
 * results. A reset assigns fields one by one, so a field it leaves out survives, and each value
 * repeats the header's initialiser and must change with it.
 */
#include "base/options/UOptionSectionsGeneral.h"

#include "base/core/EncryptUtils.h"
#include "base/core/Logger.h"

namespace {

// Encoding and decoding pass this same text, so the two calls must stay in step.
const QString kProxyPasswordKey = QStringLiteral("options/proxy-password");

} // namespace

QString TProxyData::EncodePassword(const QString& password)
{
    if (password.isEmpty())
        return QString();
    try {
        return EncryptTextHex(password, kProxyPasswordKey);
    } catch (const EPlainError& e) {
        TLogger::GetInstance()->Error(
            QStringLiteral("The proxy password cannot be encrypted, so it is not saved: %1").arg(e.Message()));
        // Empty rather than the plain text, which would otherwise reach the options file in clear.
        // ProxyPassword in memory is untouched, so the running session keeps it.
        return QString();
    }
}

// Sorts the stored text first: non-empty text not recognised as encrypted is returned unchanged,
// anything else, the empty text included, goes to DecryptTextHex.
QString TProxyData::DecodePassword(const QString& stored)
{
    // Older options files hold the password as typed. It is kept, so that
    // requests through the proxy go on working, and the next save of the
    // options stores it encrypted.
    if (!stored.isEmpty() && !IsEncryptedTextHex(stored)) {
        TLogger::GetInstance()->Info(
            QStringLiteral("The proxy password of an older options file is read as written and stored encrypted from the next save."));
        return stored;
    }
    try {
        return DecryptTextHex(stored, kProxyPasswordKey);
    } catch (const EPlainError& e) {
        // Encrypted under another install's key, or damaged: nothing to read.
        TLogger::GetInstance()->Warn(
            QStringLiteral("The stored proxy password cannot be read and is dropped: %1").arg(e.Message()));
        return QString();
    }
}

void TUpdateData::RestoreDefaultOption(TOptions options)
{
    IsCheckUpdate = true;
    NoneAlertVersion = QString();
    // Version and path describe the same download, so they are cleared together.
    MajorAlreadyDownloadVersion = QString();
    MajorAlreadyDownloadPath = QString();
}

void TMobileData::RestoreDefaultOption(TOptions options)
{
    PreviewID = QString();
    DragBlockPoint = QPointF();
    ProjectTabIndex = 0;
    IsShowPreviewCodeHelp = true;
}

// Covers every field of the section whatever the options value, so the chosen target folders are
// lost too.
void TExportData::RestoreDefaultOption(TOptions options)
{
    IsAppScopeAll = true;
    IsAppScopeSelectedPromptAgain = true;
    IsAppAfterOpenFolder = true;
    AppTargetDir = QString();
    IsAppExportMacApp = true;
    IsAppExportWinApp = true;
    IsAppShowControllerPanel = true;
    IsAppShowPreviewTools = true;
    PicTargetDir = QString();
    PicZoomScale = 0;
    IsPicTransparent = false;
    IsPicAfterOpenFolder = true;
    IsPicDisplayEquipment = true;
    IsPicAddPageNumber = true;
    IsAutoSortPageNumber = false;
    IsPicAllProject = false;
    IsPicAddBorder = false;
    IsPicIncludeChildPage = true;
    IsPicOverrideSavePicture = true;
    IsPicEffectiveArea = true;
    PicMarginLeft = 0;
    PicMarginRight = 0;
    PicMarginTop = 0;
    PicMarginBottom = 0;
    IsPicIncludeOutComs = true;
    IsPicIncludeCommentComs = true;
    PicPictureExtension = QString();
    PicPictureQuality = 80;
    IsHtmlCompressZip = true;
    // Alpha comes first, then red, green and blue: FF is opaque and F0 is 240 in each channel, a
    // light grey.
    HtmlBackgroundColor = 0xFFF0F0F0;
    IsHtmlAfterOpenFolder = true;
    IsHtmlShowControllerPanel = true;
    IsHtmlShowPreviewTools = true;
    IsHtmlShowIOSGuide = true;
    IsHtmlShowQRCode = true;
    HtmlTargetDir = QString();
    HtmlShellOS = QStringLiteral("iPhone");
    HtmlBrowserIcon = QString();
    IsHtmlShowInvitationInfo = true;
    IsHtmlShowAllPageNode = true;
    IsHtmlScopeAll = true;
    IsTreeAfterOpenFolder = false;
    IsTreeAfterOpenFile = true;
    IsShowHideNode = true;
    IsShowNodeParentHidden = false;
    TreeExportScope = UPlotvaneOptionsTypes::TProjectTreeScope::esWhole;
    TreeBackgroundColor = 0xFFFFFFFF;
    IsTreeShowBackgrondColor = true;
    TreeBackgroundTheme = 0;
    IsTreeGradient = true;
}

// LastOpenPages, LastChoosedPlatform and the four default page sizes are not assigned, so they
// survive every restore.
void TProjectData::RestoreDefaultOption(TOptions options)
{
    IsAutoBackup = true;
    AutoBackupInternal = 10;
    IsCleanBackupMoreThanSettingSize = true;
    CleanBackupDirSize = 200;
    IsShowPageThumb = true;
    LastMoveToPageID = QString();
    IsShowPageQuickSearch = false;
    PageTrashHeight = 275;
    IsUpgradeMajorVersionDataNotify = true;
    // Whatever follows this check is reset for opInitialize only. With any other value, an
    // IsFirstCreateProject that is already false stays false.
    if (options != TOptions::opInitialize)
        return;
    IsFirstCreateProject = true;
}
