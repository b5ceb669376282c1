#pragma once
// Page links made from the canvas: a new page made in the dialog for the
// selected component's link; a link whose page is gone is cleared when
// followed. linkIndex -1 is the
// component's first link, made over the whole component when it has none.
// Link edits go through the component's "LinkContent" property, so each is
// one undo step of the component's links.
#include <QString>

class QWidget;
class IMainCanvasHost;
class IMainDialogHost;
class IMainDocumentHost;
class TVellComponent;
class TVellPage;

class TMainLinkCommands {
public:
    // dialogParent owns the new-page dialog.
    TMainLinkCommands(IMainDocumentHost& document, IMainCanvasHost& canvas, IMainDialogHost& dialogs,
                      QWidget* dialogParent)
        : FDocument(document), FCanvas(canvas), FDialogs(dialogs), FDialogParent(dialogParent)
    {
    }
    TMainLinkCommands(const TMainLinkCommands&) = delete;
    TMainLinkCommands& operator=(const TMainLinkCommands&) = delete;

    // The one selected component of the page on the canvas; null otherwise.
    TVellComponent* SingleSelectedCom() const;
    // The new-page dialog: a page after the current one, which the
    // component's link targets; null when none was made.
    TVellPage* CreatePageWithLink(const QString& sourceComID, int linkIndex);
    // Opens the link's page; a page that is gone is told and the
    // component's links to it are cleared.
    void SkipToLinkTargetPage(const QString& comID, const QString& targetPageID);

private:
    bool SetComLinkTarget(TVellComponent& com, int linkIndex, const QString& targetID, const QString& title);

    IMainDocumentHost& FDocument;
    IMainCanvasHost& FCanvas;
    IMainDialogHost& FDialogs;
    QWidget* FDialogParent;
};
