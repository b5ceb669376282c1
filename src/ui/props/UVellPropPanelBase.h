#pragma once
// A property panel: a set of rows, one per property of the map that its
// builder's lists allow. A row and its editor are made when first shown (a
// panel may have hundreds, and most selections show a few dozen) and kept;
// each selection fills the rows of the properties it has and hides the
// others. The common panel groups its rows into sections by category; a
// section's open state is kept per category and component type, and the
// rows of a closed section are made when it opens.
#include "ui/props/UPropertyValueBuilder.h"
#include "ui/props/UQxAccordion.h"

#include <QHash>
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
    // Makes the sections; once, after the lists are set. Rows come later.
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

    // Rows made so far, in the map's order; null for a property whose row
    // was never shown.
    TPropLayout* FindRow(const QString& propName) const;
    QList<TPropLayout*> Rows() const { return FRows; }
    // Where the open state of sections is kept; by default the options'.
    void SetExpandStates(TMapBoolean* states) { FExpandStates = states; }

    std::function<void(TVellPropPanelBase*)> OnLoadFinished;
    // A row's state button was clicked.
    std::function<void(TVellPropPanelBase*, TPropLayout*)> OnStateButtonClick;

private:
    void FillPropEntryList();
    TQxAccordionItem* SectionOfEntry(const TPropMapEntry& entry);
    int EntryIndex(const QString& propName) const;
    // The row of entry index, made and put in its place when missing.
    TPropLayout* EnsureRow(int index);
    TPropLayout* MakeRow(int index);
    // The row shows the property object's value; false when its editor
    // cannot show it.
    bool FillRow(TPropLayout* row, TVellPropObject* object, bool takesStates);
    // The rows of the selection that waited for the section to open.
    void ShowWaitingRows(TQxAccordionItem* item);
    void ApplyHeldRowRules(TPropLayout* row);
    // A row made after rows that follow it would take the focus after all of
    // them: Tab goes through the rows in the panel's order again.
    void ChainFocusInRowOrder();
    void EnableSizeRow(TPropLayout* row);
    // State values apply to a component as a whole, on the hover and press
    // of its one link: composite components and those of several links (a
    // list's rows, a menu's items) take none, since run mode would never
    // show them.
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
    // The panel's properties in the map's order, each one's section (null
    // without sections) and row (null until made); indexed by lower-case name.
    QStringList FEntryNames;
    QList<TQxAccordionItem*> FEntrySections;
    QList<TPropLayout*> FRowAt;
    QHash<QString, int> FEntryIndex;
    QList<TPropLayout*> FRows;
    // What the row rules asked of rows not made yet (their section closed),
    // by lower-case name; a new selection forgets it.
    QHash<QString, bool> FHeldEnabled;
    QHash<QString, bool> FHeldVisible;
    bool FFocusOutOfOrder = false;
    TMapBoolean* FExpandStates = nullptr;
};
