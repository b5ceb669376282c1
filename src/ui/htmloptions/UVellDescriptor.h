#pragma once
// The configuration a browser-side player reads (which device shell, the
// background, which panels and hints show) and the record of one HTML export
// job. The JSON text is a contract with the player and the web service: its
// members and their order never change.
#include "base/options/UPlotvaneOptionsTypes.h"
#include "platform/fmx/TBrush.h"

#include <QString>

class TProjectManager;

struct THtmlOptions {
    bool ShowControlPanel = false;
    bool ShowQRCode = false;
    bool ShowInvitationInfo = false;
    bool ShowIOSGuide = false;
    QString ShellOS;
    Fmx::TAlphaColor BackgroundColor = 0;
    QString BrowserIcon;
    bool HintLinks = false;
    bool ScrollRemarks = false;
    bool IsShowAllPageNode = false;
    bool IsShowPreviewTools = false;
    bool AlwayDisplayLink = false;
    bool DisplayLinkWhenMouseOver = false;
    bool DisplayRemarkWhenMouseOver = false;
    bool DisplayMarkupCom = false;
    bool DisplayRemarkFlag = false;
    QString LogoURL;

    // From the export and preview sections of the application options;
    // BrowserIcon and LogoURL stay as they are.
    void Init(UPlotvaneOptionsTypes::TShellOS shellOS, UPlotvaneOptionsTypes::TVellPlatform platform);
    // What the online settings dialog would send untouched for such a
    // project: the user's options, the device frame of the project's own
    // run-mode shell (the program's last one when project is nullptr), the
    // QR code and iOS guide only where the project is a phone or tablet.
    static THtmlOptions OnlineDefaults(const TProjectManager* project, UPlotvaneOptionsTypes::TVellPlatform platform);
    // Compact standard JSON; the invitation and the icon are not part of it.
    QString ToJSONString() const;
};

struct TExportHtmlOptions {
    QString TargetFloder;
    bool IsOnlyExportSelected = false;
    bool IsCompressZip = false;
    bool IsOpenFloder = false;
    // Carried, read by no exporter.
    bool IsAddRuningExe = false;
    THtmlOptions RunCfg;
};

// "#RRGGBB" in upper case; the alpha byte is dropped, not blended.
QString AlphaColorToHtml(Fmx::TAlphaColor color);
// The shell name the player draws for a project: phones and tablets by
// their system; web and desktop projects "web" and "desktop" when
// namesWebAndDesktop, else none like every other platform.
QString HtmlShellName(UPlotvaneOptionsTypes::TShellOS shellOS, UPlotvaneOptionsTypes::TVellPlatform platform,
                      bool namesWebAndDesktop = false);
// The shell a project's runs show: the project keeps the one its runs last
// showed; with no project open, the program's last choice.
UPlotvaneOptionsTypes::TShellOS ProjectShellOS(const TProjectManager* project);
