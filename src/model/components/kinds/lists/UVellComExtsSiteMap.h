#pragma once
// The site map: a tree of page boxes drawn from an indented text, one row
// per box, the number of leading dashes giving its level. A parent stands
// centred over its children, joined to them by grey lines; the component
// sizes itself to the tree. A text that is not exactly one tree shows a
// single box with a prompt instead.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellTextComponent.h"

#include <QList>

// The rows of a site-map text as a tree. Nodes are in row order; node 0 is
// the root of a valid tree.
struct TSiteMapTree {
    struct TNode {
        QString Text; // "\r" sequences turned into line breaks; never empty
        int Level = 0;
        int Parent = -1;
        QList<int> Children;
    };
    bool Valid = false;
    int MaxLevel = 0;
    QList<TNode> Nodes;
};

// Beyond these the text is shown as the error box rather than laid out.
inline constexpr int SiteMapMaxLevel = 64;
inline constexpr int SiteMapMaxRows = 2000;

// Reads the rows: exactly one row of level 0, every level up to the deepest
// present, and every row after the first under a parent one level up.
// Invalid texts give Valid false and no nodes.
TSiteMapTree ParseSiteMap(const QStringList& rows);

class TVellSiteMap : public TVellTextComponent, public IInvalidDragButtonOverTopRule,
                     public IInvalidDragButtonOverRightRule {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellSiteMap(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    bool IsInvalidDragButtonOverTop() const override { return true; }
    bool IsInvalidDragButtonOverRight() const override { return true; }
    // Whether the text shows the error box.
    bool ShowsErrorBox() const { return FShowsError; }
    // The box of every row as last drawn (or as read).
    const QList<QRectF>& ItemRects() const { return FItemRects; }

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    struct TBox {
        qreal TextWidth = 0, TextHeight = 0;
        qreal ColumnWidth = 0, BoxHeight = 0;
        qreal BandLeft = 0, BandWidth = 0;
    };
    void BuildTree();
    void UseErrorBox();
    qreal Measure(int node, qreal lineHeight);
    void Place(int node, qreal x);
    void Shift(int node, qreal dx);
    void Centre(int node);
    qreal LevelTop(int level) const;
    qreal ConnectorX(int node) const;
    void DrawNode(Fmx::TCanvas& canvas, int node);

    TSiteMapTree FTree;
    QList<TBox> FBoxes;
    QList<qreal> FLevelHeights;
    QList<QRectF> FItemRects;
    bool FBuilt = false;
    bool FShowsError = false;
};

class TVellComKindRegistry;
void RegisterSiteMapKinds(TVellComKindRegistry& registry);
