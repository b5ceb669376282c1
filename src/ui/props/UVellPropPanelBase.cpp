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

TVellPropPanelBase::TVellPropPanelBase(QWidget* parent, TPropPanelDirection direction, bool isUseGroup)
    : TQxAccordion(parent), FLayoutMode(direction), FIsUseGroup(isUseGroup)
{
    if (direction == TPropPanelDirection::SmHori) {
        Stack()->setDirection(QBoxLayout::LeftToRight);
        Stack()->setSpacing(4);
    } else if (!isUseGroup) {
        Stack()->setSpacing(4);
    }
    OnExpandChange = [this](TQxAccordionItem* item, bool isExpand) { StoreExpandState(item, isExpand); };
}

namespace {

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

void TVellPropPanelBase::FillPropEntryList()
{
    FPropEntryList.clear();
    QStringList seen;
    for (const auto& entry : TPropMap::GetItems()) {
        if (!FBuilder.IsPropNameAllowed(entry->Name) || seen.contains(entry->Name))
            continue;
        seen << entry->Name;
        FPropEntryList << entry.get();
    }
}

TQxAccordionItem* TVellPropPanelBase::SectionOfEntry(const TPropMapEntry& entry)
{
    const QString key = entry.CategoryKey.isEmpty() ? TPropMap::GetFirstItem()->CategoryKey : entry.CategoryKey;
    TQxAccordionItem* item = FindItem(key);
    if (!item)
        throw EPlainError(QStringLiteral("Prop' AccordionItem can not found."));
    return item;
}

void TVellPropPanelBase::Initia()
{
    if (!FRows.isEmpty())
        return;
    FillPropEntryList();
    if (FIsUseGroup)
        for (const TPropMapEntry* entry : std::as_const(FPropEntryList))
            if (!FindItem(entry->CategoryKey))
                AddAccordionItem(entry->CategoryKey)->SetTitle(entry->CategoryID);
    for (const TPropMapEntry* entry : std::as_const(FPropEntryList))
        MakeRow(*entry);
    // The rows keep their height and stack from the top: a selection with
    // few properties leaves the room below them empty instead of spreading
    // the rows over it.
    if (!FRows.isEmpty())
        Stack()->addStretch(1);
    ApplyCategoryExpandStates();
    if (FLayoutMode == TPropPanelDirection::SmHori)
        setFixedHeight(22);
}

void TVellPropPanelBase::MakeRow(const TPropMapEntry& entry)
{
    QWidget* parent = FIsUseGroup ? SectionOfEntry(entry)->Content() : static_cast<QWidget*>(this);
    auto* row = new TPropLayout(parent, entry.Name);
    row->TextControl()->SetTitle(entry.Title);
    QObject::connect(row->StateButton(), &QToolButton::clicked, row, [this, row] {
        if (OnStateButtonClick)
            OnStateButtonClick(this, row);
    });
    row->SetEditor(FBuilder.CreatePropControl(row, entry.Name));
    SizePropLayout(row);
    row->hide();
    if (FIsUseGroup)
        SectionOfEntry(entry)->AddControl(row);
    else
        Stack()->addWidget(row);
    FRows << row;
}

TPropLayout* TVellPropPanelBase::FindRow(const QString& propName) const
{
    for (TPropLayout* row : FRows)
        if (row->PropName().compare(propName, Qt::CaseInsensitive) == 0)
            return row;
    return nullptr;
}

void TVellPropPanelBase::SizePropLayout(TPropLayout* row)
{
    const TPropMapEntry* entry = TPropMap::GetItem(row->PropName());
    const int titleWidth = !entry || entry->Title.isEmpty() ? 0 : entry->TitleWidth > 0 ? int(entry->TitleWidth) : 100;
    const int stateWidth = row->StateButton()->isHidden() ? 0 : 18;
    if (FLayoutMode == TPropPanelDirection::SmHori) {
        const int editorWidth = entry && entry->PropItemSize > 0 ? int(entry->PropItemSize) : 100;
        row->SetTitleWidth(titleWidth + stateWidth + (titleWidth > 0 ? 2 : 0));
        if (row->Editor() && row->Editor()->minimumWidth() != row->Editor()->maximumWidth())
            row->Editor()->setFixedWidth(editorWidth);
        return;
    }
    row->SetTitleWidth(titleWidth == 0 ? stateWidth + 2 : titleWidth + 18 + 2);
}

void TVellPropPanelBase::EnableSizeRow(TPropLayout* row)
{
    row->show();
    const QList<TVellComponent*>& coms = FBuilder.ComList();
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
    for (TPropLayout* row : std::as_const(FRows))
        row->SetPropObject(nullptr);
    FBuilder.ClearPropObjects();
    FBuilder.SetCurrentComList({});
}

bool TVellPropPanelBase::SelectionTakesStates() const
{
    const QList<TVellComponent*>& coms = FBuilder.ComList();
    return std::none_of(coms.begin(), coms.end(),
                        [](TVellComponent* com) { return dynamic_cast<ICompositeCom*>(com) != nullptr; });
}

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
    if (FRows.isEmpty())
        Initia();
    // Why a typed number was held back concerns the components it was typed for.
    if (FBuilder.ComList() != coms)
        for (TPropLayout* row : std::as_const(FRows))
            if (auto* box = dynamic_cast<TQxSpinBox*>(row->Editor()))
                box->ClearHeld();
    for (TPropLayout* row : std::as_const(FRows))
        row->SetPropObject(nullptr);
    FBuilder.ClearPropObjects();
    if (coms.isEmpty())
        return;
    FBuilder.SetCurrentComList(coms);
    FBuilder.BuildComPropjects();
    ApplyCategoryExpandStates();
    // Only the rows that go are hidden: hiding the row being typed in would
    // take the focus from it and scroll the area to the next editor.
    QSet<TPropLayout*> staying;
    for (const auto& object : FBuilder.PropObjects())
        if (TPropLayout* row = FindRow(object->PropName()); row && row->Editor())
            staying.insert(row);
    for (TPropLayout* row : std::as_const(FRows))
        if (!staying.contains(row))
            row->hide();
    const bool takesStates = SelectionTakesStates();
    for (const auto& object : FBuilder.PropObjects()) {
        TPropLayout* row = FindRow(object->PropName());
        if (!row || !row->Editor())
            continue;
        try {
            FBuilder.AssignValueToPropControl(row->Editor(), object.get());
        } catch (const EPlainError& error) {
            TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
            row->hide();
            continue;
        }
        row->SetPropObject(object.get());
        EnableSizeRow(row);
        ShowStateButton(row, takesStates && object->IsPerState());
        SizePropLayout(row);
    }
    ReCalcLayout();
    if (OnLoadFinished)
        OnLoadFinished(this);
}

void TVellPropPanelBase::UpdatePropControlValue(const QStringList& propNames)
{
    if (FBuilder.ComList().isEmpty())
        return;
    const bool wasUpdating = FBuilder.IsUpdateProperties();
    FBuilder.SetIsUpdateProperties(true);
    for (const QString& name : propNames) {
        TVellPropObject* object = FBuilder.FindPropObject(name);
        // The editor being reported is refilled once its report is over.
        if (!object || !object->PropControl() || object->PropControl() == FBuilder.ReportingControl())
            continue;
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
    if (object && object->PropControl())
        object->PropControl()->parentWidget()->setEnabled(value);
}

bool TVellPropPanelBase::SetPropVisible(const QString& propName, bool value)
{
    TVellPropObject* object = FBuilder.FindPropObject(propName);
    if (!object || !object->PropControl())
        return false;
    object->PropControl()->parentWidget()->setVisible(value);
    ReCalcLayout();
    return true;
}

void TVellPropPanelBase::ResetPropTitleString()
{
    for (TPropLayout* row : std::as_const(FRows))
        if (const TPropMapEntry* entry = TPropMap::GetItem(row->PropName())) {
            row->TextControl()->SetTitle(entry->Title);
            if (TQxAccordionItem* item = FIsUseGroup ? FindItem(entry->CategoryKey) : nullptr)
                item->SetTitle(entry->CategoryID);
        }
}

TMapBoolean* TVellPropPanelBase::ExpandStates() const
{
    if (FExpandStates)
        return FExpandStates;
    return &AppOption()->Worker()->PropPanelCategoryExpandState;
}

QString TVellPropPanelBase::SectionKey(const TQxAccordionItem* item) const
{
    QString typeId;
    if (!FBuilder.IsSelSameTypeCom(typeId))
        return {};
    return item->ID() + QLatin1Char('_') + typeId;
}

void TVellPropPanelBase::ApplyCategoryExpandStates()
{
    for (TQxAccordionItem* item : Items()) {
        const QString key = SectionKey(item);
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
