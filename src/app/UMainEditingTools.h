#pragma once
// The main window's editing tools over the canvas: the in-place text editor,
// the format painter, the crop and split tool and the scrolling band of phone
// and tablet pages. It
// makes them, gives them each new page worker and reacts to their events on
// the window's behalf.
#include "base/core/TEvent.h"
#include "model/history/TEditRefusal.h"

#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>

class QWidget;
class IMainDocumentHost;
class IMainCanvasHost;
class IMainCommandHost;
class TFormatPainterLayer;
class TGraffitiEditorHost;
class TImageCropManager;
class TScrollClipManager;
class TVellPage;
class TVellPageWorker;
class TVellTextInputer;

class TMainEditingTools : public QObject {
public:
    TMainEditingTools(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas, IMainCommandHost& commands);
    ~TMainEditingTools() override;

    // A new page worker, or null before the window's one goes.
    void AttachWorker(TVellPageWorker* worker);

    TVellTextInputer* TextInputer() const { return FTextInputer.get(); }
    TFormatPainterLayer* FormatPainter() const { return FFormatPainter.get(); }
    // Null unless the project's pages are phone or tablet screens.
    TScrollClipManager* ClipManager() const { return FClipManager.get(); }

    // The format painter action: an optional first-use tip, then the layer
    // opens; the page tree stops following pages and the canvas's shortcuts
    // and Undo and Redo rest until it closes.
    void OpenFormatPainter();
    void CloseFormatPainter();
    bool IsFormatPainterOpen() const;
    // Tests answer the first-use tip in place of the user (true: shown).
    using TTipRunner = std::function<void(bool& promptAgain)>;
    void SetTipRunner(TTipRunner runner) { FTipRunner = std::move(runner); }

    // The crop or split tool on the one selected image: the canvas's
    // shortcuts, Undo and Redo rest until it ends.
    void StartCropTool(bool split);
    bool IsCropToolRunning() const;
    TImageCropManager* CropManager() const { return FCropManager.get(); }

    // The free-drawing editor a double click on a drawing opens; the
    // canvas's shortcuts, Undo and Redo rest while it is open.
    TGraffitiEditorHost* GraffitiEditor() const { return FGraffitiEditor.get(); }


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OfferFormatPainterAction();
    void RenewFormatPainterCaption();
    void OfferCropActions();
    void TextInputerVisibleChanged(bool visible);
    void FormatPainterClosed();
    void CropToolFinished();
    void GraffitiEditorOpenChanged(bool open);
    void SetProjectTreeFollows(bool value);
    bool IsClipPlatform() const;
    void BeforePageLoad();
    void AfterPageLoad(TVellPage* page);
    void ContentSizeChanged();
    void FollowRunMode();
    void ClipAreaChanged(const QRectF& oldRect, const QRectF& newRect);

    QWidget& FWindow;
    IMainDocumentHost& FDocument;
    IMainCanvasHost& FCanvas;
    IMainCommandHost& FCommands;
    TVellPageWorker* FWorker = nullptr;
    TEvent<TVellPage*>::TSubscription FBeforePageLoad;
    TEvent<TVellPage*>::TSubscription FPageLoaded;
    TEvent<>::TSubscription FContentSizeChanged;
    TEvent<TEditRefusal>::TSubscription FEditRefusalChanged;
    std::unique_ptr<TVellTextInputer> FTextInputer;
    std::unique_ptr<TFormatPainterLayer> FFormatPainter;
    std::unique_ptr<TImageCropManager> FCropManager;
    std::unique_ptr<TGraffitiEditorHost> FGraffitiEditor;
    std::unique_ptr<TScrollClipManager> FClipManager;
    TTipRunner FTipRunner;
    // The page's height when last seen, so that a new height can move the
    // band's bottom with the page's bottom.
    qreal FLastPageHeight = 0;
};
