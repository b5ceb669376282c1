#pragma once
// The page-tree diagram of the export dialog: built read-only from the
// document below an entry node, laid out as an indented tree or as a mind
// map, coloured by one of six themes, and written as a png picture.
#include "base/utils/UMindMapTypes.h"
#include "model/mindmap/UPageTreeLayout.h"
#include "model/mindmap/UPageTreeTextExport.h"

#include <QColor>
#include <QFont>

#include <memory>

class QPainter;
class TVellAbstractNode;

namespace UVellDiagram {

using UPageTreeLayout::Diagram::TDiagramMode;
using UPageTreeLayout::TMapNode;

struct TDiagramOptions {
    TDiagramMode Mode = TDiagramMode::dmMindMap;
    // Hidden pages and folders are drawn too.
    bool IsShowHideNode = true;
    // The entry is the project tree's selection: hidden nodes are drawn.
    bool IsSelectedNode = false;
    UMindMapTypes::TWorkerTheme Theme = UMindMapTypes::TWorkerTheme::wtBlue;
    bool IsGradient = true;
    // Transparent when the background is switched off.
    QColor Background = Qt::white;
    double InnerPadding = 4;
};

class TPageTreeDiagram {
public:
    // An empty diagram without an entry or when the entry is not shown.
    void Build(const TVellAbstractNode* entry, const TDiagramOptions& options, const QFont& font);
    const TMapNode* RootNode() const { return FRoot.get(); }
    int AllPageCount() const { return FAllPageCount; }
    QSizeF ContentSize() const { return FSize; }
    TDiagramOptions& Options() { return FOptions; }
    void Paint(QPainter& painter, const QRectF& area) const;
    UPageTreeTextExport::TExportOutcome SaveToPng(const QString& fileName) const;

private:
    std::unique_ptr<TMapNode> FRoot;
    TDiagramOptions FOptions;
    QFont FFont;
    int FAllPageCount = 0;
    QSizeF FSize;
};

} // namespace UVellDiagram
