/*
 * Turns the property map into rows of title, state button and editor, and fills them from the
 * objects the builder makes for the selected components. FEntryNames, FEntrySections and FRowAt
 * share one index per property, set up by Initia, while FRows holds just the rows made so far in
 * that same order. LoadProperties is the main path: it unbinds the old rows, lets the builder
 * build the new objects, then makes and fills the rows needed. Rows of a closed section wait until
 * OnExpandChange leads to ShowWaitingRows. The builder's name lists must be set before Initia,
 * because the entries are filtered there once.
 */
#include "ui/props/UVellPropPanelBase.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropConsts.h"
#include "ui/controls/TQxSpinBox.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UPropTitleLabel.h"
#include "ui/props/UQxAccordionItem.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSet>
#include <QToolButton>

#include <algorithm>
#include <utility>

TVellPropPanelBase::TVellPropPanelBase(QWidget* parent, TPropPanelDirection direction, bool isUseGroup)
    : TQxAccordion(parent), FLayoutMode(direction), FIsUseGroup(isUseGroup)
{
    // A panel of bare rows puts 4 pixels between them; one with vertical sections keeps the
    // spacing the accordion came with.
    if (direction == TPropPanelDirection::SmHori) {
        Stack()->setDirection(QBoxLayout::LeftToRight);
        Stack()->setSpacing(4);
    } else if (!isUseGroup) {
        Stack()->setSpacing(4);
    }
    OnExpandChange = [this](TQxAccordionItem* item, bool isExpand) {
        StoreExpandState(item, isExpand);
        if (isExpand)
            ShowWaitingRows(item);
    };
}

namespace {

// A null list leaves the builder's list untouched. Names are split at commas and not trimmed, so a
// space after a comma would become part of the name. Initia is left to the caller or to the first
// LoadProperties.
TVellPropPanelBase* MakePanel(QWidget* parent, TPropPanelDirection direction, bool grouped, const char* include,
                              const char* exclude)
{
    auto* panel = new TVellPropPanelBase(parent, direction, grouped);
    if (include)
        panel->Builder().IncludeOnlyPropsList() = QString::fromLatin1(include).split(u',');
    if (exclude)
        panel->Builder().ExcludePropsList() = QString::fromLatin1(exclude).split(u',');
    return panel;
}

} // namespace

TVellPropPanelBase* TVellPropPanelBase::CreateCommonPanel(QWidget* parent)
{
    // The one panel with an exclude list: a property new to the map turns up here by itself. A
    // name given to one of the other panels must be added to this list too, or both panels would
    // offer it. Animate is left out here without being in another panel's list.
    auto* panel = MakePanel(parent, TPropPanelDirection::SmVert, true, nullptr,
                            "X,Y,Width,Height,LinkEvent,Animate,LinkAniAutoDelay,LinkAniDuration,TextFontFamily,"
                            "TextSize,TextColor,StylesEnum,TextHAlignEnum,TextVAlignEnum,FontWeightStyle");
    panel->setObjectName(QStringLiteral("CommonPropertyPanel"));
    return panel;
}

TVellPropPanelBase* TVellPropPanelBase::CreatePositionPanel(QWidget* parent)
{
    auto* panel = MakePanel(parent, TPropPanelDirection::SmVert, false, "X,Y", nullptr);
    panel->setObjectName(QStringLiteral("PositionPropertyPanel"));
    return panel;
}

TVellPropPanelBase* TVellPropPanelBase::CreateSizePanel(QWidget* parent)
{
    auto* panel = MakePanel(parent, TPropPanelDirection::SmVert, false, "Width,Height", nullptr);
    panel->setObjectName(QStringLiteral("SizePropertyPanel"));
    return panel;
}

TVellPropPanelBase* TVellPropPanelBase::CreateTextPanel(QWidget* parent)
{
    auto* panel = MakePanel(parent, TPropPanelDirection::SmHori, false, "TextFontFamily,TextSize,FontWeightStyle",
                            nullptr);
    panel->setObjectName(QStringLiteral("TextPropertyPanel"));
    return panel;
}

TVellPropPanelBase* TVellPropPanelBase::CreateTextPanel2(QWidget* parent)
{
    auto* panel = MakePanel(parent, TPropPanelDirection::SmHori, false,
                            "TextColor,StylesEnum,TextHAlignEnum,TextVAlignEnum", nullptr);
    panel->setObjectName(QStringLiteral("TextPropertyPanel2"));
    return panel;
}

TVellPropPanelBase* TVellPropPanelBase::CreateLinkPanel(QWidget* parent)
{
    auto* panel = MakePanel(parent, TPropPanelDirection::SmVert, false, "LinkEvent,LinkAniAutoDelay,LinkAniDuration",
                            nullptr);
    panel->setObjectName(QStringLiteral("LinkPropertyPanel"));
    return panel;
}

// The panel's properties and, with sections, each one's section, made in
// the map's order.
void TVellPropPanelBase::FillPropEntryList()
{
    FEntryNames.clear();
    FEntryIndex.clear();
    FEntrySections.clear();
    for (const auto& entry : TPropMap::GetItems()) {
        const QString key = entry->Name.toLower();
        // Names differing only in case count as one property, and the first in the map wins.
        // Skipping before anything is appended keeps the lists aligned.
        if (!FBuilder.IsPropNameAllowed(entry->Name) || FEntryIndex.contains(key))
            continue;
        // The size before the append is the index the name is about to get: 0 for the first, 1 for
        // the second.
        FEntryIndex.insert(key, int(FEntryNames.size()));
        FEntryNames << entry->Name;
        // A section comes into being with the first allowed entry of its category, so a category
        // whose entries are all filtered out gets no bar.
        if (FIsUseGroup && !FindItem(entry->CategoryKey))
            AddAccordionItem(entry->CategoryKey)->SetTitle(entry->CategoryID);
        FEntrySections << (FIsUseGroup ? SectionOfEntry(*entry) : nullptr);
    }
    // One null per entry, so that an index from EntryIndex is valid in FRowAt as well.
    FRowAt = QList<TPropLayout*>(FEntryNames.size(), nullptr);
}

TQxAccordionItem* TVellPropPanelBase::SectionOfEntry(const TPropMapEntry& entry)
{
    // An entry without a category goes to the section of the map's first entry. That section
    // exists only if something of its category was allowed in this panel; otherwise the lookup
    // fails and the method throws.
    const QString key = entry.CategoryKey.isEmpty() ? TPropMap::GetFirstItem()->CategoryKey : entry.CategoryKey;
    TQxAccordionItem* item = FindItem(key);
    if (!item)
        throw EPlainError(QStringLiteral("Prop' AccordionItem can not found."));
    return item;
}

void TVellPropPanelBase::Initia()
{
    // Filled names mean the work is done, so a repeated call changes nothing. If the map was still
    // empty the names stay empty too, and a later call tries again.
    if (!FEntryNames.isEmpty())
        return;
    FillPropEntryList();
    // The rows keep their height and stack from the top: a selection with
    // few properties leaves the room below them empty instead of spreading
    // the rows over it.
    if (!FEntryNames.isEmpty())
        Stack()->addStretch(1);
    ApplyCategoryExpandStates();
    // Rows side by side need one line only, so the whole panel gets a fixed height.
    if (FLayoutMode == TPropPanelDirection::SmHori)
        setFixedHeight(22);
}

// The lookup ignores case. The result is -1 for a property this panel does not have, and callers
// must test for it before indexing the lists.
int TVellPropPanelBase::EntryIndex(const QString& propName) const
{
    return FEntryIndex.value(propName.toLower(), -1);
}

TPropLayout* TVellPropPanelBase::EnsureRow(int index)
{
    if (TPropLayout* row = FRowAt.at(index))
        return row;
    TPropLayout* row = MakeRow(index);
    // Its place among the rows made so far, in its section or the panel.
    int before = 0;
    int inPlace = 0;
    // Counts the made rows ahead of this one, over the whole panel in before and within its own
    // section in inPlace. Say rows 1 and 4 exist and 3 is wanted: before is 1, and inPlace is 1 if
    // entry 1 shares the section, else 0. Row 4 comes later, so the focus order needs mending, and
    // FRows becomes 1, 3, 4.
    for (int i = 0; i < FRowAt.size(); ++i) {
        if (!FRowAt.at(i))
            continue;
        if (i < index) {
            ++before;
            if (FEntrySections.at(i) == FEntrySections.at(index))
                ++inPlace;
        } else {
            FFocusOutOfOrder = true;
        }
    }
    // Without sections every entry's section is null, so inPlace counts all earlier rows. It never
    // exceeds the number of rows in the stack, which keeps the new row above the stretch that
    // Initia put at the end.
    if (TQxAccordionItem* section = FEntrySections.at(index))
        section->InsertControl(inPlace, row);
    else
        Stack()->insertWidget(inPlace, row);
    FRowAt[index] = row;
    FRows.insert(before, row);
    return row;
}

TPropLayout* TVellPropPanelBase::MakeRow(int index)
{
    const QString& name = FEntryNames.at(index);
    TQxAccordionItem* section = FEntrySections.at(index);
    auto* row = new TPropLayout(section ? section->Content() : static_cast<QWidget*>(this), name);
    // The map is made anew with each language: its title is read now.
    if (const TPropMapEntry* entry = TPropMap::GetItem(name))
        row->TextControl()->SetTitle(entry->Title);
    // The callback is looked up at the click, not now, so it may be set after the row is made.
    // With the row as context, the connection ends when the row is destroyed.
    QObject::connect(row->StateButton(), &QToolButton::clicked, row, [this, row] {
        if (OnStateButtonClick)
            OnStateButtonClick(this, row);
    });
    // The editor is created with the row as parent; SetPropEnable and SetPropVisible rely on this
    // to reach the row from the editor.
    row->SetEditor(FBuilder.CreatePropControl(row, name));
    SizePropLayout(row);
    // A new row holds no value yet. It stays hidden until FillRow has succeeded and EnableSizeRow
    // shows it.
    row->hide();
    return row;
}

TPropLayout* TVellPropPanelBase::FindRow(const QString& propName) const
{
    const int index = EntryIndex(propName);
    return index < 0 ? nullptr : FRowAt.at(index);
}

void TVellPropPanelBase::ChainFocusInRowOrder()
{
    // Rows made in the panel's order need no new chain, so the walk over all child widgets is
    // spared unless EnsureRow put a row ahead of an existing one.
    if (!FFocusOutOfOrder)
        return;
    FFocusOutOfOrder = false;
    QWidget* previous = nullptr;
    for (TPropLayout* row : std::as_const(FRows))
        for (QWidget* widget : row->findChildren<QWidget*>())
            if (widget->focusPolicy() & Qt::TabFocus) {
                // Links are set pairwise from front to back: for a, b, c first a to b, then b to
                // c. The first widget has nothing before it to link to.
                if (previous)
                    QWidget::setTabOrder(previous, widget);
                previous = widget;
            }
}

void TVellPropPanelBase::SizePropLayout(TPropLayout* row)
{
    const TPropMapEntry* entry = TPropMap::GetItem(row->PropName());
    // No title takes no width; a title without a width of its own in the map gets 100.
    const int titleWidth = !entry || entry->Title.isEmpty() ? 0 : entry->TitleWidth > 0 ? int(entry->TitleWidth) : 100;
    // isHidden asks about the button's own setting. isVisible would also be false while the row or
    // a parent is hidden, and the width would come out too small.
    const int stateWidth = row->StateButton()->isHidden() ? 0 : 18;
    if (FLayoutMode == TPropPanelDirection::SmHori) {
        const int editorWidth = entry && entry->PropItemSize > 0 ? int(entry->PropItemSize) : 100;
        row->SetTitleWidth(titleWidth + stateWidth + (titleWidth > 0 ? 2 : 0));
        // An editor whose minimum and maximum width are equal already has a fixed width and keeps
        // it. This also means the width is set here just once per editor.
        if (row->Editor() && row->Editor()->minimumWidth() != row->Editor()->maximumWidth())
            row->Editor()->setFixedWidth(editorWidth);
        return;
    }
    // A titled row reserves the 18 for the state button even when it is hidden, so the editors
    // below each other line up: a title of 100 gives 120. An untitled row gives 20 with the button
    // and 2 without.
    row->SetTitleWidth(titleWidth == 0 ? stateWidth + 2 : titleWidth + 18 + 2);
}

void TVellPropPanelBase::EnableSizeRow(TPropLayout* row)
{
    row->show();
    const QList<TVellComponent*>& coms = FBuilder.ComList();
    // A size can be edited only if every selected component allows it in that direction; one that
    // does not disables the row for the whole selection.
    auto allHave = [&](TComSizeMode mode) {
        return std::all_of(coms.begin(), coms.end(), [&](TVellComponent* com) { return com->SizeModes().Contains(mode); });
    };
    if (row->PropName() == QLatin1String("Width"))
        row->setEnabled(allHave(TComSizeMode::SmHori));
    else if (row->PropName() == QLatin1String("Height"))
        row->setEnabled(allHave(TComSizeMode::SmVert));
    else
        row->setEnabled(true);
}

void TVellPropPanelBase::ClearSelection()
{
    // Rows are given plain pointers to the builder's property objects, so they let go of them
    // before the builder clears its list.
    for (TPropLayout* row : std::as_const(FRows))
        row->SetPropObject(nullptr);
    FBuilder.ClearPropObjects();
    FBuilder.SetCurrentComList({});
}

bool TVellPropPanelBase::SelectionTakesStates() const
{
    const QList<TVellComponent*>& coms = FBuilder.ComList();
    return std::all_of(coms.begin(), coms.end(), [](TVellComponent* com) {
        return dynamic_cast<ICompositeCom*>(com) == nullptr && com->LinkCount() == 1;
    });
}

// When allowed is true the selection must not be empty, since last() needs an element. With
// several components the flag shown is that of the last one.
void TVellPropPanelBase::ShowStateButton(TPropLayout* row, bool allowed)
{
    QToolButton* button = row->StateButton();
    button->setVisible(allowed);
    if (!allowed)
        return;
    row->RefreshStateFlag(FBuilder.ComList().last());
}

void TVellPropPanelBase::LoadProperties(const QList<TVellComponent*>& coms)
{
    if (FBuilder.IsPropNotifyPageWorker())
        return;
    // A panel made before the first language load found the map empty.
    if (FEntryNames.isEmpty())
        Initia();
    // Why a typed number was held back concerns the components it was typed for.
    if (FBuilder.ComList() != coms)
        for (TPropLayout* row : std::as_const(FRows))
            if (auto* box = dynamic_cast<TQxSpinBox*>(row->Editor()))
                box->ClearHeld();
    for (TPropLayout* row : std::as_const(FRows))
        row->SetPropObject(nullptr);
    FBuilder.ClearPropObjects();
    // Rules held for waiting rows belong to the former selection and would otherwise be applied to
    // rows of the new one.
    FHeldEnabled.clear();
    FHeldVisible.clear();
    if (coms.isEmpty())
        return;
    FBuilder.SetCurrentComList(coms);
    FBuilder.BuildComPropjects();
    // Has to follow SetCurrentComList, because the key of a section's open state is made from the
    // type of the selected components.
    ApplyCategoryExpandStates();
    // The rows of the selection are made, but not those of a closed section:
    // it shows its bar and makes them when it opens.
    for (TQxAccordionItem* item : Items())
        item->SetHasWaitingRows(false);
    QList<std::pair<TPropLayout*, TVellPropObject*>> shown;
    for (const auto& object : FBuilder.PropObjects()) {
        const int index = EntryIndex(object->PropName());
        if (index < 0)
            continue;
        TQxAccordionItem* section = FEntrySections.at(index);
        // Only a missing row waits. One made earlier is filled even in a closed section, so it is
        // up to date when the section opens.
        if (section && !section->IsExpand() && !FRowAt.at(index)) {
            section->SetHasWaitingRows(true);
            continue;
        }
        // A row without an editor does not join the shown ones and is hidden with the rest below.
        if (TPropLayout* row = EnsureRow(index); row->Editor())
            shown.append({row, object.get()});
    }
    // Only the rows that go are hidden: hiding the row being typed in would
    // take the focus from it and scroll the area to the next editor.
    QSet<TPropLayout*> staying;
    for (const auto& [row, object] : std::as_const(shown))
        staying.insert(row);
    for (TPropLayout* row : std::as_const(FRows))
        if (!staying.contains(row))
            row->hide();
    const bool takesStates = SelectionTakesStates();
    for (const auto& [row, object] : std::as_const(shown))
        FillRow(row, object, takesStates);
    ChainFocusInRowOrder();
    ReCalcLayout();
    // Told last, with the rows bound and laid out. A handler may now call SetPropEnable or
    // SetPropVisible; called earlier, their effect would be undone by EnableSizeRow.
    if (OnLoadFinished)
        OnLoadFinished(this);
}

bool TVellPropPanelBase::FillRow(TPropLayout* row, TVellPropObject* object, bool takesStates)
{
    // The value goes in first. If the editor refuses it, the row is hidden and never bound to the
    // object, and the other rows still load.
    try {
        FBuilder.AssignValueToPropControl(row->Editor(), object);
    } catch (const EPlainError& error) {
        TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
        row->hide();
        return false;
    }
    row->SetPropObject(object);
    EnableSizeRow(row);
    // Must precede SizePropLayout, whose title width depends on whether the button is hidden.
    ShowStateButton(row, takesStates && object->IsPerState());
    SizePropLayout(row);
    return true;
}

void TVellPropPanelBase::ShowWaitingRows(TQxAccordionItem* item)
{
    if (!item->HasWaitingRows())
        return;
    item->SetHasWaitingRows(false);
    // The container sets this flag around LoadProperties, but opening a section comes from outside
    // such a load. The former value is put back at the end, so that a load in progress keeps its
    // flag.
    const bool wasUpdating = FBuilder.IsUpdateProperties();
    FBuilder.SetIsUpdateProperties(true);
    const bool takesStates = SelectionTakesStates();
    for (const auto& object : FBuilder.PropObjects()) {
        const int index = EntryIndex(object->PropName());
        // A row that exists was already filled by LoadProperties, so only the missing rows of this
        // section are made.
        if (index < 0 || FEntrySections.at(index) != item || FRowAt.at(index))
            continue;
        TPropLayout* row = EnsureRow(index);
        // FillRow shows and enables the row, so the held rules come after it or they would be
        // overwritten.
        if (row->Editor() && FillRow(row, object.get(), takesStates))
            ApplyHeldRowRules(row);
    }
    FBuilder.SetIsUpdateProperties(wasUpdating);
    ChainFocusInRowOrder();
    ReCalcLayout();
}

// The row rules of the selection were told while the row did not exist.
void TVellPropPanelBase::ApplyHeldRowRules(TPropLayout* row)
{
    const QString key = row->PropName().toLower();
    // A missing key means no rule was given and leaves what FillRow set; that differs from a held
    // false.
    if (const auto enabled = FHeldEnabled.constFind(key); enabled != FHeldEnabled.constEnd())
        row->setEnabled(*enabled);
    if (const auto visible = FHeldVisible.constFind(key); visible != FHeldVisible.constEnd())
        row->setVisible(*visible);
}

void TVellPropPanelBase::UpdatePropControlValue(const QStringList& propNames)
{
    if (FBuilder.ComList().isEmpty())
        return;
    const bool wasUpdating = FBuilder.IsUpdateProperties();
    FBuilder.SetIsUpdateProperties(true);
    for (const QString& name : propNames) {
        // Names without an object here are passed over, which lets the container send the same
        // names to every panel.
        TVellPropObject* object = FBuilder.FindPropObject(name);
        // The editor being reported is refilled once its report is over.
        if (!object || !object->PropControl() || object->PropControl() == FBuilder.ReportingControl())
            continue;
        // A failure is logged and the next name goes on. Unlike in FillRow, the row stays visible.
        try {
            FBuilder.AssignValueToPropControl(object->PropControl(), object);
        } catch (const EPlainError& error) {
            TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
        }
    }
    FBuilder.SetIsUpdateProperties(wasUpdating);
}

void TVellPropPanelBase::SetPropEnable(const QString& propName, bool value)
{
    TVellPropObject* object = FBuilder.FindPropObject(propName);
    // Disabling the editor's parent covers the title and state button along with it. Without a
    // control the rule is held for the row to come, and without an object it is dropped, as the
    // selection lacks the property.
    if (object && object->PropControl())
        object->PropControl()->parentWidget()->setEnabled(value);
    else if (object && EntryIndex(propName) >= 0)
        FHeldEnabled.insert(propName.toLower(), value);
}

bool TVellPropPanelBase::SetPropVisible(const QString& propName, bool value)
{
    TVellPropObject* object = FBuilder.FindPropObject(propName);
    // Holding the rule does not count as success: the method still returns false, because no row
    // has changed yet.
    if (object && !object->PropControl() && EntryIndex(propName) >= 0)
        FHeldVisible.insert(propName.toLower(), value);
    if (!object || !object->PropControl())
        return false;
    object->PropControl()->parentWidget()->setVisible(value);
    ReCalcLayout();
    return true;
}

void TVellPropPanelBase::ResetPropTitleString()
{
    // Rows not made yet need nothing, since MakeRow reads the title from the map. Widths follow
    // the new titles at the next fill, through SizePropLayout.
    for (TPropLayout* row : std::as_const(FRows))
        if (const TPropMapEntry* entry = TPropMap::GetItem(row->PropName()))
            row->TextControl()->SetTitle(entry->Title);
    // Every section's bar shows, whether its rows were made or not.
    if (FIsUseGroup)
        for (const auto& entry : TPropMap::GetItems())
            if (EntryIndex(entry->Name) >= 0)
                if (TQxAccordionItem* item = FindItem(entry->CategoryKey))
                    item->SetTitle(entry->CategoryID);
}

TMapBoolean* TVellPropPanelBase::ExpandStates() const
{
    // A map set from outside takes precedence. It is a plain pointer the panel does not own, so it
    // must stay alive as long as it is set here.
    if (FExpandStates)
        return FExpandStates;
    return &AppOption()->Worker()->PropPanelCategoryExpandState;
}

QString TVellPropPanelBase::SectionKey(const TQxAccordionItem* item) const
{
    QString typeId;
    if (!FBuilder.IsSelSameTypeCom(typeId))
        return {};
    // For example, section ID Text with component type Button gives Text_Button. An empty key
    // stands for a selection of mixed types.
    return item->ID() + QLatin1Char('_') + typeId;
}

void TVellPropPanelBase::ApplyCategoryExpandStates()
{
    for (TQxAccordionItem* item : Items()) {
        const QString key = SectionKey(item);
        // An empty key opens the section without a lookup, so a mixed selection shows all its
        // sections open.
        item->SetIsExpand(key.isEmpty() || ExpandStates()->Get(key));
    }
}

void TVellPropPanelBase::StoreExpandState(TQxAccordionItem* item, bool isExpand)
{
    // Sections of a mixed selection open and close for the moment only.
    const QString key = SectionKey(item);
    if (!key.isEmpty())
        ExpandStates()->Push(key, isExpand);
}
