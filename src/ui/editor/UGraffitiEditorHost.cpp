/*
 * Runs one drawing session at a time: OpenGraffitiEditor lays a canvas over the page view and
 * fills it with the component's points, Relayout keeps the two aligned, and Close ends the session
 * whichever way it came about. FCanvas doubles as the open flag, so Relayout and Close do nothing
 * while it is null. The component is held by a plain pointer with a life token beside it, and
 * IsComAlive is asked before a later step uses that pointer.
 */
#include "ui/editor/UGraffitiEditorHost.h"

#include "model/components/kinds/pictures/UVellComExtsGraffiti.h"
#include "ui/editor/TPropertyCmd.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/UGraffitiCanvas.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include <QApplication>
#include <QColor>
#include <QScrollBar>
#include <QTransform>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <optional>

TGraffitiEditorHost::TGraffitiEditorHost(QWidget* form) : FForm(form)
{
    SetVellGraffitiEditor(this);
}

TGraffitiEditorHost::~TGraffitiEditorHost()
{
    // Cleared first, so that the Cancel below closes the editor without calling out of a host that
    // is being destroyed.
    OnOpenChanged = nullptr;
    Cancel();
    // Another host may have installed itself since; its registration stays.
    if (VellGraffitiEditor() == this)
        SetVellGraffitiEditor(nullptr);
}

void TGraffitiEditorHost::SetPageWorker(TVellPageWorker* worker, TVellPageWorkScrollArea* area)
{
    // Must run before FWorker changes: Close turns recording back on through FWorker, and that has
    // to be the worker on which it was turned off.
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
    // The page view keeps scrolling under the editor, the drawing with it.
    FCanvas->OnWheel = [this](QWheelEvent* event) { QApplication::sendEvent(FArea->viewport(), event); };
    for (QScrollBar* bar : {FArea->horizontalScrollBar(), FArea->verticalScrollBar()})
        FFollowScroll << QObject::connect(bar, &QScrollBar::valueChanged, FCanvas, [this] { Relayout(); });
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
    if (!IsComAlive()) {
        Cancel();
        return;
    }
    QWidget* view = FArea->viewport();
    const QRect covered(view->mapTo(FForm, QPoint(0, 0)), view->size());
    FCanvas->setGeometry(covered);
    const auto toCanvas = [&](const QPointF& local) {
        const QPointF inArea = FArea->HostToArea(FCom->LocalToAbsolute(local));
        return FArea->mapTo(FForm, inArea) - QPointF(covered.topLeft());
    };
    // The drawing is edited in its own frame: turned and mirrored as the page
    // shows it, its corners where the component's corners are.
    const qreal width = std::max<qreal>(FCom->Width(), 1);
    const qreal height = std::max<qreal>(FCom->Height(), 1);
    const QPointF origin = toCanvas(QPointF(0, 0));
    const QPointF across = (toCanvas(QPointF(width, 0)) - origin) / width;
    const QPointF down = (toCanvas(QPointF(0, height)) - origin) / height;
    // The two steps are canvas pixels per drawing unit along x and y. For an unturned drawing 100
    // wide, shown at double size from (30, 40), the top-right corner lands at (230, 40), so across
    // is (2, 0) and the drawing's point (10, 0) maps to (50, 40).
    FCanvas->SetFrame(QTransform(across.x(), across.y(), down.x(), down.y(), origin.x(), origin.y()),
                      QSizeF(width, height));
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
    FCanvas->OnWheel = nullptr;
    // deleteLater leaves the canvas alive until the event loop runs, so the scroll bars are
    // disconnected by hand.
    for (const QMetaObject::Connection& connection : std::as_const(FFollowScroll))
        QObject::disconnect(connection);
    FFollowScroll.clear();
    FCanvas->hide();
    // The close may come from the canvas's own timer.
    FCanvas->deleteLater();
    // Null before the component is changed or OnOpenChanged is called, so a Cancel arriving from
    // there finds nothing open and returns.
    FCanvas = nullptr;
    FWorker->UndoManager()->EnableRecording();
    if (ok && IsComAlive() && !FWorker->IsRunMode()) {
        const QString old = FCom->PointListContent();
        FCom->SetEditorPoints(points);
        auto step = std::make_unique<TPropertyCmd>();
        step->AddPropValue(FCom, QStringLiteral("PointListContent"), old, FCom->PointListContent(), true, true);
        if (step->HasChange())
            FWorker->RecordEdit(std::move(step), TPageContentChangedType::CcComProperyChanged);
    }
    FCom = nullptr;
    FComLife.reset();
    if (OnOpenChanged)
        OnOpenChanged(false);
}
