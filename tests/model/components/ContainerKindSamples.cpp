/*
 * Builds the sample containers that tests read back, click or draw: panels, scroll views, stacked
 * and paged panels, image kinds, a repeater and a composite combo box. Both builders create
 * components on the page they are given, set properties on them and return them in order of
 * creation. Kinds that need parts go through NewWithChildren, while the repeater gets its cells
 * from a seed. The container builder first fills in the English texts.
 */
#include "ContainerKindSamples.h"

#include "base/texts/UMessageID.h"
#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/kinds/inputs/UVellCompositeComboBox.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/kinds/pictures/UVellImageCarousel.h"
#include "model/components/kinds/pictures/UVellImageSlider.h"
#include "model/components/kinds/containers/UVellPanel.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/containers/UVellStackPanel.h"

namespace KindTest {

namespace {

// Creates a component and, if it is a group, its default parts, so that callers can use those
// parts at once. The type ID has to name a kind derived from T: otherwise the cast gives null,
// which the builders do not check for.
template <class T>
T* NewWithChildren(TKindPage& page, const char* typeID)
{
    TVellComponent* com = page.New(QLatin1String(typeID));
    if (TVellGroup* group = AsVellGroup(com)) {
        group->CreateDefaultChildren();
        // Runs after the default children exist, so this step finds the group with its parts in
        // place.
        group->doAfterNewComCreated();
    }
    return dynamic_cast<T*>(com);
}

} // namespace

// Fills only message texts that are still empty, so texts loaded earlier win and a second call
// changes nothing. The table is global: what is filled in here stays for the tests that run later
// in the same process.
void UseEnglishContainerTexts()
{
    const struct {
        TVellMessageID id;
        const char* text;
    } texts[] = {
        {TVellMessageID::msgComInteractiveDragComForEdit,
         "Drag and drop a component here.\r\nDouble click or press Esc to exit."},
        {TVellMessageID::msgComInteractiveInfoDbClickToEdit, "Double click here to edit"},
        {TVellMessageID::msgLayer, "Layer"},
        {TVellMessageID::msgLinkDragContentPanelPrompt, "Drag \"link point\" to a target page and set it as content."},
        {TVellMessageID::msgComImageSliderDbClickAddImages, "Double click to add image"},
    };
    for (const auto& t : texts)
        if (MessageText(t.id).isEmpty())
            MessageTexts[MessageIndex(t.id)] = QString::fromUtf8(t.text);
}

QList<TVellComponent*> BuildContainerKinds(TKindPage& page)
{
    // Comes before the first component, so that texts taken from the table during creation are
    // already there.
    UseEnglishContainerTexts();
    QList<TVellComponent*> coms;
    auto* panel = NewWithChildren<TVellPanel>(page, "Panel");
    panel->SetSize(QSizeF(160, 100));
    panel->SetColor(0xFFE3F2FD);
    TRange thick(3, 1, 16, 1);
    panel->SetThickness(&thick);
    panel->SetDashMode(TVellStrokeDash::SdDash);
    panel->SetBorderColor(0xFF1565C0);
    panel->CreateNewCom("Button", {20, 30}, false, QString());
    coms << panel;

    auto* view = NewWithChildren<TVellScrollView>(page, "ScrollView");
    view->SetSize(QSizeF(160, 100));
    view->ContentPanel()->CreateNewCom("Button", {10, 70}, false, QString());
    // The content is made 300 high in a view of 100, which leaves 200 to scroll. The size is set
    // before the scroll position, so that 40 is within reach when it is applied.
    view->ContentPanel()->SetSize(QSizeF(160, 300));
    view->ContentPanel()->SetScrollPosition(QPointF(0, 40));
    coms << view;

    // A second scroll view without a border and with nothing added to its content, beside the
    // scrolled one above.
    auto* bare = NewWithChildren<TVellScrollView>(page, "ScrollView");
    bare->SetSize(QSizeF(160, 80));
    bare->SetBorderVisible(false);
    coms << bare;

    auto* stack = NewWithChildren<TVellStackPanel>(page, "StackPanel");
    stack->SetSize(QSizeF(160, 100));
    // Two items are added to whatever the default children already brought.
    stack->AppendItem();
    stack->AppendItem();
    stack->SetColor(0xFFFFF3E0);
    stack->SetAniType(TStackPanelAniType::spaSlide);
    coms << stack;

    auto* content = NewWithChildren<TVellContentPanel>(page, "ContentPanel");
    content->SetSize(QSizeF(200, 90));
    content->AddChildPanel();
    content->SetAniType(TStackPanelAniType::spaPush);
    coms << content;

    auto* slider = NewWithChildren<TVellImageSlider>(page, "ImageSlider");
    slider->SetSize(QSizeF(200, 60));
    slider->SetIndicatorType(TImageSliderIndicatorType::SiNumber);
    coms << slider;

    auto* carousel = NewWithChildren<TVellImageCarousel>(page, "ImageCarousel");
    carousel->SetSize(QSizeF(200, 60));
    carousel->SetIndicatorDirection(TImageSliderIndicatorDirection::sidTop);
    coms << carousel;
    return coms;
}

QList<TVellComponent*> BuildRepeaterKinds(TKindPage& page)
{
    QList<TVellComponent*> coms;
    // Created directly, without default children, because the cells are made from the seed below.
    auto* repeater = page.New<TVellRepeater>("Repeater");
    repeater->SetSize(QSizeF(60, 40));
    // The seed is one group of 60 by 40, the size the repeater was just given. Its button takes
    // the upper 24 and its label runs from 26 to 26 + 14 = 40, so the two fill the cell's height
    // with a gap of 2.
    repeater->CreateSeed(QStringLiteral(
                             "<controls><control controlID=\"RG\" controlTypeID=\"__group__\" x=\"0\" y=\"0\" "
                             "w=\"60\" h=\"40\" zOrder=\"0\"><groupChildrenDescriptors>"
                             "<control controlID=\"RB\" controlTypeID=\"Button\" x=\"0\" y=\"0\" w=\"60\" "
                             "h=\"24\" zOrder=\"0\"/><control controlID=\"RL\" controlTypeID=\"Label\" x=\"0\" "
                             "y=\"26\" w=\"60\" h=\"14\" zOrder=\"1\"/></groupChildrenDescriptors></control></controls>"),
                         40, 60);
    // Exactly room for three columns and two rows with their gaps: 3 * 60 + 2 * 12 = 204 wide and
    // 2 * 40 + 16 = 96 high.
    repeater->SetSize(QSizeF(3 * 60 + 2 * 12, 2 * 40 + 16));
    repeater->SetHoriGap(12);
    repeater->SetVertGap(16);
    // Laid out once the size and both gaps are set, and before a cell is looked up, so that the
    // lookup sees the final grid.
    repeater->Relayout();
    repeater->SetShowSeparator(true);
    repeater->SetSeparatorColor(0xFF8E24AA);
    repeater->SetRepeatLayout(TRepeatLayout::rlTile);
    repeater->SetBorderVisible(true);
    // Counted from zero, row 1 and column 2 is the last cell of the grid. It is detached so that
    // the sample holds both kinds of cell; a grid without that cell is left as it is.
    if (TVellRepeaterItem* cell = repeater->CellAt(1, 2))
        cell->SetIsDetached(true);
    coms << repeater;

    auto* combo = NewWithChildren<TCompositeComboBox>(page, "CompositeComboBox");
    combo->SetSize(QSizeF(160, 24));
    combo->SetCanInput(true);
    combo->SetTextColor(0xFF1565C0);
    if (TVellList* list = combo->DropDown()) {
        // The items come before the index, since the index refers to them: 1 chooses "Green".
        list->SetText(QStringLiteral("Red\r\nGreen\r\nBlue"));
        list->SetSelectedIndex(1);
    }
    coms << combo;
    return coms;
}

} // namespace KindTest
