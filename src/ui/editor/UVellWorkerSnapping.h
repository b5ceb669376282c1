#pragma once
// Snapping on the page worker's canvas: the candidates a moved or resized
// selection sticks to (other components, guide lines, the page or group
// centre, the grid settings), and the six lines that show them. Rectangles
// and edges are in the active group's coordinates, candidates in content
// coordinates.
#include "model/components/core/UVellTypes.h"
#include "ui/editor/UVellSnapAlign.h"

#include <QList>
#include <QRectF>

class TVellPageWorker;
class TVellSnapAlignLine;

// The snapping settings of the canvas the worker reads while it snaps.
struct TVellSnapOptions {
    bool IsSnapAlign = true;
    bool IsSnapToGrid = false;
    int SnapGridSize = 10;
    Fmx::TAlphaColor SnapAlignLineColor = 0xFF41C7D6;
};

class TVellWorkerSnapping {
public:
    // Adds the lines to the worker's content.
    explicit TVellWorkerSnapping(TVellPageWorker& worker);
    TVellWorkerSnapping(const TVellWorkerSnapping&) = delete;
    TVellWorkerSnapping& operator=(const TVellWorkerSnapping&) = delete;

    const TVellSnapOptions& SnapOptions() const { return FSnapOptions; }
    void SetSnapOptions(const TVellSnapOptions& value);
    // The guide lines snapping uses in place of the page's own; not owned,
    // may be null (then the page's count).
    void SetGuideLineList(const QList<TGuideLineValue>* list) { FGuideLineList = list; }
    // Reads the page's guide lines again; a gesture calls it as it starts.
    void RefreshSnapGuides();
    int SnapAlignTolerance() const { return FSnapAlignTolerance; }
    int SnapAlignMargin() const { return FSnapAlignMargin; }

    const TSnapAlignList& SnapAlignList() const { return FSnapAlignList; }
    void ClearSnapCandidates() { FSnapAlignList.clear(); }
    void FindMoveSnapCandidates(const QRectF& rect);
    void FindSizeSnapCandidates(const QRectF& rect, const TSnapSizing& sizing, double edgeX, double edgeY);
    bool HasSnapCandidates() const { return !FSnapAlignList.empty(); }
    // Keeps the candidates whose line the rectangle (content coordinates)
    // lies on. Candidates of one axis may ask for different places; the
    // rectangle takes one, and a line at another would show a snap that did
    // not happen.
    void KeepCandidatesOn(const QRectF& rect);
    bool IsSnapAlignHori() const;

    void ShowSnapAlignLines(bool isSizing);
    void HideSnapAlignlines();

private:
    TSnapScene SnapScene() const;

    TVellPageWorker& FWorker;
    TVellSnapOptions FSnapOptions;
    const QList<TGuideLineValue>* FGuideLineList = nullptr;
    QList<TGuideLineValue> FPageGuides;
    int FSnapAlignTolerance = 4;
    int FSnapAlignMargin = 10;
    TSnapAlignList FSnapAlignList;
    TVellSnapAlignLine* FSnapLines[6] = {};
};
