/*
 * Gives message IDs short names at compile time and leaves the lookup of the text to Text. A
 * caller passes one of the constants to Text, which asks MessageText anew on each call. The
 * constants are IDs and not strings, so no text is fixed when the program starts.
 */
#pragma once
// The language texts of the phone preview and the publishing dialogs, by the
// short names their code uses.
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"

#include <QString>

namespace SharingText {

using M = TVellMessageID;

// Callers should keep the ID and ask again when they need the text, if it has to follow a later
// change in what MessageText returns.
inline QString Text(TVellMessageID id)
{
    return MessageText(id);
}

// The right-hand names must match the enumerators of TVellMessageID letter for letter, unusual
// spellings included. As inline constants they can be included in many source files and still be
// one definition each.
inline constexpr M PreparingData = M::msgWebServerStartPropareData;
inline constexpr M DownloadApp = M::msgWebServerDownloadApp;
inline constexpr M ScanQRCode = M::msgWebServerScanQRCode;
inline constexpr M CannotActive = M::msgWebServerCannotActive;
inline constexpr M CannotRun = M::msgWebServerCannotRun;
inline constexpr M UrlNotFound = M::msgWebServerUrlNotFound;
inline constexpr M CreateFileError = M::msgWebServerCreateFileError;
inline constexpr M PreviewError = M::msgWebServerPreviewError;
inline constexpr M Close = M::msgClose;
// Not the same message as Settings further down, which stands for msgCloudHtmlTitle.
inline constexpr M Options = M::msgSet;
inline constexpr M Start = M::msgStart;
inline constexpr M Refresh = M::msgRefresh;
inline constexpr M OK = M::msgOK;
inline constexpr M Cancel = M::msgCancel;
inline constexpr M IPAddress = M::msgWebServerIPAddress;
inline constexpr M SelectIPAddress = M::msgWebServerSelectIPAddress;
inline constexpr M SaveBeforePreview = M::msgMainPreviewBeforeSaveProject;

// From here on the names serve mainly the publishing and review dialogs; Close, OK and Cancel
// above are general enough for both.
inline constexpr M Prompt = M::msgPrompt;
inline constexpr M PublishCompleted = M::msgCloudPublishCompleted;
inline constexpr M PublishPreviewBuilding = M::msgCloudPublishPreviewBuilding;
inline constexpr M ViewCode = M::msgCloudPublishMatchKey;
inline constexpr M ClickForHelp = M::msgCloudPublishClickHereToCheckHelp;
inline constexpr M Copy = M::msgCopy;
inline constexpr M CopyURL = M::msgCloudCopyURL;
// The confirmation that belongs to CopyURL, not a second label for Copy.
inline constexpr M Copied = M::msgCloudCopyURLSuccess;
inline constexpr M ViewProject = M::msgCloudViewProject;
inline constexpr M PreviewOptions = M::msgExportHtmlPreviewOptions;
inline constexpr M Help = M::msgHelp;
inline constexpr M Notify = M::msgEnterpriseProjectNotifyReview;
inline constexpr M URL = M::msgCloudURL;
inline constexpr M Settings = M::msgCloudHtmlTitle;
inline constexpr M PasswordHasSpaces = M::msgCloudSharePasswordFormatError;
inline constexpr M FailedToSubmit = M::msgFailedtoSubmitData;
inline constexpr M NotificationContent = M::msgEnterpriseReviewContent;
inline constexpr M NotifyEmails = M::msgEnterpriseNotifyEmails;
inline constexpr M Send = M::msgEnterpriseReviewSend;
inline constexpr M ReviewTitle = M::msgEnterpriseReviewTitle;
inline constexpr M ReviewURL = M::msgEnterpriseReviewURL;
inline constexpr M ReviewPassword = M::msgEnterpriseReviewPassword;
// Claims that the notice was sent, so it does not fit where the service has merely recorded it;
// ReviewRecorded is for that case.
inline constexpr M SentSuccessfully = M::msgEnterpriseReviewNodifySuccess;
// The service records a personal project's notice; it does not say it was delivered.
inline constexpr M ReviewRecorded = M::msgCloudReviewRecorded;
inline constexpr M SharePassword = M::msgCloudSharePassword;

} // namespace SharingText
