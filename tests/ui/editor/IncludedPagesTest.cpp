// A content panel's layer on the canvas shows the page it includes: built
// from that page when the page holding the panel loads, again after undo,
// redo and a changed link, never the page itself, and never written back
// into the page that holds the panel.
#include "UndoTestHarness.h"
#include "UndoTestInteractions.h"

#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellScrollArea.h"
#include "ui/editor/UContentPanelLink.h"
#include "ui/editor/UVellTextReplace.h"
#include "model/interactions/UVellLinksData.h"

#include <gtest/gtest.h>

#include <QBuffer>

using GroupTest::Ctl;

namespace {

// A content panel of id whose one layer includes the page of pageID.
QString IncludingPanel(const QString& id, const QString& pageID, int x = 400)
{
    return QStringLiteral(
               "<control controlID=\"%1\" controlTypeID=\"ContentPanel\" x=\"%3\" y=\"10\" w=\"300\" h=\"300\" "
               "zOrder=\"9\"><groupChildrenDescriptors><control controlID=\"%1L\" controlTypeID=\"ScrollArea\" "
               "x=\"0\" y=\"0\" w=\"300\" h=\"300\" zOrder=\"0\"><alias>Layer 1</alias><groupChildrenDescriptors>"
               "<control controlID=\"%1V\" controlTypeID=\"ScrollViewPort\" x=\"0\" y=\"0\" w=\"300\" h=\"300\" "
               "zOrder=\"0\"><alias>viewPort</alias><links><link linkType=\"ltIncludePage\" "
               "isApplyIncludePage=\"True\" targetPageID=\"%2\"/></links></control></groupChildrenDescriptors>"
               "</control></groupChildrenDescriptors></control>")
        .arg(id, pageID)
        .arg(x);
}

QString Ordinary(const QString& prefix)
{
    return Ctl("Shape", prefix + "S", 10, 10, 80, 40, 0) + Ctl("Label", prefix + "T", 10, 60, 80, 20, 1) +
           Ctl("Button", prefix + "B", 10, 90, 80, 30, 2);
}

class IncludedPagesTest : public ::testing::Test {
public:
    IncludedPagesTest() { NewProject(); }

    // A project of the pages "Home", "A" and "B", all empty.
    void NewProject()
    {
        if (h)
            h->W.Session().Clear(false, false);
        h = std::make_unique<UndoTest::TRealHarness>();
        home = AddPage("Home");
        a = AddPage("A");
        b = AddPage("B");
    }
    TVellPage* AddPage(const QString& title) { return h->Doc.AddPage(h->Doc.MainModule(), title); }
    static void SetControls(TVellPage* page, const QString& controls)
    {
        QBuffer buffer;
        buffer.setData(("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"800\" measureH=\"600\" "
                        "defaultW=\"800\" defaultH=\"600\"><controls>" +
                        controls + "</controls></vellup>")
                           .toUtf8());
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
    }
    void Show(TVellPage* page) { ASSERT_TRUE(h->W.Session().LoadPage(page, false, false)); }
    static QString Stored(TVellPage* page) { return XmlDocumentText(page->PageDocument()->ControlsData()); }
    // The page on the canvas written back into its document.
    QString Saved(TVellPage* page)
    {
        h->W.Session().SavePageComsData(false);
        return Stored(page);
    }

    TVellContentPanel* Panel(const QString& id) const
    {
        return dynamic_cast<TVellContentPanel*>(h->W.RootGroup()->GetComByID(id, true));
    }
    static TVellScrollArea* Layer(TVellContentPanel* panel)
    {
        return panel ? dynamic_cast<TVellScrollArea*>(panel->SelectedItem()) : nullptr;
    }
    // The kinds the shown layer of a panel holds.
    static QStringList Shown(TVellContentPanel* panel)
    {
        TVellScrollArea* layer = Layer(panel);
        if (!layer || !layer->ViewPort())
            return {QStringLiteral("no layer")};
        QStringList kinds;
        for (TVellComponent* com : layer->ViewPort()->Items())
            kinds << com->TypeID();
        return kinds;
    }
    // The first content panel shown inside a panel's layer.
    static TVellContentPanel* InnerPanel(TVellContentPanel* panel)
    {
        TVellScrollArea* layer = Layer(panel);
        if (!layer || !layer->ViewPort())
            return nullptr;
        for (TVellComponent* com : layer->ViewPort()->Items())
            if (auto* inner = dynamic_cast<TVellContentPanel*>(com))
                return inner;
        return nullptr;
    }

    UndoTest::TInteractionsScope interactions;
    std::unique_ptr<UndoTest::TRealHarness> h;
    TVellPage* home = nullptr;
    TVellPage* a = nullptr;
    TVellPage* b = nullptr;
};

TEST_F(IncludedPagesTest, ALayerShowsItsPageButNeverThePageItLiesOn)
{
    const QStringList three{"Shape", "Label", "Button"};
    const QStringList noPanel{"no panel"};
    struct TCase {
        const char* name;
        // Fills "A" and "B"; "Home" holds the panel "CP" including "A".
        std::function<void(IncludedPagesTest&)> pages;
        QStringList shown;
        // What a panel shown inside the layer shows.
        QStringList innerShown;
    };
    const TCase cases[] = {
        {"the page", [](IncludedPagesTest& t) { SetControls(t.a, Ordinary("A")); }, three, noPanel},
        // A includes the page holding the panel: its own panel stays empty.
        {"a page including it back",
         [](IncludedPagesTest& t) {
             SetControls(t.a, Ctl("Label", "AT", 0, 0, 50, 20, 0) + IncludingPanel("AP", t.home->ID()));
         },
         {"Label", "ContentPanel"}, {}},
        {"a page including another",
         [](IncludedPagesTest& t) {
             SetControls(t.a, IncludingPanel("AP", t.b->ID()));
             SetControls(t.b, Ordinary("B"));
         },
         {"ContentPanel"}, three},
        {"a page the project does not have", [](IncludedPagesTest& t) { t.a = nullptr; }, {}, noPanel},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        c.pages(*this);
        SetControls(home, Ordinary("H") + IncludingPanel("CP", a ? a->ID() : QStringLiteral("NOPAGE")));
        const QString stored = Stored(home);
        Show(home);
        TVellContentPanel* panel = Panel("CP");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Shown(panel), c.shown);
        TVellContentPanel* inner = InnerPanel(panel);
        EXPECT_EQ(inner ? Shown(inner) : noPanel, c.innerShown);
        EXPECT_FALSE(Layer(panel)->IsIncludeLimitReached());
        // The included components are copies with ids of their own.
        for (TVellComponent* com : Layer(panel)->ViewPort()->Items())
            EXPECT_GT(com->ID().size(), 2) << qPrintable(com->ID());

        // Nothing of it goes back into the page, however often it is saved.
        const QString saved = Saved(home);
        EXPECT_EQ(saved.count("<control "), stored.count("<control "));
        Show(home);
        EXPECT_EQ(Saved(home).toStdString(), saved.toStdString());
    }
}

// Pages that each include the next: the layers go as many pages down as the
// bound allows, and the deepest one says that it stops there.
TEST_F(IncludedPagesTest, AChainOfPagesStopsAtTheDepthBoundWithAMark)
{
    QList<TVellPage*> chain{home};
    for (int i = 1; i < MaxIncludeDepth + 4; ++i)
        chain << AddPage(QStringLiteral("L%1").arg(i));
    for (int i = 0; i + 1 < chain.size(); ++i)
        SetControls(chain[i], IncludingPanel(QStringLiteral("P%1").arg(i), chain[i + 1]->ID()));
    const QString stored = Stored(home);
    Show(home);
    int depth = 0;
    TVellContentPanel* panel = Panel("P0");
    while (TVellContentPanel* inner = InnerPanel(panel)) {
        panel = inner;
        ++depth;
    }
    EXPECT_EQ(depth, MaxIncludeDepth - 1);
    ASSERT_NE(Layer(panel), nullptr);
    EXPECT_TRUE(Layer(panel)->IsIncludeLimitReached());
    EXPECT_FALSE(Layer(Panel("P0"))->IsIncludeLimitReached());
    EXPECT_EQ(Saved(home).count("<control "), stored.count("<control "));
}

// An included page whose groups nest too deep to be built inside the layer
// leaves the layer marked; the page holding the panel still opens.
TEST_F(IncludedPagesTest, APageNestedTooDeepForTheLayerLeavesItMarked)
{
    // Not too deep on a page of its own, too deep a few groups further down.
    QString nested = Ctl("Label", "AT", 0, 0, 50, 20, 0);
    for (int level = 0; level < 254; ++level)
        nested = Ctl("__group__", QStringLiteral("G%1").arg(level), 0, 0, 50, 20, 0, nested);
    SetControls(a, nested);
    SetControls(home, Ordinary("H") + IncludingPanel("CP", a->ID()));
    Show(home);
    ASSERT_NE(Panel("CP"), nullptr);
    EXPECT_EQ(Shown(Panel("CP")), QStringList{});
    EXPECT_TRUE(Layer(Panel("CP"))->IsIncludeLimitReached());
    EXPECT_NE(h->W.RootGroup()->GetComByID("HS", false), nullptr);
}

// A page dropped on the panel's link point shows in its layer at once;
// undo and redo bring back what the layer showed before and after.
TEST_F(IncludedPagesTest, AChangedLinkUndoAndRedoShowTheirPage)
{
    SetControls(a, Ordinary("A"));
    SetControls(b, Ctl("Label", "BT", 0, 0, 50, 20, 0));
    SetControls(home, Ordinary("H") + IncludingPanel("CP", a->ID()));
    Show(home);
    TVellContentPanel* panel = Panel("CP");
    ASSERT_NE(panel, nullptr);
    const QString oldLinks = panel->LinkContent();
    auto& links = dynamic_cast<TVellLinks&>(*panel->Links());
    if (links.Link(0))
        links.Link(0)->ChangeTargetPageID(b->ID());
    else
        links.AddNewLink(b->ID(), panel->LocalRect());
    ASSERT_TRUE(TContentPanelLink::Apply(h->W, *panel, oldLinks));
    EXPECT_EQ(Shown(panel), QStringList{"Label"});
    const QString layerAfterDrop = TVellGroup::ElementText(Layer(panel));
    EXPECT_EQ(h->PageXml().count("<control "), 3 + 3) << "the page's own three and the panel's three";

    h->W.UndoManager()->Undo();
    EXPECT_EQ(Shown(Panel("CP")), (QStringList{"Shape", "Label", "Button"}));
    h->W.UndoManager()->Redo();
    EXPECT_EQ(Shown(Panel("CP")), QStringList{"Label"});
    EXPECT_EQ(TVellGroup::ElementText(Layer(Panel("CP"))).toStdString(), layerAfterDrop.toStdString());
}

// Replacing a text counts and changes each page's own texts once: the
// copies a layer shows of another page are not the page on the canvas.
TEST_F(IncludedPagesTest, ReplacingATextPassesOverWhatALayerShows)
{
    const QString label = QStringLiteral("<control controlID=\"%1\" controlTypeID=\"Label\" x=\"0\" y=\"0\" "
                                         "w=\"80\" h=\"20\" zOrder=\"0\"><text>shop</text></control>");
    SetControls(a, label.arg("AT"));
    SetControls(home, label.arg("HT") + IncludingPanel("CP", a->ID()));
    Show(home);
    ASSERT_EQ(Shown(Panel("CP")), QStringList{"Label"});
    const TTextReplaceResult result = TVellTextReplace("shop", "cart").ReplaceInAllPages(h->W);
    EXPECT_EQ(result.Replacements, 2);
    EXPECT_EQ(result.Pages, 2);
    EXPECT_TRUE(Stored(a).contains("cart"));
    EXPECT_FALSE(Saved(home).contains("shop"));
}

} // namespace
