#pragma once
// A property panel: a fixed set of rows, one per property of the map that its
// builder's lists allow. Rows and editors are made once; each selection only
// fills the rows of the properties it has and hides the others. The common
// panel groups its rows into sections by category; a section's open state is
// kept per category and component type.
#include "ui/props/UPropertyValueBuilder.h"
#include "ui/props/UQxAccordion.h"

#include <QList>
#include <QStringList>

#include <functional>

class TPropLayout;
class TQxAccordionItem;
class TVellComponent;
class TMapBoolean;

enum class TPropPanelDirection { SmVert, SmHori };

class TVellPropPanelBase : public TQxAccordion {
public:
    TVellPropPanelBase(QWidget* parent, TPropPanelDirection direction, bool isUseGroup);

    // The panels of the property area, each with its builder's name list.
    static TVellPropPanelBase* CreateCommonPanel(QWidget* parent);
    static TVellPropPanelBase* CreatePositionPanel(QWidget* parent);
    static TVellPropPanelBase* CreateSizePanel(QWidget* parent);
    static TVellPropPanelBase* CreateTextPanel(QWidget* parent);
    static TVellPropPanelBase* CreateTextPanel2(QWidget* parent);
    static TVellPropPanelBase* CreateLinkPanel(QWidget* parent);

    TPropertyValueBuidler& Builder() { return FBuilder; }
    // Makes the rows and editors; once, after the lists are set.
    void Initia();
    // Fills the rows for the selection. While a text edit is being reported
    // nothing happens; an empty selection leaves the rows as they are. A
    // property without a row, or whose editor cannot show it, is skipped
    // and logged.
    void LoadProperties(const QList<TVellComponent*>& coms);
    // Forgets the selection (its components may be going away); the rows stay.
    void ClearSelection();
    // Shows the current values of the named properties again.
    void UpdatePropControlValue(const QStringList& propNames);
    void SetPropEnable(const QString& propName, bool value);
    // False when the property has no filled row.
    bool SetPropVisible(const QString& propName, bool value);
    // Titles and section captions in the current language.
    void ResetPropTitleString();

    TPropLayout* FindRow(const QString& propName) const;
    QList<TPropLayout*> Rows() const { return FRows; }
    // Where the open state of sections is kept; by default the options'.
    void SetExpandStates(TMapBoolean* states) { FExpandStates = states; }

    std::function<void(TVellPropPanelBase*)> OnLoadFinished;
    // A row's state button was clicked.
    std::function<void(TVellPropPanelBase*, TPropLayout*)> OnStateButtonClick;

private:
    void FillPropEntryList();
    void MakeRow(const TPropMapEntry& entry);
    TQxAccordionItem* SectionOfEntry(const TPropMapEntry& entry);
    void EnableSizeRow(TPropLayout* row);
    // Composite components take no state values.
    bool SelectionTakesStates() const;
    void ShowStateButton(TPropLayout* row, bool allowed);
    void SizePropLayout(TPropLayout* row);
    QString SectionKey(const TQxAccordionItem* item) const;
    void ApplyCategoryExpandStates();
    void StoreExpandState(TQxAccordionItem* item, bool isExpand);
    TMapBoolean* ExpandStates() const;

    TPropPanelDirection FLayoutMode;
    bool FIsUseGroup;
    TPropertyValueBuidler FBuilder;
    QList<const TPropMapEntry*> FPropEntryList;
    QList<TPropLayout*> FRows;
    TMapBoolean* FExpandStates = nullptr;
};
