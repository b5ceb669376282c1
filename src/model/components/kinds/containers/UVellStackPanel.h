#pragma once
// The stack panel ("StackPanel"): panels of equal size (scroll views) stacked
// on each other, one of them shown. Edits go into the shown panel; in run
// mode the "Switch Stack Panel" command hands over the index and the panel
// plays the switch as commands of its own first entry.
#include "model/components/core/UAssistToolbarComIntf.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPanelGroupBase.h"
#include "model/components/core/UVellRunTimeTargetsIntf.h"

#include <QList>
#include <QRectF>
#include <QStringList>

#include <functional>

class TVellScrollView;

class TVellStackPanel : public TVellPanelGroupBase,
                        public IAssistToolbarCom,
                        public ICompositeCom,
                        public IVellSwitchableItems {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TStackPanelAniType AniType READ AniType WRITE SetAniType)

public:
    TVellStackPanel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TStackPanelAniType AniType() const { return FAniType; }
    void SetAniType(TStackPanelAniType value) { FAniType = value; }
    int ItemIndex() const { return FItemIndex; }
    // Shows a panel; an index at or beyond the count shows the last one.
    void SetItemIndex(int value);
    int ItemCount() const { return FItemCount; }
    TVellGroup* VisibleItem() const;
    // Adds a panel of the stack panel's size and shows it.
    virtual TVellScrollView* AppendItem();
    // The shown panel moves to that place in the order and stays shown.
    void MoveToIndex(int index);
    void ToFrontward() { MoveToIndex(FItemIndex + 1); }
    void ToBackward();

    // The switch being played: the index is kept and the commands written.
    int CurrentCmdParamValue() const { return FCurrentCmdParamValue; }
    void SetCurrentCmdParamValue(int value);
    std::function<void(TVellStackPanel* sender)> OnPreviewItemIndexChange;

    // Link dragging over the panel: one drop square per panel shows it.
    void BeginWhenSnifferLinkTarget();
    QList<QRectF> ChildLaySniffRects() const;
    void PreviewWithLinkDrag(int index) { SetItemIndex(index); }
    void StopPreviewWithLinkDrag() { SetItemIndex(FOldItemIndex); }
    void EndWhenSnifferLinkTarget();

    void SetColor(Fmx::TAlphaColor value) override;
    void SetBorderColor(Fmx::TAlphaColor value) override;
    void RefreshInspectorPropStates() override;
    void doCreateNewComChildren() override;
    void doAfterNewComCreated() override;
    TVellGroup* GetChildGroupIfIgnoreSelfEdit() const override { return VisibleItem(); }
    TVellComponent* DoFindTopInteractiveTargetCom(TVellComponent* selCom, const QPointF& absolutePos) override;
    void Resize() override;

    bool IsCanEditChildren() const override { return false; }
    bool IsCanTransToPopup() const override { return true; }
    bool IsCanTransToMaster() const override { return true; }

    TVellComAssistActionKinds GetAssistActionKinds() override;
    void GetAssistActionValue(TVellComAssistActionKind kind, QVariant& value) override;
    void ExecuteAssistAction(TVellComAssistActionKind kind, const QVariant& value) override;

    int SwitchItemCount() const override { return int(Items().size()); }
    int SwitchCurrentIndex() const override { return FItemIndex; }
    void SwitchToIndex(int index) override { SetCurrentCmdParamValue(index); }
    bool SwitchKeepsRecovery() const override { return false; }
    QString SwitchIndexPropName() const override { return QStringLiteral("ItemIndex"); }

protected:
    virtual void ApplyCmdParamValue(int value);
    virtual void DoItemIndexChanged();
    void DoBorderVisibleChanged(bool value) override;
    void DoPreviewChanged(bool value) override;
    void InitSupportedCommands() override;
    void DoBeforeStartInteraction() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

    int FItemIndex = 0;

private:
    TVellComponent* PanelAt(int index) const;

    int FItemCount = 0;
    int FOldItemIndex = 0;
    bool FIsBeginSniffer = false;
    bool FAddStatus = false;
    int FCurrentCmdParamValue = 0;
    TStackPanelAniType FAniType = TStackPanelAniType::spaNone;
};

class TVellComKindRegistry;
void RegisterStackPanelKinds(TVellComKindRegistry& registry);
