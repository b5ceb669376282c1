#pragma once
// Opens the free-drawing editor for a drawing on the page in view and takes
// its result back: OK hands the points to the component as one recorded
// step (none when nothing changed), Cancel changes nothing. The history
// rests while the editor is open, held off through the same counter as the
// in-place text editor. Installs itself as the drawings' editor.
#include "model/components/core/UVellGraffitiEditorIntf.h"
#include "ui/editor/UGraffitiCanvas.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;
class TVellGraffiti;
class TVellPageWorker;
class TVellPageWorkScrollArea;

class TGraffitiEditorHost : public IVellGraffitiEditor {
public:
    // form: the window the editor lies over (not owned).
    explicit TGraffitiEditorHost(QWidget* form);
    ~TGraffitiEditorHost() override;
    TGraffitiEditorHost(const TGraffitiEditorHost&) = delete;
    TGraffitiEditorHost& operator=(const TGraffitiEditorHost&) = delete;

    // Not owned; an open editor is cancelled.
    void SetPageWorker(TVellPageWorker* worker, TVellPageWorkScrollArea* area);
    void OpenGraffitiEditor(TVellGraffiti& com) override;
    // Cancels an open editor at once.
    void Cancel();
    // The window or the zoom changed: the editor covers the page view again
    // and the drawing's rectangle follows the component.
    void Relayout();
    bool IsOpen() const { return FCanvas != nullptr; }
    TGraffitiCanvas* Canvas() const { return FCanvas; }

    // After the editor opened or closed.
    std::function<void(bool open)> OnOpenChanged;

private:
    void Close(bool ok);
    bool IsComAlive() const;

    QWidget* FForm;
    TVellPageWorker* FWorker = nullptr;
    TVellPageWorkScrollArea* FArea = nullptr;
    // Dies with the window when that goes first.
    QPointer<TGraffitiCanvas> FCanvas;
    TVellGraffiti* FCom = nullptr;
    QList<QMetaObject::Connection> FFollowScroll;
    std::weak_ptr<const void> FComLife;
};
