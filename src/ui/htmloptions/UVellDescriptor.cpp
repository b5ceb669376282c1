/*
 * Gathers the settings of the browser player and writes them as JSON. Init fills a THtmlOptions
 * from the program's export and preview options, OnlineDefaults runs Init and then replaces what
 * differs for online use, and ToJSONString turns the result into text. In OnlineDefaults,
 * ProjectShellOS supplies the system from which HtmlShellName makes the shell name. The options
 * are copied when Init runs, so later changes to them do not reach the object.
 */
#include "ui/htmloptions/UVellDescriptor.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPreviewParam.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using UPlotvaneOptionsTypes::TShellOS;
using UPlotvaneOptionsTypes::TVellPlatform;

// The top byte, the alpha, is masked off and the rest padded to six digits: 0xFF00AB0C gives
// "#00AB0C".
QString AlphaColorToHtml(Fmx::TAlphaColor color)
{
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// Only phones and tablets look at shellOS, where anything but SoIOS gets the Android name; web and
// desktop have a name only when the caller asks for it, else an empty string.
QString HtmlShellName(TShellOS shellOS, TVellPlatform platform, bool namesWebAndDesktop)
{
    const bool ios = shellOS == TShellOS::SoIOS;
    switch (platform) {
    case TVellPlatform::MtMobile:
        return ios ? QStringLiteral("iPhone") : QStringLiteral("Android");
    case TVellPlatform::MtPad:
        return ios ? QStringLiteral("iPad") : QStringLiteral("Tablet");
    case TVellPlatform::MtWeb:
        return namesWebAndDesktop ? QStringLiteral("web") : QString();
    case TVellPlatform::MtDesktop:
        return namesWebAndDesktop ? QStringLiteral("desktop") : QString();
    default:
        return QString();
    }
}

// A null project, or one without a document, falls back on the program's option.
TShellOS ProjectShellOS(const TProjectManager* project)
{
    // The program's choice is only what a run of another project left.
    if (project && project->Document())
        return project->Document()->PreviewParam().ShellOS();
    return AppOption()->Preview()->PreviewShellOS;
}

void THtmlOptions::Init(TShellOS shellOS, TVellPlatform platform)
{
    const TExportData& e = *AppOption()->ExportData();
    const TPreviewData& p = *AppOption()->Preview();
    ShowControlPanel = e.IsHtmlShowControllerPanel;
    ShowQRCode = e.IsHtmlShowQRCode;
    ShowInvitationInfo = e.IsHtmlShowInvitationInfo;
    ShowIOSGuide = e.IsHtmlShowIOSGuide;
    HintLinks = p.IsHintLinksWhenClick;
    ScrollRemarks = p.IsScrollComments;
    ShellOS = HtmlShellName(shellOS, platform);
    BackgroundColor = p.PreviewBackgroundColor;
    AlwayDisplayLink = p.IsPreviewDisplayLinkArea;
    DisplayLinkWhenMouseOver = p.IsPreviewLinkAreaWhenHover;
    DisplayMarkupCom = p.IsPreviewDisplayCommentComs;
    DisplayRemarkWhenMouseOver = p.IsPreviewDisplayRemark;
    IsShowAllPageNode = e.IsHtmlShowAllPageNode;
    DisplayRemarkFlag = p.IsShowRemarkFlag;
    IsShowPreviewTools = e.IsAppShowPreviewTools;
}

THtmlOptions THtmlOptions::OnlineDefaults(const TProjectManager* project, TVellPlatform platform)
{
    const TShellOS shellOS = ProjectShellOS(project);
    THtmlOptions options;
    options.Init(shellOS, platform);
    const TExportData& e = *AppOption()->ExportData();
    const bool device = platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
    // These overwrite what Init just set, so they must come after it: web and desktop get a shell
    // name too, and the preview tools follow the HTML setting rather than the app one.
    options.ShellOS = HtmlShellName(shellOS, platform, true);
    options.IsShowPreviewTools = e.IsHtmlShowPreviewTools;
    // The QR code and the iOS guide need both their option and a phone or tablet; a web project
    // gets false whatever the option says.
    options.ShowQRCode = e.IsHtmlShowQRCode && device;
    options.ShowIOSGuide = e.IsHtmlShowIOSGuide && device;
    return options;
}

QString THtmlOptions::ToJSONString() const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    const auto text = [&w](const char* key, const QString& value) {
        w.Key(key);
        // Held in a local so that the bytes live until String has copied them into the buffer; the
        // length goes along in bytes, not characters.
        const QByteArray utf8 = value.toUtf8();
        w.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
    };
    const auto flag = [&w](const char* key, bool value) {
        w.Key(key);
        w.Bool(value);
    };
    w.StartObject();
    text("logo", LogoURL);
    text("background", AlphaColorToHtml(BackgroundColor));
    text("shell", ShellOS);
    flag("showControlPanel", ShowControlPanel);
    flag("iOSGuide", ShowIOSGuide);
    flag("alwaysShowLinks", AlwayDisplayLink);
    flag("hoverShowLinks", DisplayLinkWhenMouseOver);
    flag("hoverShowRemarks", DisplayRemarkWhenMouseOver);
    flag("showComments", DisplayMarkupCom);
    flag("showQRCode", ShowQRCode);
    flag("hintLinks", HintLinks);
    flag("scrollRemarks", ScrollRemarks);
    flag("isShowAllPageNode", IsShowAllPageNode);
    flag("isShowPreviewTools", IsShowPreviewTools);
    flag("showRemarkFlag", DisplayRemarkFlag);
    w.EndObject();
    return QString::fromUtf8(buffer.GetString(), int(buffer.GetSize()));
}
