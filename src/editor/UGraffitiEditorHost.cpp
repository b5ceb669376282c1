/*
 * Runs the drawing canvas laid over the page while one graffiti component is edited. Opening
 * copies the component's points into the canvas, Relayout keeps the canvas over the visible area,
 * and each way of ending goes through Close, which writes the points back only on OK. FCanvas
 * being set means that an edit is open.
 */
#include "editor/UGraffitiEditorHost.h"

#include "components/UVellComExtsGraffiti.h"
#include "editor/TPropertyCmd.h"
#include "editor/TUndoManager.h"
#include "editor/UGraffitiCanvas.h"
#include "editor/UVellPageWorkScrollArea.h"
#include "editor/UVellPageWorker.h"

#include <QColor>
#include <QWidget>

#include <optional>

TGraffitiEditorHost::TGraffitiEditorHost(QWidget* form) : FForm(form)
{
    SetVellGraffitiEditor(this);
}

TGraffitiEditorHost::~TGraffitiEditorHost()
{
    // Cleared first, because Cancel would otherwise call the listener while the host is being
    // destroyed.
    OnOpenChanged = nullptr;
    Cancel();
    // Another host may have registered since; its entry must stay.
    if (VellGraffitiEditor() == this)
        SetVellGraffitiEditor(nullptr);
}

void TGraffitiEditorHost::SetPageWorker(TVellPageWorker* worker, TVellPageWorkScrollArea* area)
{
    // Must come before the new worker is stored, since Close still works on the old one.
    Cancel();
    FWorker = worker;
    FArea = area;
}

bool TGraffitiEditorHost::IsComAlive() const
{
    return FCom && !FComLife.expired();
}

void TGraffitiEditorHost::OpenGraffitiEditor(TVellGraffiti& com)
{
    if (FCanvas || !FWorker || !FArea || com.PageWorker() != FWorker || !FWorker->CurrentPage() ||
        FWorker->IsRunMode() || FWorker->IsEditLocked())
        return;
    FCom = &com;
    FComLife = com.LifeToken();
    FWorker->UndoManager()->DisableRecording();
    FCanvas = new TGraffitiCanvas(FForm, QColor::fromRgba(com.Color()), com.StrokeThickness()->Value());
    FCanvas->Strokes().SetPoints(com.EditorPoints());
    FCanvas->OnClose = [this](bool ok) { Close(ok); };
    Relayout();
    FCanvas->show();
    FCanvas->raise();
    FCanvas->setFocus(Qt::OtherFocusReason);
    if (OnOpenChanged)
        OnOpenChanged(true);
}

void TGraffitiEditorHost::Relayout()
{
    if (!FCanvas)
        return;
    // FCom is a plain pointer, so the life token is asked before the component is touched.
    if (!IsComAlive()) {
        Cancel();
        return;
    }
    QWidget* view = FArea->viewport();
    const QRect covered(view->mapTo(FForm, QPoint(0, 0)), view->size());
    FCanvas->setGeometry(covered);
    const auto toCanvas = [&](const QPointF& local) {
        const QPointF inArea = FArea->HostToArea(FCom->LocalToAbsolute(local));
        // Form to canvas coordinates: with the visible area at (200, 80), form point (260, 130)
        // becomes (60, 50).
        return QPointF(FArea->mapTo(FForm, inArea.toPoint())) - QPointF(covered.topLeft());
    };
    const QRectF surface(toCanvas(QPointF(0, 0)), toCanvas(QPointF(FCom->Width(), FCom->Height())));
    FCanvas->SetSurface(surface.normalized(), FWorker->GetScaleValue());
}

void TGraffitiEditorHost::Cancel()
{
    Close(false);
}

// The points go to the component only on OK, moved back into its units,
// as one step that gives back the old text on undo.
void TGraffitiEditorHost::Close(bool ok)
{
    if (!FCanvas)
        return;
    const QList<TGraffitiPoint> points = FCanvas->Strokes().Points();
    FCanvas->OnClose = nullptr;
    FCanvas->hide();
    // The close may come from the canvas's own timer.
    FCanvas->deleteLater();
    // From here on a nested call of Close or Relayout returns at once.
    FCanvas = nullptr;
    FWorker->UndoManager()->EnableRecording();
    if (ok && IsComAlive() && !FWorker->IsRunMode()) {
        // The old text must be read before the points are set, or the step would see no change.
        const QString old = FCom->PointListContent();
        FCom->SetEditorPoints(points);
        auto step = std::make_unique<TPropertyCmd>();
        step->AddPropValue(FCom, QStringLiteral("PointListContent"), old, FCom->PointListContent(), true, true);
        if (step->HasChange())
            FWorker->RecordEdit(std::move(step), TPageContentChangedType::CcComProperyChanged);
    }
    // The edit is fully forgotten before the listener runs, so it finds the host closed.
    FCom = nullptr;
    FComLife.reset();
    if (OnOpenChanged)
        OnOpenChanged(false);
}
