/*
 * Builds the sample connectors, comments and layout components on the caller's page and returns
 * them in a fixed order. Each builder fills in missing default texts, creates components by type
 * name and then changes some of them through their typed setters. Tests depend on order and
 * number: the layout test picks samples by index, and the page test expects 4 + 10 + 6 = 20.
 */
#include "MarkKindSamples.h"

#include "base/texts/UMessageID.h"
#include "model/components/kinds/shapes/UVellComExtsComments.h"
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "model/components/kinds/containers/UVellComExtsLayout.h"

namespace KindTest {

// Passes the points as one string whose order differs from the parameters: control, start, end,
// then the position. Start (0,60), end (150,60) and control (75,0) give
// "(75,0)|(0,60)|(150,60)|(0,0)".
void PlaceConnector(TVellArrowBase& com, QPointF start, QPointF end, QPointF control)
{
    const auto text = [](QPointF p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); };
    com.SetCoordinateContent(text(control) + "|" + text(start) + "|" + text(end) + "|(0,0)");
}

// Fills only empty entries, so a text that is already set stays and a second call changes nothing.
// That lets each builder call it.
void UseEnglishMarkTexts()
{
    const struct {
        TVellMessageID id;
        const char* text;
    } texts[] = {
        {TVellMessageID::msgComDefaultTextHcurly, "Content"},
        {TVellMessageID::msgComTitleGroupBox, "Group Box"},
    };
    for (const auto& t : texts)
        if (MessageText(t.id).isEmpty())
            MessageTexts[MessageIndex(t.id)] = QString::fromUtf8(t.text);
}

QList<TVellComponent*> BuildConnectors(TKindPage& page)
{
    UseEnglishMarkTexts();
    // Left at its defaults, as a plain counterpart to the labelled arrow.
    auto* arrow = page.New<TVellArrow>("Arrow");

    auto* labelled = page.New<TVellArrow>("Arrow");
    labelled->SetArrowPointShowModes(TVellArrowPointShowMode::maEndArrow);
    PlaceConnector(*labelled, {0, 60}, {150, 60}, {75, 0});
    labelled->SetMultiLineText("Next step");
    labelled->SetTextBorderColor(0xFF1565C0);
    labelled->SetTextBackgroundColor(0xFFE3F2FD);
    labelled->SetColor(0xFF1565C0);

    auto* line = page.New<TVellLine>("Line");
    line->SetIsCurved(true);
    TRange thick(3, 1, 5, 1);
    line->SetThickness(&thick);
    line->SetDashMode(TVellStrokeDash::SdDash);
    // The control point lies on the straight line between the ends, so the line gets no bend
    // although it is set to curved.
    PlaceConnector(*line, {0, 0}, {140, 0}, {70, 0});

    auto* vertical = page.New<TVellLine>("Line");
    vertical->SetIsCurved(true);
    PlaceConnector(*vertical, {0, 0}, {0, 80}, {0, 40});
    // The start is (0,0), so the head sits at the top.
    vertical->SetArrowPointShowModes(TVellArrowPointShowMode::maStartArrow);
    vertical->SetIsTextPosCenter(false);
    return {arrow, labelled, line, vertical};
}

QList<TVellComponent*> BuildComments(TKindPage& page)
{
    UseEnglishMarkTexts();
    auto* note = page.New<TVellStickyNote>("StickyNote");
    note->SetMultiLineText("Ask the client about the login flow");
    note->SetTextHAlign(THoriAlign::HaCenter);

    auto* bare = page.New<TVellStickyNote>("StickyNote");
    bare->SetIsShowTabBar(false);
    bare->SetColor(0xFFB3E5FC);
    bare->SetSize(QSizeF(140, 70));
    bare->SetMultiLineText("No tape");

    auto* badge = page.New<TVellCallOut>("CallOut");
    auto* square = page.New<TVellCallOut>("CallOut");
    square->SetSize(QSizeF(40, 30));
    square->SetMultiLineText("12");
    square->SetColor(0xFFFF7043);

    // Keeps the default direction, so that together with the next one both directions are drawn.
    // The vertical braces are paired in the same way.
    auto* top = page.New<TVellHCurly>("HCurly");
    auto* bottom = page.New<TVellHCurly>("HCurly");
    bottom->SetHCurlyDirection(TVellHCurlyDir::DrBottom);
    bottom->SetMultiLineText("Header area");
    bottom->SetColor(0xFFD81B60);

    auto* left = page.New<TVellVCurly>("VCurly");
    left->SetSize(QSizeF(100, 90));
    auto* right = page.New<TVellVCurly>("VCurly");
    right->SetSize(QSizeF(100, 90));
    right->SetVCurlyDirection(TVellVCurlyDir::DrRight);

    auto* cross = page.New<TVellRedX>("RedX");
    cross->SetSize(QSizeF(60, 60));
    auto* scratch = page.New<TVellScratchOut>("ScratchOut");
    scratch->SetSize(QSizeF(130, 66));
    return {note, bare, badge, square, top, bottom, left, right, cross, scratch};
}

QList<TVellComponent*> BuildLayouts(TKindPage& page)
{
    UseEnglishMarkTexts();
    auto* hsplit = page.New<TVellHSplitter>("HSplitter");
    auto* vsplit = page.New<TVellVSplitter>("VSplitter");
    vsplit->SetHeight(100);

    auto* hbar = page.New<TVellHorizontalScrollBar>("HorizontalScrollBar");
    // The round trip test expects these values, 50 here and 100 below, as the stored progress.
    TRange middle(50, 0, 100, 10);
    hbar->SetProgress(&middle);
    auto* vbar = page.New<TVellVerticalScrollbar>("VerticalScrollbar");
    vbar->SetHeight(120);
    TRange end(100, 0, 100, 10);
    vbar->SetProgress(&end);

    auto* box = page.New<TVellGroupBox>("GroupBox");
    box->SetSize(QSizeF(180, 90));
    box->SetBorderColor(0xFF2E7D32);
    box->SetColor(0xFFF1F8E9);

    auto* narrow = page.New<TVellGroupBox>("GroupBox");
    narrow->SetSize(QSizeF(60, 50));
    // Much wider than 60, so that the caption is cut at the box's edge.
    narrow->SetMultiLineText("A caption wider than its box");
    return {hsplit, vsplit, hbar, vbar, box, narrow};
}

QList<TVellComponent*> BuildMarkKinds(TKindPage& page)
{
    // The operators fix the order of the list, but C++ does not fix which builder runs first. No
    // builder may therefore rely on another having run.
    return BuildConnectors(page) + BuildComments(page) + BuildLayouts(page);
}

} // namespace KindTest
