#pragma once
// The mind map over the main window: the presenter owns the node model, the
// view (canvas, top bar, recycle bin) and the write-back. While the map is
// open only the map changes; closing it, or double-clicking a page, writes
// the map into the project as one change when anything changed.
#include "ui/presenters/OldMvpFramework.h"
#include "base/utils/UMindMapTypes.h"
#include "model/mindmap/UMindMapModel.h"
#include "model/mindmap/UMindMapWriteBack.h"

#include <functional>
#include <memory>

class TVellAbstractDocument;
class TProjectManager;

namespace UMindMapTrashContent {
class TTrashContent;
}

namespace UMindMapContent {
class TMindMapCanvas;
}

class IMindMapView : public OldMvp::IMVPView {
public:
    virtual QWidget* GetMindMapParent() = 0;
    virtual QWidget* GetTrashParent() = 0;
    virtual UMindMapTypes::TWorkerTheme GetTheme() = 0;
    virtual void SetTheme(UMindMapTypes::TWorkerTheme theme) = 0;
    virtual void ShowError(const QString& text) = 0;
    virtual void SetBackgroundColor(const QColor& color) = 0;
    // Shows the zoom in per cent.
    virtual void SetScaleLable(double scale) = 0;
};

class TMindMapPresenter : public OldMvp::TMVPPresenter {
public:
    TMindMapPresenter();
    ~TMindMapPresenter() override;

    void LoadProject(TProjectManager& manager);
    // The document, the project's name (proposed export file name) and
    // whether it is a built-in demo (which refuses the editing actions).
    void LoadProject(TVellAbstractDocument& document, const QString& projectName, bool isDemo);

    void SetTheme(UMindMapTypes::TWorkerTheme theme);
    double ContentScale() const;
    void SetContentScale(double value);
    void ExecuteAction(UMindMapContent::TMindMapAction action);
    bool CanExecuteAction(UMindMapContent::TMindMapAction action) const;
    // Close: writes back when changed, then OnCloseProc(changed). A write-back
    // that fails asks whether to try again, close without the map's changes
    // or go back to the map; true when the map has gone (now or before).
    bool DoCloseEvent();
    void ExportImage();
    QString ProposedImageName() const;

    UMindMapContent::TMindMapModel& Model() { return FModel; }
    UMindMapContent::TMindMapCanvas* Canvas() const { return FCanvas; }
    UMindMapTrashContent::TTrashContent* Trash() const { return FTrash; }

    // Makes the document nodes the write-back needs; by default those of the
    // document (tests put one in that fails).
    std::function<std::unique_ptr<UMindMapContent::IMapNodeMaker>(TVellAbstractDocument&)> MakeNodeMaker;

    std::function<void(bool changed)> OnCloseProc;
    std::function<void(bool changed, const QString& pageID)> OnDbClickProc;

    // Above this many nodes writing the map back takes long enough to show
    // a notice over the window meanwhile.
    static constexpr int WriteBackNoticeNodes = 200;

protected:
    OldMvp::IMVPView* NewView(QWidget* parent) override;

private:
    IMindMapView* MindMapView() const { return dynamic_cast<IMindMapView*>(View()); }
    void StoreSettings();
    // True when the map was written (or nothing had changed); else error
    // says why, and the project is as it was.
    bool WriteBackIfModified(bool& changed, QHash<const UMindMapContent::TMapNode*, QString>* ids, QString& error);
    // Written, unchanged, or its changes given up by the user: true, and the
    // map may go. False: the user goes back to the map, which stays as it was.
    bool SettleChanges(bool& changed, QHash<const UMindMapContent::TMapNode*, QString>* ids);
    // Read-only while it is being written back or closed.
    void Release(bool released);
    void NodeDoubleClicked(UMindMapContent::TMapNode* node);

    UMindMapContent::TMindMapModel FModel;
    TVellAbstractDocument* FDocument = nullptr;
    QString FProjectName;
    UMindMapContent::TMindMapCanvas* FCanvas = nullptr;
    UMindMapTrashContent::TTrashContent* FTrash = nullptr;
    bool FIsReleased = false;
};
