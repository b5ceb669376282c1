/*
 * Lets component code run without a real page. TFakePageLayer plays five roles and returns itself
 * for them, so calls that go through the editor, the page worker or the undo recorder end in the
 * same recording object. TFakeGroupParts holds the child handling, and both TFakeGroup and
 * TWithFakeGroup forward to it. A test makes the layer, then a root with NewRoot, then its
 * components with NewCom. The layer has to outlive them, because they are given a plain pointer to
 * it.
 */
#pragma once
// Fakes of what components need around them (a group, the page layer with
// its editor, page worker and undo) and a small kind that publishes the
// value types that reading and writing by name must handle.
#include "model/components/core/UVellComUndoIntf.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/kinds/mobile/UVellComRapid.h"
#include "model/components/core/UVellCompositeComBase.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "common/ComPlacement.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ComTest {

// The page layer with the editor, page worker and undo services, recording
// what components ask of them.
class TFakePageLayer : public IPageWorkerLayer,
                       public IWorkerEditor,
                       public IVellPageWorker,
                       public IComUndoRecorder,
                       public IVellPageDocument {
public:
    // Plain public fields: tests set them to choose what the layer answers, with no setter or
    // notification in between.
    TVellPlatform Platform = TVellPlatform::MtMobile;
    TVellScreenOrientation Orientation = TVellScreenOrientation::MoPortrait;
    bool Preview = false;
    bool LoadingContentPanelData = false;
    bool ValueFromInspector = false;
    // Every change of the "value from the inspector" flag, in order.
    std::vector<bool> ValueFromInspectorChanges;
    QStringList Enabled;  // "Name=1" / "Name=0", in call order
    QStringList Notified; // property names told as changed
    // The component and the z-order it had before the change. The pointers are not owned and are
    // meant for comparing while the component exists.
    std::vector<std::pair<TVellComponent*, int>> ZOrderUndo;

    IWorkerEditor* GetWorkerEditor() override { return this; }
    IVellPageDocument* GetPageDocument() override { return this; }
    float GetScaleValue() const override { return 1; }
    TVellPlatform GetPageDocumentPlatform() const override { return Platform; }
    bool GetIsPreview() const override { return Preview; }
    IVellPageWorker* GetPageWorker() override { return this; }

    void DisplayPropertiesInInspector(const QString&, bool, bool) override {}
    void EnabledPropertiesInInspector(const QString& name, bool enabled) override
    {
        Enabled << name + (enabled ? "=1" : "=0");
    }
    // Appends the names one by one, so Notified is a flat list and does not show which names came
    // in one call or from which component.
    void NotifyPropertiesChange(TVellComponent*, const QStringList& names) override { Notified << names; }

    bool IsLoadingContentPanelData() const override { return LoadingContentPanelData; }
    bool IsValueFromInspector() const override { return ValueFromInspector; }
    void SetIsValueFromInspector(bool value) override
    {
        ValueFromInspector = value;
        // Recorded on each call, even when the value stays the same, so the list shows how often
        // the flag was written and not just how often it flipped.
        ValueFromInspectorChanges.push_back(value);
    }
    IComUndoRecorder* UndoRecorder() override { return this; }

    void RecordZOrderChange(TVellComponent& com, int oldZOrder) override { ZOrderUndo.emplace_back(&com, oldZOrder); }
    TVellScreenOrientation GetScreenOrientation() const override { return Orientation; }
};

// The children of a fake group, kept in z-order and owned through the
// control tree of the group's component.
class TFakeGroupParts {
public:
    // Takes the same object twice, once as a component and once as a group. The references are
    // merely stored here, which matters because the owner is still being constructed at that
    // point.
    TFakeGroupParts(TVellComponent& owner, IVellGroup& group) : FOwner(owner), FGroup(group) {}

    // Plain pointers in child order; the control tree owns the components. Change it through
    // InsertItem and MoveItem, or the two orders drift apart.
    QList<TVellComponent*> Items;
    QList<TVellComponent*> SelItems;
    TModeGroupEditMode EditMode = TModeGroupEditMode::emNormal;
    // Lets CreateNewCom work even in the mode emCreateDeleteChildDeny.
    bool Force = false;
    // Sizes given to children made by CreateNewCom.
    QSizeF NewChildSize{41, 40};
    // CreateNewCom calls: "typeID/alias/forced".
    QStringList Created;

    TVellComponent& InsertItem(int index, std::unique_ptr<TVellComponent> com);
    void MoveItem(int fromIndex, int toIndex);
    void ResetComsZOrder();
    void ChildRemoving(Fmx::TControl* child);
    TVellComponent* CreateNewCom(const QString& typeID, const QPointF& pos, const QString& alias);
    TVellComponent* GetComByAlias(const QString& alias) const;
    TVellComponent* GetComByID(const QString& id, bool useRecursion) const;

private:
    TVellComponent& FOwner;
    IVellGroup& FGroup;
};

// A minimal group.
class TFakeGroup : public TVellComponent, public IVellGroup {
public:
    using TVellComponent::TVellComponent;

    // Set by NewRoot after construction; a TFakeGroup made in another way reports itself as no
    // root.
    bool RootGroup = false;
    bool PopupContainer = false;
    QStringList Selection; // "none" / ID of the one selected child, in call order

    // Destroyed before the TVellComponent base. Once the base destructor runs, virtual calls no
    // longer reach the ChildRemoving override below, so children removed that late do not touch
    // Parts.
    TFakeGroupParts Parts{*this, *this};

    TVellComponent& GroupCom() override { return *this; }
    const TVellComponent& GroupCom() const override { return *this; }
    const QList<TVellComponent*>& Items() const override { return Parts.Items; }
    const QList<TVellComponent*>& SelItems() const override { return Parts.SelItems; }
    TVellComponent& InsertItem(int index, std::unique_ptr<TVellComponent> com) override
    {
        return Parts.InsertItem(index, std::move(com));
    }
    void MoveItem(int fromIndex, int toIndex) override { Parts.MoveItem(fromIndex, toIndex); }
    void ResetComsZOrder() override { Parts.ResetComsZOrder(); }
    // Recorded in the same list as SelOneItem, so a test can check the order of the two. SelItems
    // is not changed by either.
    void SelNone(bool) override { Selection << "none"; }
    void SelOneItem(TVellComponent* com) override { Selection << com->ID(); }
    bool IsRootGroup() const override { return RootGroup; }
    bool IsPopupContainer() const override { return PopupContainer; }
    TModeGroupEditMode EditMode() const override { return Parts.EditMode; }
    void SetEditMode(TModeGroupEditMode mode) override { Parts.EditMode = mode; }
    bool IsForceCreateChild() const override { return Parts.Force; }
    void SetIsForceCreateChild(bool value) override { Parts.Force = value; }
    TVellComponent* CreateNewCom(const QString& typeID, const QPointF& pos, const QString& alias) override
    {
        return Parts.CreateNewCom(typeID, pos, alias);
    }
    TVellComponent* GetComByAlias(const QString& alias) const override { return Parts.GetComByAlias(alias); }
    TVellComponent* GetComByID(const QString& id, bool useRecursion) const override
    {
        return Parts.GetComByID(id, useRecursion);
    }

protected:
    void ChildRemoving(Fmx::TControl* child) override { Parts.ChildRemoving(child); }
};

// A kind that publishes what the base does not: a colour, an enumeration,
// a text, a range and an icon enumeration.
class TTestIconEnum : public TIconEnum {
    // Q_GADGET gives the class Qt property information without making it a QObject, and so its
    // properties can be found by name.
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::THoriAlign Align READ Align WRITE SetAlign)
public:
    THoriAlign Align() const { return FAlign; }
    void SetAlign(THoriAlign value) { FAlign = value; }

private:
    THoriAlign FAlign = THoriAlign::HaLeft;
};

// The counters show whether a write by name went through the setter, which the value alone cannot
// tell for object-typed properties: their getters return a pointer to the member itself, so it can
// be changed without the setter.
class TTestKind : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(Fmx::TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(UVellTypes::TVellComStatus2 Status READ Status WRITE SetStatus)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool SizeLocked READ SizeLocked WRITE SetSizeLocked)
    Q_PROPERTY(TRange* Radius READ Radius WRITE SetRadius)
    Q_PROPERTY(TTestIconEnum* AlignEnum READ AlignEnum WRITE SetAlignEnum)
    Q_PROPERTY(int Broken READ Broken WRITE SetBroken)

public:
    using TVellComponent::TVellComponent;

    QString Text() const { return FText; }
    void SetText(const QString& value) { FText = value; }
    TRange* Radius() const override { return &FRadius; }
    // May be handed this component's own FRadius after it was changed in place, so the call can
    // leave the value as it is. The counter still goes up, which is what the tests look at.
    void SetRadius(TRange* value) override
    {
        FRadius.CopyFrom(value);
        ++RadiusSetterCalls;
    }
    TTestIconEnum* AlignEnum() const { return &FAlignEnum; }
    void SetAlignEnum(TTestIconEnum* value)
    {
        // Skips the copy when the component's own object is assigned to itself, but still counts
        // the call.
        if (value != &FAlignEnum)
            FAlignEnum.SetAlign(value->Align());
        ++AlignSetterCalls;
    }
    // Reading works and gives 0; writing throws. That lets a test check that an exception from a
    // setter does not escape from a write by name.
    int Broken() const { return 0; }
    void SetBroken(int) { throw std::runtime_error("setter failed"); }

    // Sets the measured size directly, so a test can choose it without measuring.
    void SetMeasured(int w, int h)
    {
        FMeasuredW = w;
        FMeasuredH = h;
    }

    QString DisplayNameForTest = QStringLiteral("Test kind");
    int RadiusSetterCalls = 0;
    int AlignSetterCalls = 0;

    using TVellComponent::ComXMLToProperty;

protected:
    QString GetDisplayName() const override { return DisplayNameForTest; }

private:
    QString FText;
    // Mutable because the const getter returns a pointer through which the object can be changed.
    // The same holds for FAlignEnum.
    mutable TRange FRadius{5, 0, 100, 1};
    mutable TTestIconEnum FAlignEnum;
};

// A kind with an object-typed property that is neither a range nor an icon
// enumeration: reading it is an error that is logged.
class TStrangeObject {
    Q_GADGET
public:
    int Dummy = 0;
};

// The property has a getter but no WRITE part, so it serves for the reading case alone.
class TStrangeKind : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(ComTest::TStrangeObject* Strange READ Strange)
public:
    using TVellComponent::TVellComponent;
    TStrangeObject* Strange() const { return &FStrange; }

private:
    mutable TStrangeObject FStrange;
};

// A composite kind whose group part is the fake's.
template <class TComposite>
class TWithFakeGroup : public TComposite {
public:
    using TComposite::TComposite;

    // Binds the same object as component and as group, so TComposite must derive from both
    // TVellComponent and IVellGroup.
    TFakeGroupParts Parts{*this, *this};

    TVellComponent& GroupCom() override { return *this; }
    const TVellComponent& GroupCom() const override { return *this; }
    const QList<TVellComponent*>& Items() const override { return Parts.Items; }
    const QList<TVellComponent*>& SelItems() const override { return Parts.SelItems; }
    TVellComponent& InsertItem(int index, std::unique_ptr<TVellComponent> com) override
    {
        return Parts.InsertItem(index, std::move(com));
    }
    void MoveItem(int fromIndex, int toIndex) override { Parts.MoveItem(fromIndex, toIndex); }
    void ResetComsZOrder() override { Parts.ResetComsZOrder(); }
    // Selection calls are dropped here; use TFakeGroup where a test has to check them.
    void SelNone(bool) override {}
    void SelOneItem(TVellComponent*) override {}
    bool IsRootGroup() const override { return false; }
    bool IsPopupContainer() const override { return false; }
    TModeGroupEditMode EditMode() const override { return Parts.EditMode; }
    void SetEditMode(TModeGroupEditMode mode) override { Parts.EditMode = mode; }
    bool IsForceCreateChild() const override { return Parts.Force; }
    void SetIsForceCreateChild(bool value) override { Parts.Force = value; }
    TVellComponent* CreateNewCom(const QString& typeID, const QPointF& pos, const QString& alias) override
    {
        return Parts.CreateNewCom(typeID, pos, alias);
    }
    TVellComponent* GetComByAlias(const QString& alias) const override { return Parts.GetComByAlias(alias); }
    TVellComponent* GetComByID(const QString& id, bool useRecursion) const override
    {
        return Parts.GetComByID(id, useRecursion);
    }

protected:
    // Keeps Parts.Items and Parts.SelItems free of removed children. Without it they would hold
    // pointers to components that may be gone.
    void ChildRemoving(Fmx::TControl* child) override { Parts.ChildRemoving(child); }
};

using TTestComposite = TWithFakeGroup<TVellCompositeComBase>;
using TTestIconbar = TWithFakeGroup<TVellIconbar>;

// A component of the kind T, placed in the group (or standing alone).
template <class T = TVellComponent>
T* NewCom(TFakeGroup& group, TFakePageLayer* layer = nullptr, const QString& typeID = QStringLiteral("TestKind"))
{
    // The returned pointer is for use, not for deleting: the component goes with its group.
    // Without a layer argument the component gets a null layer, so pass one when the code under
    // test needs the editor or the page worker.
    return TestSupport::CreateCom<T>(&group, typeID, layer, -1);
}

// The caller owns the root, and destroying it ends the life of the components created in it, so
// pointers from NewCom must not be used after that.
std::unique_ptr<TFakeGroup> NewRoot(TFakePageLayer* layer = nullptr);

} // namespace ComTest
