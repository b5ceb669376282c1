#include "model/components/core/UVellComponent.h"

#include <cstddef>

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "base/utils/UXmlUtf8Int.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComCommandRecorder.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComPropObjects.h"
#include "model/components/core/UVellComStoredID.h"
#include "model/components/core/UVellComStateXml.h"
#include "model/components/core/UVellComUndoIntf.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "platform/fmx/TShadowEffect.h"

#include <QSet>

#include <algorithm>
#include <bit>
#include <cmath>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace {

// Set by a TVellComStoredID, taken by the next component made.
thread_local bool storedIDPending = false;

// How soft a component's shadow edge is; the user chooses only its colour,
// direction, distance and opacity.
constexpr qreal ShadowSoftness = 0.3;
// A file may hold any shadow distance; one far beyond any page, or no number
// at all, would only make the pictures of the page larger for nothing.
constexpr qreal ShadowDistanceLimit = 1000;

qreal BoundedShadowValue(float value, qreal low, qreal high)
{
    return std::isfinite(value) ? std::clamp<qreal>(value, low, high) : 0;
}

} // namespace

TVellComStoredID::TVellComStoredID(bool pending)
{
    storedIDPending = pending;
}

// A mark no constructor took (the kind could not be made) must not spare
// a component made later.
TVellComStoredID::~TVellComStoredID()
{
    storedIDPending = false;
}

bool TVellComStoredID::Take()
{
    return std::exchange(storedIDPending, false);
}

namespace {

// Whether the object's class is a comment kind, found once per class: the
// cast across a kind's bases costs more than reading most of its values.
bool IsCommentKind(const TVellComponent& com)
{
    // Keyed by the class's type_info object: the same object always means
    // the same class (a class seen through two objects only takes two keys).
    thread_local std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* const type = &typeid(com);
    const auto found = known.find(type);
    if (found != known.end())
        return found->second;
    const bool comment = dynamic_cast<const ICommentCom*>(&com) != nullptr;
    known.emplace(type, comment);
    return comment;
}

// Where a new component starts, before its kind or the page places it.
const QRectF NewComRect(0, 0, 60, 60);

const QStringList PopupKinds = {QStringLiteral("PopupPanel"), QStringLiteral("PopupMenu"),
                                QStringLiteral("SlidingDrawer"), QStringLiteral("AlertWindow"),
                                QStringLiteral("HoverPanel")};

// Stored colours may carry more than 32 bits (or a sign); the low 32 count.
Fmx::TAlphaColor LowColorBits(qint64 value)
{
    return Fmx::TAlphaColor(quint64(value) & 0xFFFFFFFFu);
}

// Positions and sizes are stored as whole numbers, halves to the even
// neighbour, as the stored pages have always had them.
qint64 RoundHalfEven(float value)
{
    return qint64(std::nearbyint(double(value)));
}

// Marks the page worker's "value comes from the property panel" flag for
// the length of a set by name.
class TValueFromInspectorScope {
public:
    explicit TValueFromInspectorScope(IVellPageWorker* worker) : FWorker(worker)
    {
        if (FWorker)
            FWorker->SetIsValueFromInspector(true);
    }
    ~TValueFromInspectorScope()
    {
        if (FWorker)
            FWorker->SetIsValueFromInspector(false);
    }

private:
    IVellPageWorker* FWorker;
};

QString ComModelDisplayName(TVellComModel* model)
{
    if (!model)
        return {};
    try {
        return model->GetDisplayName();
    } catch (const std::exception&) {
        return {};
    }
}

// The widths and heights of the kind picture's border parts, inside which
// the content lies.
Fmx::TBounds ComModelSkinInsets(const TVellComModel* model)
{
    return Fmx::TBounds(model->L().width(), model->T().height(), model->R().width(), model->B().height());
}

} // namespace

// ---------------------------------------------------------------- lifecycle

TVellComponent::TVellComponent(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : FXmlReader(AComTypeID), FPageLayer(APageLayer), FParentGroup(AParentGroup)
{
    if (AComTypeID.isEmpty())
        throw EKarvexError(QStringLiteral("Com type ID error. "));
    // The kinds' registrations say which of their bases' properties they
    // show: they are made before the first component asks for a property.
    TVellFactory::KindTable();
    FTypeID = AComTypeID;
    FModel = ComModelManager().GetModel(FTypeID);
    FCaption = TVellComponent::GetDisplayName();
    if (!AParentGroup)
        FID = RootGroupID;
    else if (!TVellComStoredID::Take())
        FID = NewGUIDText();
    SetBoundsRect(NewComRect);
    InitRanges();
    FLinksPending = InteractionsFactory() != nullptr;
    ApplyLinkOptions();
    TVellComponent::ApplyModelDefaults();
}

IVellComLinks* TVellComponent::Links() const
{
    if (FLinksPending)
        MakeLinks();
    return FLinks.get();
}

IVellInteractiveEntries* TVellComponent::InteractiveEntries() const
{
    if (FLinksPending)
        MakeLinks();
    return FInteractiveEntries.get();
}

// The links and entries come out as they would be had they been made with
// the component: their default areas are the new component's rectangle,
// unless painting has given them an area since.
void TVellComponent::MakeLinks() const
{
    FLinksPending = false;
    IVellInteractionsFactory* factory = InteractionsFactory();
    if (!factory)
        return;
    auto& self = const_cast<TVellComponent&>(*this);
    FLinks = factory->CreateLinks(self, NewComRect);
    FInteractiveEntries = factory->CreateEntries(self, NewComRect);
    if (FAppliesNewLinkAnimate && FLinks)
        FLinks->ApplyAnimate(FNewLinkAnimate);
    if (!FUnmadeDefaultArea.isNull()) {
        if (FLinks && FLinks->Count() > 0)
            FLinks->SetAreaRect(0, FUnmadeDefaultArea);
        if (FInteractiveEntries && FInteractiveEntries->Count() > 0)
            FInteractiveEntries->SetAreaRect(0, FUnmadeDefaultArea);
    }
    self.DoLinksMade();
}

// Links not made yet would be made by the factory registered now.
int TVellComponent::LinkCount() const
{
    if (!FLinksPending)
        return FLinks ? FLinks->Count() : 0;
    return InteractionsFactory() ? UnmadeLinkCount() : 0;
}

int TVellComponent::EntryCount() const
{
    if (!FLinksPending)
        return FInteractiveEntries ? FInteractiveEntries->Count() : 0;
    return InteractionsFactory() ? UnmadeLinkCount() : 0;
}

TVellComponent::~TVellComponent()
{
    NotifyFreeing();
}

void TVellComponent::InitRanges()
{
    FVerticalProgress.CopyFromNewDatas(0, 0, 100, 10);
    FHorizontalProgress.CopyFromNewDatas(0, 0, 100, 10);
    FAlpha.CopyFromNewDatas(1, 0, 1, 0.1f);
    FAlpha100.CopyFromNewDatas(100, 0, 100, 10);
    FRotation.CopyFromNewDatas(0, -360, 360, 1);
    FLinkAniDuration.CopyFromNewDatas(400, 0, 1000000, 100);
    FLinkAniAutoDelay.CopyFromNewDatas(0, 0, 1000000, 100);
    FShadowOffset.CopyFromNewDatas(3, 0, 10, 1);
    FShadowAngle.CopyFromNewDatas(45, 0, 360, 45);
    FShadowBlur.CopyFromNewDatas(0.5f, 0, 1, 0.1f);
}

void TVellComponent::AfterConstruction()
{
    FNormalSizeMode = FSizeModes;
    if (!FCaptionAssigned)
        FCaption = GetDisplayName();
    if (!FCommentAssigned)
        FIsCommentCom = IsCommentKind(*this);
    LastInteractiveRec.Clear();
    RecordSupportedCommands();
    DoAfterCreate();
    FIsCreateRunning = false;
}

// The same two for every kind; built when the property panel asks, so that
// no component carries its own copy.
std::vector<TVellComStateReco> TVellComponent::StatesSupported() const
{
    return {{StateMouseOver, MessageText(TVellMessageID::msgStateMouseOver)},
            {StateMouseDown, MessageText(TVellMessageID::msgStateMouseDown)}};
}

// The kind fills its list once, now; the list itself is built only when
// asked for, which most components never are.
void TVellComponent::RecordSupportedCommands()
{
    if (!InteractionsFactory())
        return;
    TVellComCommandRecorder recorder(*this);
    FCommandRecorder = &recorder;
    try {
        InitSupportedCommands();
    } catch (...) {
        FCommandRecorder = nullptr;
        throw;
    }
    FCommandRecorder = nullptr;
    FCommandSteps = recorder.Finish();
}

IVellInteractiveCommandList* TVellComponent::InteractiveCmdsSupported() const
{
    if (FCommandRecorder)
        return FCommandRecorder;
    if (FCommandSteps) {
        const std::shared_ptr<const TVellComCommandSteps> steps = std::move(FCommandSteps);
        FCommandSteps.reset();
        if (IVellInteractionsFactory* factory = InteractionsFactory())
            FInteractiveCmdsSupported = factory->CreateCommandList(const_cast<TVellComponent&>(*this));
        if (FInteractiveCmdsSupported)
            for (const TVellComCommandStep& step : *steps)
                step.ApplyTo(*FInteractiveCmdsSupported);
    }
    return FInteractiveCmdsSupported.get();
}

QString TVellComponent::GetDisplayName() const
{
    return ComModelDisplayName(FModel);
}

void TVellComponent::ApplyModelDefaults()
{
    if (!FModel)
        return;
    const TVellPlatform platform = FPageLayer ? FPageLayer->GetPageDocumentPlatform() : TVellPlatform::MtDesktop;
    const QMarginsF padding = FModel->GetPadding();
    FCanvasPadding = Fmx::TBounds(padding.left(), padding.top(), padding.right(), padding.bottom());
    FMeasuredW = FModel->GetMeasureWidthByPlatform(platform);
    FMeasuredH = FModel->GetMeasureHeightByPlatform(platform);
}

// ---------------------------------------------------------------- identity

void TVellComponent::SetAlias(const QString& value)
{
    FAlias = value;
    RepaintCom();
}

void TVellComponent::SetCaption(const QString& value)
{
    FCaption = value;
    FCaptionAssigned = true;
}

IVellPageWorker* TVellComponent::PageWorker() const
{
    return FPageLayer ? FPageLayer->GetPageWorker() : nullptr;
}

IVellGroup& TVellComponent::GetGroupGroup()
{
    if (!FParentGroup) {
        auto* self = dynamic_cast<IVellGroup*>(this);
        if (self && self->IsRootGroup())
            return *self;
        throw EKarvexError(QStringLiteral("Root group can not be found."));
    }
    IVellGroup* result = nullptr;
    for (Fmx::TControl* control = Parent(); control; control = control->Parent()) {
        auto* group = dynamic_cast<IVellGroup*>(control);
        if (!group)
            break;
        result = group;
    }
    if (!result || !result->IsRootGroup()) {
        result = FParentGroup;
        while (result && !result->IsRootGroup())
            result = result->GroupCom().ParentGroup();
    }
    if (!result)
        throw EKarvexError(QStringLiteral("Root group can not be found."));
    return *result;
}

QString TVellComponent::GetGroupPathToRootGroup() const
{
    QStringList ids;
    for (IVellGroup* group = FParentGroup; group && group->GroupCom().ID() != RootGroupID;
         group = group->GroupCom().ParentGroup())
        ids.prepend(group->GroupCom().ID());
    return ids.join(QLatin1Char(','));
}

bool TVellComponent::AcceptsChildType(const QString& typeID) const
{
    const auto* self = dynamic_cast<const IVellGroup*>(this);
    const bool isRoot = self && self->IsRootGroup();
    if (typeID == QLatin1String("Master"))
        return isRoot;
    if (isRoot && !ComFactory().HasPopupParentGroup(this))
        return true;
    return !PopupKinds.contains(typeID);
}

// A new component follows the editor's options: whether link, interaction
// and remark marks show, and the transition last chosen for page links where
// pages have transitions (mobile and pad pages, or no page yet).
void TVellComponent::ApplyLinkOptions()
{
    const TWorkerData& worker = *AppOption()->Worker();
    FLinkFlagVisible = worker.IsShowComLinkFlag;
    FInteractiveFlagVisible = FLinkFlagVisible;
    FRemarkTextFlagVisible = FLinkFlagVisible;
    FAppliesNewLinkAnimate = FLinksPending && (!FParentGroup || IsOnMobilePage());
    FNewLinkAnimate = worker.LastLinkAnimateType;
}

bool TVellComponent::IsOnMobilePage() const
{
    if (!FPageLayer)
        return false;
    const TVellPlatform platform = FPageLayer->GetPageDocumentPlatform();
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

bool TVellComponent::IsOnWebPage() const
{
    return FPageLayer && FPageLayer->GetPageDocumentPlatform() == TVellPlatform::MtWeb;
}

bool TVellComponent::IsOnLandscapePage() const
{
    IVellPageDocument* document = FPageLayer ? FPageLayer->GetPageDocument() : nullptr;
    return document && document->GetScreenOrientation() == TVellScreenOrientation::MoLandscape;
}

// ---------------------------------------------------------------- states

bool TVellComponent::SkipsStates() const
{
    return dynamic_cast<const ICompositeCom*>(this) != nullptr;
}

void TVellComponent::ApplyState(const QString& stateType)
{
    if (SkipsStates())
        return;
    if (IVellPageWorker* worker = PageWorker(); worker && worker->IsLoadingContentPanelData())
        return;
    for (const auto& state : FStates) {
        if (state->IsChecked() && state->StateType() == stateType) {
            SetComponentPropValue(state->PropName(), state->Value());
            FIsInState = true;
        }
    }
}

void TVellComponent::RestoreState(const QString& stateType)
{
    if (SkipsStates())
        return;
    for (const auto& state : FStates)
        if (state->IsChecked() && state->StateType() == stateType)
            SetComponentPropValue(state->PropName(), state->OldValue());
    FIsInState = false;
}

void TVellComponent::RestoreAllStates()
{
    if (SkipsStates())
        return;
    for (const auto& state : FStates)
        if (state->IsChecked())
            SetComponentPropValue(state->PropName(), state->OldValue());
    FIsInState = false;
}

void TVellComponent::SaveStateOldValues()
{
    if (SkipsStates())
        return;
    for (const auto& state : FStates)
        if (state->IsChecked())
            state->SetOldValue(GetComponentPropValue(state->PropName()));
    FIsInState = false;
}

bool TVellComponent::AllStatesChecked() const
{
    return FStates.Count() > 0
        && std::all_of(FStates.begin(), FStates.end(), [](const auto& s) { return s->IsChecked(); });
}

// ---------------------------------------------------------------- properties by name

QVariant TVellComponent::GetComponentPropValue(const QString& propName)
{
    const Rtl::TGadgetRef self = Rtl::GadgetOf(*this);
    const auto property = FindPublishedProperty(*self.Meta, propName);
    if (!property)
        return {};
    try {
        const QVariant value = Rtl::ReadProperty(self, propName, Rtl::TValueNames::AsNames);
        if (!IsObjectPropertyType(property->metaType()))
            return value;
        const TPropObjectRef ref = PropObjectOf(value);
        if (!ref.Object)
            return {};
        if (ref.UndoObject) {
            QVariant plain;
            ref.UndoObject->ToValue(plain);
            return plain;
        }
        if (ref.IconEnum)
            return IconEnumValue(ref);
        throw EPlainError(QStringLiteral("please check TypeID: ") + FTypeID + QStringLiteral(", PropName: ")
                          + Rtl::PropertyTypeName(*self.Meta, propName));
    } catch (const std::exception&) {
        TLogger::GetInstance()->Error(QStringLiteral("GetComponentPropValue error: TypeID = ") + FTypeID
                                      + QStringLiteral(" PropName = ") + propName);
        return {};
    }
}

void TVellComponent::SetComponentPropValue(const QString& propName, const QVariant& value)
{
    // Setting by name never fails loudly: the property keeps what it reached.
    TrySetComponentPropValue(propName, value);
}

bool TVellComponent::TrySetComponentPropValue(const QString& propName, const QVariant& value)
{
    const Rtl::TGadgetRef self = Rtl::GadgetOf(*this);
    const auto property = FindPublishedProperty(*self.Meta, propName);
    if (!property)
        return false;
    TValueFromInspectorScope fromInspector(PageWorker());
    try {
        if (IsObjectPropertyType(property->metaType())) {
            const QVariant current = property->readOnGadget(self.Gadget);
            const TPropObjectRef ref = PropObjectOf(current);
            if (ref.UndoObject)
                ref.UndoObject->ParseValue(value);
            else if (ref.IconEnum)
                SetIconEnumValue(ref, value);
            else
                return false;
            // Assigned again so that the property's setter runs.
            return property->writeOnGadget(self.Gadget, current);
        }
        if (Rtl::PropertyTypeName(*self.Meta, propName) == QLatin1String("TAlphaColor")) {
            bool ok = false;
            const qint64 number = value.toLongLong(&ok);
            return ok && Rtl::WriteProperty(self, propName, QVariant(quint32(LowColorBits(number))));
        }
        return Rtl::WriteProperty(self, propName, value);
    } catch (...) {
        return false;
    }
}

void TVellComponent::DispatchPropertyChange(const QString& propName, const QVariant& value)
{
    DispatchEvent(std::make_unique<TVellComPropertyChangeMessage>(propName, value, nullptr, false), true);
}

// ---------------------------------------------------------------- geometry

void TVellComponent::SetX(float value)
{
    SetPosition(QPointF(value, Position().y()));
}

void TVellComponent::SetY(float value)
{
    SetPosition(QPointF(Position().x(), value));
}

void TVellComponent::SetPoisition(float x, float y)
{
    SetPosition(QPointF(x, y));
}

void TVellComponent::SetWidth(qreal value)
{
    const QSizeF min = GetMinSize();
    if (min.width() != 0 && min.height() != 0 && value < min.width())
        return;
    Fmx::TControl::SetWidth(value);
}

void TVellComponent::SetHeight(qreal value)
{
    const QSizeF min = GetMinSize();
    if (min.width() != 0 && min.height() != 0 && value < min.height())
        return;
    Fmx::TControl::SetHeight(value);
}

bool TVellComponent::PointInObjectLocal(qreal x, qreal y) const
{
    if (Fmx::TControl::PointInObjectLocal(x, y))
        return true;
    const qreal gap = FBoundGap;
    return LocalRect().adjusted(-gap, -gap, gap, gap).contains(QPointF(x, y));
}

QRectF TVellComponent::GetAbsoluteRect() const
{
    const QRectF rect = Fmx::TControl::GetAbsoluteRect();
    const qreal dx = Scale().x() * FBoundGap;
    const qreal dy = Scale().y() * FBoundGap;
    return rect.adjusted(-dx, -dy, dx, dy);
}

QRectF TVellComponent::GetValidBound() const
{
    return QRectF(Position(), BoundsRect().bottomRight());
}

QRectF TVellComponent::GetBoundWithShadow() const
{
    const QRectF bound = GetValidBound();
    const QRectF reach = ShadowReach();
    return reach.isNull() ? bound : bound | reach.translated(Position());
}

bool TVellComponent::IntersectsWith(const QRectF& rect) const
{
    return QRectF(Position(), Size()).intersects(rect);
}

bool TVellComponent::DoContainSelectionPoint(const QPointF& localPoint) const
{
    return LocalRect().contains(localPoint);
}

QRectF TVellComponent::CalcContentRect() const
{
    if (!FModel)
        return LocalRect();
    const Fmx::TBounds skin = ComModelSkinInsets(FModel);
    const Fmx::TBounds& pad = FCanvasPadding;
    const QRectF local = LocalRect();
    return QRectF(local.left() + skin.Left + pad.Left, local.top() + skin.Top + pad.Top,
                  local.width() - skin.Left - skin.Right - pad.Left - pad.Right,
                  local.height() - skin.Top - skin.Bottom - pad.Top - pad.Bottom);
}

QRectF TVellComponent::GetPaddedRect() const
{
    if (!FModel)
        return LocalRect();
    return FCanvasPadding.PaddingRect(LocalRect());
}

float TVellComponent::ScrollBarSpace() const
{
    return (FIsShowHorizontalBar || FIsShowVerticalbar) ? 14 : 0;
}

namespace {

enum class TSizeClass { Mobile, Web, Other };

TSizeClass SizeClassOf(const IPageWorkerLayer* layer)
{
    if (!layer)
        return TSizeClass::Other;
    switch (layer->GetPageDocumentPlatform()) {
    case TVellPlatform::MtMobile:
    case TVellPlatform::MtPad: return TSizeClass::Mobile;
    case TVellPlatform::MtWeb: return TSizeClass::Web;
    default: return TSizeClass::Other;
    }
}

float BySizeClass(const IPageWorkerLayer* layer, float mobile, float web, float other)
{
    switch (SizeClassOf(layer)) {
    case TSizeClass::Mobile: return mobile;
    case TSizeClass::Web: return web;
    default: return other;
    }
}

} // namespace

float TVellComponent::DefaultButtonHeight() const
{
    return BySizeClass(FPageLayer, 48, 28, 28);
}

float TVellComponent::DefaultCheckBoxHeight() const
{
    return BySizeClass(FPageLayer, 36, 19, 16);
}

float TVellComponent::DefaultRadioButtonHeight() const
{
    return BySizeClass(FPageLayer, 36, 19, 16);
}

float TVellComponent::DefaultInputHeight() const
{
    return BySizeClass(FPageLayer, 39, 24, 24);
}

float TVellComponent::DefaultItemHeight() const
{
    return BySizeClass(FPageLayer, 48, 25, 25);
}

int TVellComponent::DefaultTextSize() const
{
    return int(BySizeClass(FPageLayer, 14, 14, 12));
}

// ---------------------------------------------------------------- z-order

void TVellComponent::DoChangeZOrder(int newIndex, bool isAddUndo)
{
    IVellGroup* group = FParentGroup;
    if (!group)
        return;
    const int oldIndex = int(group->Items().indexOf(this));
    if (oldIndex < 0)
        return;
    newIndex = std::clamp(newIndex, 0, int(group->Items().size()) - 1);
    TVellComponent& parent = group->GroupCom();
    parent.BeginUpdate();
    group->MoveItem(oldIndex, newIndex);
    parent.EndUpdate();
    FZOrder = newIndex;
    group->ResetComsZOrder();
    parent.Repaint();
    if (!isAddUndo)
        return;
    if (IVellPageWorker* worker = PageWorker())
        if (IComUndoRecorder* undo = worker->UndoRecorder())
            undo->RecordZOrderChange(*this, oldIndex);
}

void TVellComponent::BringtoFrontSelf()
{
    if (FParentGroup)
        DoChangeZOrder(int(FParentGroup->Items().size()) - 1, false);
}

void TVellComponent::SendToBackSelf()
{
    DoChangeZOrder(0, false);
}

void TVellComponent::BringForwardBy(int delta)
{
    if (FParentGroup && !FParentGroup->Items().isEmpty() && FParentGroup->Items().last() != this)
        DoChangeZOrder(FZOrder + delta, false);
}

void TVellComponent::SendBackwardBy(int delta)
{
    if (FZOrder != 0)
        DoChangeZOrder(FZOrder + delta, false);
}

// ---------------------------------------------------------------- look

void TVellComponent::RepaintCom()
{
    if (FSuspendDrawingCounter == 0)
        Repaint();
}

void TVellComponent::ResumeDrawing()
{
    if (FSuspendDrawingCounter > 0 && --FSuspendDrawingCounter == 0) {
        DoDrawingResumed();
        Repaint();
    }
}

void TVellComponent::SetColor(Fmx::TAlphaColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    RepaintCom();
}

void TVellComponent::SetBorderColor(Fmx::TAlphaColor value)
{
    if (FBorderColor == value)
        return;
    FBorderColor = value;
    RepaintCom();
}

void TVellComponent::SetBorderVisible(bool value)
{
    if (FBorderVisible == value)
        return;
    FBorderVisible = value;
    DoBorderVisibleChanged(value);
}

void TVellComponent::SetAlpha(const TRange* value)
{
    FAlpha.CopyFrom(value);
    SetOpacity(FAlpha.Value());
}

TRange* TVellComponent::Alpha100() const
{
    FAlpha100.CopyFromNewDatas(FAlpha.Value() * 100, FAlpha.Min() * 100, FAlpha.Max() * 100,
                               FAlpha.Frequency() * 100);
    return &FAlpha100;
}

void TVellComponent::SetAlpha100(TRange* value)
{
    if (!value)
        return;
    const TRange alpha(value->Value() / 100, value->Min() / 100, value->Max() / 100, value->Frequency() / 100);
    SetAlpha(&alpha);
}

void TVellComponent::SetUseShadowEffect(bool value)
{
    if (FIsUseShadowEffect == value)
        return;
    FIsUseShadowEffect = value;
    ApplyShadow();
}

void TVellComponent::SetShadowColor(Fmx::TAlphaColor value)
{
    if (FShadowColor == value)
        return;
    FShadowColor = value;
    ApplyShadow();
}

void TVellComponent::SetShadowAngle(TRange* value)
{
    if (!value)
        return;
    FShadowAngle.CopyFrom(value);
    ApplyShadow();
}

void TVellComponent::SetShadowBlur(TRange* value)
{
    if (!value)
        return;
    FShadowBlur.CopyFrom(value);
    ApplyShadow();
}

void TVellComponent::SetShadowOffset(TRange* value)
{
    if (!value)
        return;
    FShadowOffset.CopyFrom(value);
    ApplyShadow();
}

void TVellComponent::ApplyShadow()
{
    if (!FIsUseShadowEffect && !HasShadow())
        return;
    // Both the area the old shadow covered and the one the new one covers.
    Repaint();
    Fmx::TShadowEffect& effect = ShadowEffect();
    effect.SetEnabled(FIsUseShadowEffect);
    const float angle = FShadowAngle.Value();
    effect.SetDirection(std::isfinite(angle) ? std::fmod(angle, 360.0) : 0);
    effect.SetOpacity(BoundedShadowValue(FShadowBlur.Value(), 0, 1));
    effect.SetShadowColor(FShadowColor);
    effect.SetSoftness(ShadowSoftness);
    effect.SetDistance(BoundedShadowValue(FShadowOffset.Value(), -ShadowDistanceLimit, ShadowDistanceLimit));
    Repaint();
}

// ---------------------------------------------------------------- flags

void TVellComponent::SetStatus(TVellComStatus2 value)
{
    if (FStatus == value)
        return;
    FStatus = value;
    RepaintCom();
}

void TVellComponent::SetCanMove(bool value)
{
    if (FCanMove == value)
        return;
    FCanMove = value;
    RepaintCom();
}

void TVellComponent::SetSizeModes(TComSizeModes value)
{
    if (FSizeModes == value)
        return;
    FSizeModes = value;
    RepaintCom();
}

void TVellComponent::SetIsCommentCom(bool value)
{
    FIsCommentCom = value;
    FCommentAssigned = true;
    RepaintCom();
}

void TVellComponent::SetIsAutoSize(bool value)
{
    FIsAutoSize = value;
    DoAutoSizeChanged(value);
    // Literals: every read of an element passes here, mostly with no
    // property panel to tell.
    for (const QString& name : {QStringLiteral("SizeLocked"), QStringLiteral("Width"), QStringLiteral("Height")})
        EnablePropInInspector(name, !value);
}

void TVellComponent::SetSizeLocked(bool value)
{
    if (FSizeLocked == value)
        return;
    DoSetSizeLocked(value);
}

void TVellComponent::DoSetSizeLocked(bool value)
{
    FSizeLocked = value;
    if (value) {
        FNormalSizeMode = FSizeModes;
        FSizeModes = TComSizeModes();
    } else if (!FIsAutoSize) {
        FSizeModes = FNormalSizeMode;
    }
    const QString name = QStringLiteral("SizeLocked");
    DispatchPropertyChange(name, value);
    if (Rtl::HasPublishedProperty(*this, name) && FPageLayer)
        if (IWorkerEditor* editor = FPageLayer->GetWorkerEditor())
            editor->NotifyPropertiesChange(this, {name});
    EnablePropInInspector(QStringLiteral("IsAutoSize"), !value);
}

void TVellComponent::SetIsLocked(bool value, bool isUpdateSel)
{
    FIsLocked = value;
    const bool preview = FPageLayer && FPageLayer->GetIsPreview();
    if (!preview && FParentGroup && FParentGroup->GroupCom().IsEditing())
        SetHitTest(!value);
    if (isUpdateSel && FParentGroup) {
        if (value)
            FParentGroup->SelNone(true);
        else
            FParentGroup->SelOneItem(this);
    }
    DispatchPropertyChange(QStringLiteral("Locked"), value);
}

void TVellComponent::UpdateShowInParent()
{
    const bool parentShown = FParentGroup ? FParentGroup->GroupCom().IsShowInParent() : true;
    DoSetIsShowInParent(FIsShow && parentShown);
}

void TVellComponent::DoSetIsShowInParent(bool value)
{
    FIsShowInParent = value;
    // A component an interaction shows must take its clicks from then on,
    // and one it hides must let them through to what lies under it.
    if (!FIsPreview || !FHitTestChangedByIsShow)
        return;
    // Kinds that keep their own hit testing in a run (locked ones among
    // them) get back what they asked for.
    Fmx::TControl::SetHitTest(value && FAskedHitTest);
    if (value)
        ApplyPreviewHitTest();
}

void TVellComponent::SetIsShow(bool value)
{
    FIsShow = value;
    UpdateShowInParent();
    DoSetIsShow(value);
    RepaintCom();
}

void TVellComponent::SetIsEditing(bool value)
{
    FIsEditing = value;
    doSetIsEditing(value);
}

void TVellComponent::SetShowHorizontalScrollBar(bool value)
{
    FIsShowHorizontalBar = value;
    RefreshInspectorPropStates();
    RepaintCom();
}

void TVellComponent::SetShowVerticalScrollBar(bool value)
{
    FIsShowVerticalbar = value;
    RefreshInspectorPropStates();
    RepaintCom();
}

void TVellComponent::SetHScrollProgress(const TRange* value)
{
    FHorizontalProgress.CopyFrom(value);
    RepaintCom();
}

void TVellComponent::SetVScrollProgress(const TRange* value)
{
    FVerticalProgress.CopyFrom(value);
    RepaintCom();
}

void TVellComponent::SetRemarkText(const QString& value)
{
    if (FRemarkText == value)
        return;
    FRemarkText = value;
    RefreshRemarkFlag();
}

void TVellComponent::SetExternalURL(const QString& value)
{
    FExternalURL = NormalizeExternalURL(value);
}

TPageLinkEventType TVellComponent::LinkEvent() const
{
    const IVellComLinks* links = Links();
    return links ? links->EventType() : TPageLinkEventType::AtClick;
}

void TVellComponent::SetLinkEvent(TPageLinkEventType value)
{
    if (IVellComLinks* links = Links())
        links->ApplyEventType(value);
}

TRange* TVellComponent::LinkAniDuration() const
{
    if (const IVellComLinks* links = Links())
        FLinkAniDuration.SetValue(float(links->AnimateDuration()));
    return &FLinkAniDuration;
}

void TVellComponent::SetLinkAniDuration(TRange* value)
{
    FLinkAniDuration.CopyFrom(value);
    if (IVellComLinks* links = Links())
        links->ApplyAnimateDuration(int(RoundHalfEven(FLinkAniDuration.Value())));
}

QString TVellComponent::LinkContent() const
{
    const IVellComLinks* links = Links();
    return links ? links->ToXmlStr() : QString();
}

void TVellComponent::SetLinkContent(const QString& value)
{
    IVellComLinks* links = Links();
    if (!links)
        return;
    links->ImportFromXMLStr(value);
    // Written from outside the property panel too (undo, interactions): the
    // panel must show the new links.
    if (IWorkerEditor* editor = FPageLayer ? FPageLayer->GetWorkerEditor() : nullptr)
        editor->NotifyPropertiesChange(this, {QStringLiteral("LinkContent")});
}

// ---------------------------------------------------------------- property panel

void TVellComponent::ShowPropInInspector(const QString& propName, bool visible, bool flag)
{
    if (IWorkerEditor* editor = FPageLayer ? FPageLayer->GetWorkerEditor() : nullptr)
        editor->DisplayPropertiesInInspector(propName, visible, flag);
}

void TVellComponent::EnablePropInInspector(const QString& propName, bool enabled)
{
    if (IWorkerEditor* editor = FPageLayer ? FPageLayer->GetWorkerEditor() : nullptr)
        editor->EnabledPropertiesInInspector(propName, enabled);
}

void TVellComponent::RefreshInspectorPropStates()
{
    EnablePropInInspector(QStringLiteral("SizeLocked"), !FIsAutoSize);
    EnablePropInInspector(QStringLiteral("IsAutoSize"), !FSizeLocked);
    EnablePropInInspector(QStringLiteral("VScrollProgress"), FIsShowVerticalbar);
    EnablePropInInspector(QStringLiteral("HScrollProgress"), FIsShowHorizontalBar);
}

// ---------------------------------------------------------------- XML

namespace {

// The stored values of the attributes every component reads, found in one
// walk over the element's attributes instead of one walk per name. Where a
// name is stored twice the first counts, as a lookup by name finds it.
struct TComAttributeValues {
    const char* X = nullptr;
    const char* Y = nullptr;
    const char* W = nullptr;
    const char* H = nullptr;
    const char* ZOrder = nullptr;
    const char* RepeatID = nullptr;
    const char* ControlID = nullptr;
    const char* ControlTypeID = nullptr;
    // Whether the element holds no attribute but these: nothing of its
    // attributes is then left to keep.
    bool OnlyComAttributes = true;
};

// Whether a stored name is exactly that name, its end included, compared in
// place: a call to strcmp cost as much as the rest of telling the name.
// The bytes after a shorter name's NUL are never read.
template <std::size_t N>
bool NameIs(const char* name, const char (&literal)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (name[i] != literal[i])
            return false;
    return true;
}

// The slot of an attribute every component reads (its identity, place,
// order and repeat id), nullptr for any other. Asked for every attribute of
// every element read: the first letter leaves at most two names to compare.
const char** AttributeSlot(TComAttributeValues& values, const char* name)
{
    switch (name[0]) {
    case 'x': return name[1] == 0 ? &values.X : nullptr;
    case 'y': return name[1] == 0 ? &values.Y : nullptr;
    case 'w': return name[1] == 0 ? &values.W : nullptr;
    case 'h': return name[1] == 0 ? &values.H : nullptr;
    case 'z': return NameIs(name, "zOrder") ? &values.ZOrder : nullptr;
    case 'r': return NameIs(name, "repeatID") ? &values.RepeatID : nullptr;
    case 'c':
        if (NameIs(name, "controlID"))
            return &values.ControlID;
        return NameIs(name, "controlTypeID") ? &values.ControlTypeID : nullptr;
    default: return nullptr;
    }
}

// An attribute handle is one pointer: told empty without a call into the
// parser, as the bag tells a node (a call for each of the attributes every
// component holds).
bool ComAttributeHeld(pugi::xml_attribute attr)
{
    return std::bit_cast<const void*>(attr) != nullptr;
}

TComAttributeValues ComAttributeValues(pugi::xml_node element)
{
    TComAttributeValues values;
    for (pugi::xml_attribute attr = element.first_attribute(); ComAttributeHeld(attr); attr = attr.next_attribute()) {
        const char** slot = AttributeSlot(values, attr.name());
        if (!slot)
            values.OnlyComAttributes = false;
        else if (!*slot)
            *slot = attr.value();
    }
    return values;
}

bool IsComAttribute(const char* name)
{
    TComAttributeValues values;
    return AttributeSlot(values, name) != nullptr;
}

// A child the base reads other than as a value, found by the bag where it
// is bound to the element (a missing one, the common case, without a walk).
pugi::xml_node FindReadChild(TVellComXmlReader& bag, pugi::xml_node element, const TXmlKey& name)
{
    return bag.ComXmlNode() == element ? bag.FindChild(name) : FindXmlChild(element, name.Literal());
}

qint64 AttributeInt64(const char* stored)
{
    return stored ? XmlUtf8ToInt64(stored, 0) : 0;
}

QString EnumName(TVellComStatus2 status)
{
    return EnumToText(status);
}

// A colour is stored as the decimal of its unsigned value.
qint64 ColorNumber(Fmx::TAlphaColor color)
{
    return qint64(quint32(color));
}

// A component's own element is made when it is first asked for: every
// document takes a whole memory page on its first node, which a page of a
// thousand components would otherwise hold for nothing. Each write starts
// the document anew: cleared in place, the element kept its page busy, so
// that every write took new memory further on and a new page every few
// writes (writing a page's components this way took four times as long as
// writing them into the page).
pugi::xml_node OwnXmlNode(std::unique_ptr<pugi::xml_document>& document, pugi::xml_node& node)
{
    if (!document)
        document = std::make_unique<pugi::xml_document>();
    else
        document->reset();
    node = document->append_child("control");
    return node;
}

pugi::xml_node ReadingCopies()
{
    thread_local pugi::xml_document copies;
    return copies;
}

} // namespace

pugi::xml_node TVellComponent::XmlNode()
{
    ComPropertyToXML(OwnXmlNode(FXmlDocument, FXmlNode));
    return FXmlNode;
}

void TVellComponent::SetXmlNode(pugi::xml_node value)
{
    // Compared as stored, without making a text of it for every component.
    if (!XmlNameEquals(value.attribute("controlTypeID").value(), FTypeID))
        throw EKarvexError(QStringLiteral("Type different, cannot set this value to component xml data."));
    // What the component does not understand is kept apart, and every write
    // makes the element anew.
    FXmlDocument.reset();
    FXmlNode = pugi::xml_node();
    if (ReadsElementInPlace())
        ReadElement(value);
    else
        ReadCopyOf(value);
}

// Most kinds only look at the element: copying it first cost a tenth of
// reading a page. The component's own node stays empty meanwhile, so that
// nothing written during the read lands in the caller's element.
void TVellComponent::ReadElement(pugi::xml_node element)
{
    BeginUpdate();
    SuspendDrawing();
    try {
        ComXMLToProperty(element);
    } catch (...) {
        ResumeDrawing();
        EndUpdate();
        ReleaseReadElement();
        throw;
    }
    ResumeDrawing();
    EndUpdate();
    ReleaseReadElement();
}

// A kind that changes the element it reads works on a copy, needed only
// while it is read: the copies are made in one document of the thread, whose
// memory page is taken again by the next component.
void TVellComponent::ReadCopyOf(pugi::xml_node value)
{
    FXmlNode = ReadingCopies().append_child("control");
    CopyXmlNodeContent(FXmlNode, value);
    SetXmlAttrText(FXmlNode, QStringLiteral("controlID"), FID);
    SetXmlAttrText(FXmlNode, QStringLiteral("controlTypeID"), FTypeID);
    const pugi::xml_node copy = FXmlNode;
    try {
        ReadElement(copy);
    } catch (...) {
        ReadingCopies().remove_child(copy);
        throw;
    }
    ReadingCopies().remove_child(copy);
}

void TVellComponent::ReleaseReadElement()
{
    FXmlReader.SetComXmlNode(pugi::xml_node());
    // Whatever asked for the component's element while it was read saw a
    // passing state: the next write makes it anew.
    FXmlDocument.reset();
    FXmlNode = pugi::xml_node();
}

void TVellComponent::ComPropertyToXML(pugi::xml_node comNode)
{
    PropertyToXML(comNode);
    FXmlReader.EndElement();
    FKeptXml.WriteBack(comNode);
}

void TVellComponent::ComXMLToProperty(pugi::xml_node comNode)
{
    FXmlReader.ClearReadNames();
    FXmlNamesUsed.clear();
    FKeptXml.ForgetAttributesUsed();
    XMLToProperty(comNode);
    FXmlReader.EndElement();
    KeepUnknownXml(comNode);
}

void TVellComponent::MarkXmlNameUsed(const QString& name)
{
    FXmlNamesUsed.push_back(name);
}

void TVellComponent::PropertyToXML(pugi::xml_node comNode)
{
    ClearXmlNode(comNode);
    WriteXmlAttributes(comNode);
    FXmlReader.SetComXmlNode(comNode);
    WriteXmlStates(comNode);
    WriteXmlBagValues();
    WriteXmlInteractions(comNode);
}

// The element was just cleared: the attributes are appended, without
// looking for one of the same name first.
void TVellComponent::WriteXmlAttributes(pugi::xml_node comNode)
{
    AppendXmlAttrText(comNode, "controlID", FID);
    AppendXmlAttrText(comNode, "controlTypeID", FTypeID);
    comNode.append_attribute("x").set_value(static_cast<long long>(RoundHalfEven(X())));
    comNode.append_attribute("y").set_value(static_cast<long long>(RoundHalfEven(Y())));
    comNode.append_attribute("w").set_value(static_cast<long long>(RoundHalfEven(Width())));
    comNode.append_attribute("h").set_value(static_cast<long long>(RoundHalfEven(Height())));
    comNode.append_attribute("zOrder").set_value(FZOrder);
    if (!FRepeatID.isEmpty())
        AppendXmlAttrText(comNode, "repeatID", FRepeatID);
}

void TVellComponent::WriteXmlStates(pugi::xml_node comNode)
{
    if (FStates.Count() == 0 && FUnreadStates.Positions.empty())
        return;
    pugi::xml_node states = comNode.append_child("states");
    // A state the component holds again replaces the unread one of its name.
    QSet<QString> held;
    for (const auto& state : FStates)
        held.insert(state->PropName() + '\n' + state->StateType());
    pugi::xml_node unread = FUnreadStates.Elements ? FUnreadStates.Elements->first_child() : pugi::xml_node();
    size_t next = 0;
    int position = 0;
    const auto writeUnread = [&](bool all) {
        for (; next < FUnreadStates.Positions.size() && (all || FUnreadStates.Positions[next] <= position);
             ++next, unread = unread.next_sibling()) {
            const QString key = GetXmlAttrText(unread, QStringLiteral("propName"), QString()) + '\n' +
                                GetXmlAttrText(unread, QStringLiteral("stateType"), QString());
            if (held.contains(key))
                continue;
            states.append_copy(unread);
            ++position;
        }
    };
    for (const auto& state : FStates) {
        writeUnread(false);
        pugi::xml_node item = states.append_child("state");
        QString value = StateValueText(state->Value());
        if (IsStateTextProperty(state->PropName()))
            value = URLEncodeSafe(value);
        SetXmlAttrText(item, QStringLiteral("propName"), state->PropName());
        SetXmlAttrText(item, QStringLiteral("stateType"), state->StateType());
        SetXmlAttrBool(item, QStringLiteral("isChecked"), state->IsChecked());
        SetXmlAttrText(item, QStringLiteral("value"), value);
        SetXmlAttrInt(item, QStringLiteral("varType"), StateVarType(state->Value()));
        ++position;
    }
    writeUnread(true);
}

void TVellComponent::WriteXmlBagValues()
{
    TVellComXmlReader& bag = FXmlReader;
    bag.WriteXmlBoolean("isShow", FIsShow);
    if (FCaption != DisplayName())
        bag.WriteXmlString("caption", URLEncodeSafe(FCaption));
    bag.WriteXmlBoolean("locked", FIsLocked);
    bag.WriteXmlBoolean("sizeLocked", FSizeLocked);
    bag.WriteXmlInteger("color", ColorNumber(Color()));
    bag.WriteXmlInteger("borderColor", ColorNumber(FBorderColor));
    bag.WriteXmlBoolean("borderVisible", FBorderVisible);
    bag.WriteXmlBoolean("isAutoSize", FIsAutoSize);
    bag.WriteXmlString("status", EnumName(FStatus));
    bag.WriteXmlFloat("opacity", FAlpha.Value());
    bag.WriteXmlBoolean("isCommentCom", FIsCommentCom);
    bag.WriteXmlBoolean("canMove", FCanMove);
    bag.WriteXmlString("alias", URLEncodeSafe(FAlias));
    bag.WriteXmlFloat("rotation", FRotation.Value());
    bag.WriteXmlString("externalURL", URLEncodeSafe(FExternalURL));
    bag.WriteXmlString("remarkText", URLEncodeSafe(FRemarkText));
    bag.WriteXmlBoolean("verticalScrollbarShow", FIsShowVerticalbar);
    bag.WriteXmlInteger("verticalScrollbarProgress", qint64(std::trunc(FVerticalProgress.Value())));
    bag.WriteXmlBoolean("horizontalScrollbarShow", FIsShowHorizontalBar);
    bag.WriteXmlInteger("horizontalScrollbarProgress",
                        qint64(std::trunc(FHorizontalProgress.Value())));
    bag.WriteXmlBoolean("UseShadowEffect", FIsUseShadowEffect);
    bag.WriteXmlInteger("ShadowColor", ColorNumber(FShadowColor));
    bag.WriteXmlFloat("ShadowOffset", FShadowOffset.Value());
    bag.WriteXmlFloat("ShadowAngle", FShadowAngle.Value());
    bag.WriteXmlFloat("ShadowBlur", FShadowBlur.Value());
}

void TVellComponent::WriteXmlInteractions(pugi::xml_node comNode)
{
    if (FLinks && FLinks->HasAvailablePageLink()) {
        pugi::xml_node links = FindXmlChild(comNode, QStringLiteral("links"));
        FLinks->ExportToXML(links ? links : comNode.append_child("links"));
    }
    if (FInteractiveEntries && FInteractiveEntries->HasAvailableEntry()) {
        pugi::xml_node data = FindXmlChild(comNode, QStringLiteral("interactiveData"));
        if (data)
            ClearXmlNode(data);
        else
            data = comNode.append_child("interactiveData");
        FInteractiveEntries->ExportXml(data, FID);
    }
}

void TVellComponent::XMLToProperty(pugi::xml_node comNode)
{
    const TComAttributeValues attributes = ComAttributeValues(comNode);
    FRepeatID = attributes.RepeatID ? QString::fromUtf8(attributes.RepeatID) : QString();
    FZOrder = int(AttributeInt64(attributes.ZOrder));
    BindReadElement(comNode, attributes.OnlyComAttributes);
    ReadXmlBagValues();
    ReadXmlStates(comNode);
    ReadXmlInteractions(comNode);
    // A kind reading the element in place leaves it as it is, so the place
    // found above still holds; a copy may have been changed meanwhile.
    const TComAttributeValues placed = ReadsElementInPlace() ? attributes : ComAttributeValues(comNode);
    ApplyXmlGeometry(AttributeInt64(placed.X), AttributeInt64(placed.Y), AttributeInt64(placed.W),
                     AttributeInt64(placed.H));
    RefreshRemarkFlag();
    RepaintCom();
}

// An element read in place stays as it is to the end of the read: the bag
// need not watch it for new children, and what its attributes held is known.
void TVellComponent::BindReadElement(pugi::xml_node comNode, bool onlyComAttributes)
{
    if (!ReadsElementInPlace()) {
        FXmlReader.SetComXmlNode(comNode);
        return;
    }
    FXmlReader.SetHeldComXmlNode(comNode);
    if (onlyComAttributes)
        FKeptXml.NoteAttributesUsed(comNode);
}

void TVellComponent::ReadXmlBagValues()
{
    ReadXmlFlags();
    ReadXmlLook();
    ReadXmlTexts();
    ReadXmlShadow();
}

void TVellComponent::ReadXmlFlags()
{
    TVellComXmlReader& bag = FXmlReader;
    FIsLocked = bag.ReadXmlBoolean("locked");
    const QString caption = URLDecodeSafe(bag.ReadXmlString("caption"));
    SetCaption(caption.isEmpty() ? DisplayName() : caption);
    FIsShow = bag.ReadXmlBoolean("isShow");
    UpdateShowInParent();
    SetSizeLocked(bag.ReadXmlBoolean("sizeLocked"));
    // The stored lock does not switch hit-testing off (see SetIsLocked).
    SetHitTest(true);
}

void TVellComponent::ReadXmlLook()
{
    TVellComXmlReader& bag = FXmlReader;
    SetColor(LowColorBits(bag.ReadXmlInteger("color")));
    SetBorderColor(LowColorBits(bag.ReadXmlInteger("borderColor")));
    SetBorderVisible(bag.ReadXmlBoolean("borderVisible"));
    SetIsAutoSize(bag.ReadXmlBoolean("isAutoSize"));
    TVellComStatus2 status = TVellComStatus2::MsEnabled;
    EnumFromText(bag.ReadXmlString("status"), status);
    SetStatus(status);
    const float opacity = bag.ReadXmlFloat("opacity");
    FAlpha.CopyFromNewDatas(opacity, 0, 1, 0.1f);
    SetOpacity(opacity);
    const float rotation = bag.ReadXmlFloat("rotation");
    FRotation.CopyFromNewDatas(rotation, -360, 360, 1);
    SetRotationAngle(rotation);
}

void TVellComponent::ReadXmlTexts()
{
    TVellComXmlReader& bag = FXmlReader;
    FIsCommentCom = bag.ReadXmlBoolean("isCommentCom");
    FCommentAssigned = true;
    FCanMove = bag.ReadXmlBoolean("canMove");
    FAlias = URLDecodeSafe(bag.ReadXmlString("alias"));
    FRemarkText = URLDecodeSafe(bag.ReadXmlString("remarkText"));
    SetExternalURL(URLDecodeSafe(bag.ReadXmlString("externalURL")));
    FIsShowVerticalbar = bag.ReadXmlBoolean("verticalScrollbarShow");
    FIsShowHorizontalBar = bag.ReadXmlBoolean("horizontalScrollbarShow");
    FVerticalProgress.SetValue(float(bag.ReadXmlInteger("verticalScrollbarProgress")));
    FHorizontalProgress.SetValue(float(bag.ReadXmlInteger("horizontalScrollbarProgress")));
}

void TVellComponent::ReadXmlShadow()
{
    TVellComXmlReader& bag = FXmlReader;
    SetShadowColor(LowColorBits(bag.ReadXmlInteger("ShadowColor")));
    FShadowOffset.SetValue(bag.ReadXmlFloat("ShadowOffset"));
    FShadowAngle.SetValue(bag.ReadXmlFloat("ShadowAngle"));
    FShadowBlur.SetValue(bag.ReadXmlFloat("ShadowBlur"));
    SetUseShadowEffect(bag.ReadXmlBoolean("UseShadowEffect"));
    ApplyShadow();
}

void TVellComponent::ReadXmlStates(pugi::xml_node comNode)
{
    // Applying an element replaces the states rather than adding to them.
    FStates.DisposeAll();
    FUnreadStates = {};
    const pugi::xml_node states = FindReadChild(FXmlReader, comNode, "states");
    if (!states)
        return;
    MarkXmlNameUsed(QStringLiteral("states"));
    int position = -1;
    for (pugi::xml_node item : states.children()) {
        if (item.type() != pugi::node_element)
            continue;
        ++position;
        auto state = std::make_unique<TVellComState>(GetXmlAttrText(item, QStringLiteral("propName"), QString()),
                                                     GetXmlAttrText(item, QStringLiteral("stateType"), QString()));
        state->SetIsChecked(GetXmlAttrBool(item, QStringLiteral("isChecked"), false));
        QString text = GetXmlAttrText(item, QStringLiteral("value"), QString());
        if (IsStateTextProperty(state->PropName()))
            text = URLDecodeSafe(text);
        const int varType = GetXmlAttrInt(item, QStringLiteral("varType"), svtText);
        try {
            QVariant value = StateValueFromText(text, varType);
            if (value.typeId() == QMetaType::QString && state->PropName() == QLatin1String("Alpha100"))
                value = double(Alpha100()->Value());
            state->SetValue(value);
        } catch (const std::exception& error) {
            // One unreadable value costs the component nothing: the state
            // is kept as stored and written back as it was.
            TLogger::GetInstance()->Error(QStringLiteral("Kept an unreadable state of component %1 (%2): %3 value '%4' of type %5")
                                              .arg(FID, FTypeID, state->PropName(), text)
                                              .arg(varType));
            if (!FUnreadStates.Elements)
                FUnreadStates.Elements = std::make_unique<pugi::xml_document>();
            FUnreadStates.Elements->append_copy(item);
            FUnreadStates.Positions.push_back(position);
            continue;
        }
        FStates.Add(std::move(state));
    }
}

void TVellComponent::ReadXmlInteractions(pugi::xml_node comNode)
{
    const pugi::xml_node links = FindReadChild(FXmlReader, comNode, "links");
    if (IVellComLinks* made = links ? Links() : nullptr) {
        MarkXmlNameUsed(QStringLiteral("links"));
        made->ImportFromXML(links);
        if (!IsOnMobilePage())
            made->ApplyAnimate(TVellLinkAnimateType::AmNone);
    }
    const pugi::xml_node data = FindReadChild(FXmlReader, comNode, "interactiveData");
    if (IVellInteractiveEntries* entries = data ? InteractiveEntries() : nullptr) {
        MarkXmlNameUsed(QStringLiteral("interactiveData"));
        entries->ImportXml(data, FID);
    }
}

void TVellComponent::ApplyXmlGeometry(qint64 x, qint64 y, qint64 w, qint64 h)
{
    if (w == -1)
        w = FMeasuredW;
    if (h == -1)
        h = FMeasuredH;
    // A control with parts of its own lays them out on each resize: it takes
    // the two sides one at a time, as it always has.
    if (ChildrenCount() > 0) {
        SetWidth(qreal(w));
        SetHeight(qreal(h));
        SetPosition(QPointF(qreal(x), qreal(y)));
        return;
    }
    // Without parts a resize only redraws and re-clamps what the size bounds,
    // which the last size decides alone: place and size go in at once, one
    // resize where a read made up to three. A side under the set minimum
    // keeps its size, as SetWidth and SetHeight have it.
    const QSizeF min = GetMinSize();
    const bool clamps = min.width() != 0 && min.height() != 0;
    const qreal width = clamps && qreal(w) < min.width() ? Width() : qreal(w);
    const qreal height = clamps && qreal(h) < min.height() ? Height() : qreal(h);
    SetBounds(qreal(x), qreal(y), width, height);
}

void TVellComponent::KeepUnknownXml(pugi::xml_node comNode)
{
    // The stored names are compared as they are, without a text made of each.
    const auto markedUsed = [this](const char* name) {
        return std::any_of(FXmlNamesUsed.begin(), FXmlNamesUsed.end(),
                           [name](const QString& used) { return XmlNameEquals(name, used); });
    };
    const auto attributeUsed = [&markedUsed](const char* name) { return IsComAttribute(name) || markedUsed(name); };
    // Nearly every child is a value just read, told by the node alone.
    const auto elementUsed = [this, &markedUsed](pugi::xml_node child) {
        if (FXmlReader.HasReadChild(child))
            return true;
        const char* name = child.name();
        return markedUsed(name) || FXmlReader.HasRead(name);
    };
    FKeptXml.Keep(comNode, attributeUsed, elementUsed);
}
