#pragma once
// Paints a laid-out node tree: connectors under the nodes, then each node's
// box or underline, its title and its selection or drop-target outline. The
// mind map's canvas, the export dialog's preview and both png exports paint
// through here, so a picture file shows what the screen shows.
#include "base/utils/UMindMapTypes.h"
#include "model/mindmap/UPageTreeLayout.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>

class QPainter;

namespace UPageTreePainter {

using UPageTreeLayout::TMapNode;

struct TNodeColors {
    QColor Fill;
    QColor FillEnd; // the gradient's end; the solid fill when there is no gradient
    QColor Stroke;
    QColor Font;
};

enum class TConnector { MindMap, TreeView };

struct TPaintOptions {
    TConnector Connector = TConnector::MindMap;
    std::function<TNodeColors(const TMapNode&)> Colors;
    bool IsGradient = false;
    QString FontName;
    double FontSize = 12;
    const TMapNode* Selected = nullptr;
    bool SelectedHasFocus = true;
    const TMapNode* DropTarget = nullptr;
    // Nodes drawn faded (a cut branch).
    QSet<const TMapNode*> Faded;
    // A node whose title editor is open: its title is not drawn.
    const TMapNode* Editing = nullptr;
};

// Paints the nodes and connectors that touch area (content coordinates).
void PaintTree(QPainter& painter, const TMapNode& root, const TPaintOptions& options, const QRectF& area);

// ---- Colours.
// The mind map's: pages and folders (the root too) from the node style.
TNodeColors MindMapColors(const UMindMapTypes::TNodeStyle& style, const TMapNode& node);
// The export diagram's six themes.
TNodeColors DiagramColors(UMindMapTypes::TWorkerTheme theme);
// The font titles are measured and drawn in: the family at size pixels,
// regular.
QFont NodeFont(const QString& family, double size);
UPageTreeLayout::TTitleMeasure TitleMeasure(const QFont& font);
// Selection outline: the stroke colour with each channel times 0.7.
QColor SelectionColor(const QColor& stroke);

} // namespace UPageTreePainter
