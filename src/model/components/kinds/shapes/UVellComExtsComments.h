#pragma once
// Marks a designer puts on a page to explain it, not parts of the designed
// interface: the sticky note, the numbered call-out, the two curly braces,
// the red cross and the scratch-out. All are comment components, which
// exports and the page view may leave out.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTextComponent.h"

namespace UVellComExtsComments {
Q_NAMESPACE
// The edge along which a brace runs; stored by these names.
enum class TVellHCurlyDir { DrTop, DrBottom };
Q_ENUM_NS(TVellHCurlyDir)
enum class TVellVCurlyDir { DrLeft, DrRight };
Q_ENUM_NS(TVellVCurlyDir)
} // namespace UVellComExtsComments

using UVellComExtsComments::TVellHCurlyDir;
using UVellComExtsComments::TVellVCurlyDir;

// A note sheet with a strip of tape at the top and its text.
class TVellStickyNote : public TVellTextComponent, public ICommentCom {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(bool, IsShowTabBar, true)
    PLV_TRAITS(IsShowTabBar, "StyleCopy Repaints")
public:
    TVellStickyNote(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // The tape, empty without the tab bar; it keeps its share of the width.
    QRectF TapeRect() const;
    QRectF SheetRect() const;
    QRectF TextRect() const;

protected:
    void ResetTextToTypeID() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void DoTextWordWrapChanged() override { RepaintCom(); }
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    void RefreshInspectorPropStates() override;

private:
    // The width the tape's 43 units refer to: the catalogue's width.
    float FInitialWidth = 109;
};

// A numbered badge: a disc while small, a rounded square from 30 up.
class TVellCallOut : public TVellTextComponent, public ICommentCom {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellCallOut(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    bool IsRoundedSquare() const { return Width() >= 30 || Height() >= 30; }

protected:
    void ResetTextToTypeID() override { FText = QStringLiteral("1"); }
    void DrawContent(Fmx::TCanvas& canvas) override;
    void DoTextWordWrapChanged() override { RepaintCom(); }
};

// A horizontal curly brace along the top or bottom edge, its text beside it.
class TVellHCurly : public TVellTextComponent, public ICommentCom {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(UVellComExtsComments::TVellHCurlyDir, HCurlyDirection, TVellHCurlyDir::DrTop)
    PLV_TRAITS(HCurlyDirection, "StyleCopy Repaints")
public:
    TVellHCurly(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    QPainterPath BracePath() const;
    QRectF TextRect() const;

protected:
    void ResetTextToTypeID() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void DoTextWordWrapChanged() override { RepaintCom(); }
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
};

// The same brace turned by a quarter, along the left or right edge.
class TVellVCurly : public TVellTextComponent, public ICommentCom {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(UVellComExtsComments::TVellVCurlyDir, VCurlyDirection, TVellVCurlyDir::DrLeft)
    PLV_TRAITS(VCurlyDirection, "StyleCopy Repaints")
public:
    TVellVCurly(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    QPainterPath BracePath() const;
    QRectF TextRect() const;

protected:
    void ResetTextToTypeID() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void DoTextWordWrapChanged() override { RepaintCom(); }
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
};

// Both draw their catalogue picture and nothing else.
class TVellRedX : public TVellComponent, public ICommentCom {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellRedX(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

protected:
    void DrawPlainSkin(Fmx::TCanvas& canvas) override;
};

class TVellScratchOut : public TVellComponent, public ICommentCom {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellScratchOut(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

protected:
    void DrawPlainSkin(Fmx::TCanvas& canvas) override;
};

class TVellComKindRegistry;
void RegisterCommentKinds(TVellComKindRegistry& registry);
