#pragma once
// The main window's inner parts for tests: the helpers and panels the
// program reaches only from inside the window. Widgets, menus and actions
// are found by their object names instead (QObject::findChild).
#include "app/FormMain.h"
#include "app/UMainLinkCommands.h"
#include "model/document/UProjectEvents.h"
#include "ui/panels/FrameMasterDisplay.h"

#include <QWidget>

#include <memory>
#include <utility>

class TMainWindowProbe {
public:
    static const QHash<QString, QAction*>& Actions(const TFrm_Main& w) { return w.Actions(); }
    static const QString& ClaimedFile(const TFrm_Main& w) { return w.ClaimedFile(); }
    static TFrameStartPage* StartPage(const TFrm_Main& w) { return w.StartPage(); }
    static bool IsStartPageShown(const TFrm_Main& w) { return w.IsStartPageShown(); }
    static TFrame_Help* HelpFrame(const TFrm_Main& w) { return w.HelpFrame(); }
    static TLibType CurrentLibType(const TFrm_Main& w) { return w.CurrentLibType(); }
    static TFuncPanelType CurrentFuncPanelType(const TFrm_Main& w) { return w.CurrentFuncPanelType(); }
    static const TFrm_Main::TPanelLayoutRecord& PanelLayout(const TFrm_Main& w) { return w.PanelLayout(); }
    static TFrame_ProjectPanel* ProjectPanel(const TFrm_Main& w) { return w.ProjectPanel(); }
    static TMainPageMaps* PageMaps(const TFrm_Main& w) { return w.PageMaps(); }
    static TMainManager* MainManager(const TFrm_Main& w) { return w.MainManager(); }
    static TMainIdleTimer* IdleTimer(const TFrm_Main& w) { return w.IdleTimer(); }
    static TLayoutPanel* LayoutPanel(const TFrm_Main& w) { return w.LayoutPanel(); }
    static TPercentComboEdit* ZoomBox(const TFrm_Main& w) { return w.ZoomBox(); }
    static TMainEditingTools* EditingTools(const TFrm_Main& w) { return w.EditingTools(); }
    static TVellLinkDragManager* LinkDragManager(const TFrm_Main& w) { return w.LinkDragManager(); }
    static TMainLinkCommands& LinkCommands(TFrm_Main& w) { return w.LinkCommands(); }
    static TMainRunMode* RunMode(const TFrm_Main& w) { return w.RunMode(); }
    static TMainPhonePreview* PhonePreview(const TFrm_Main& w) { return w.PhonePreview(); }
    static TVellPropPanelContainer* PropWindow(const TFrm_Main& w) { return w.PropWindow(); }
    static TFrame_LibButtonBar* LibsButtonBar(const TFrm_Main& w) { return w.LibsButtonBar(); }
    static void OnNoticesChanged(TFrm_Main& w, const TCustomNotices& notices) { w.OnNoticesChanged(notices); }
    static void DeactiveAllComActionShortCuts(TFrm_Main& w) { w.DeactiveAllComActionShortCuts(); }
    static TAccountMenu* AccountMenu(const TFrm_Main& w) { return w.AccountMenu; }
    static TUserAvatarButton* UserAvatar(const TFrm_Main& w) { return w.Btn_UserAvatar; }
    // The masters panel (a widget without a meta-object of its own).
    static TFrame_MasterDisplay* MasterDisplay(const TFrm_Main& w)
    {
        for (QWidget* child : w.findChildren<QWidget*>())
            if (auto* display = dynamic_cast<TFrame_MasterDisplay*>(child))
                return display;
        return nullptr;
    }
};

// The window as the project manager's listener, which is how the program
// reaches its project event handlers.
inline IProjectEvents& ProjectListener(TFrm_Main& window)
{
    return window;
}
