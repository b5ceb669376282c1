/*
 * Keeps a presenter's properties and the controls of its views in step. A binding list owns its
 * bindings; each reads one side by path, passes the value through an optional converter and writes
 * the other side. Presenter changes come in through PresenterPropertyChanged and go to the
 * matching bindings except the one at work; control changes come from the link observer through
 * ValueChanged and SourcePropertyChanged. Two marks stop echoes: FWritingSource on the binding and
 * FWorkingPropertyBinding on the list.
 */
#include "ui/presenters/MvpBinding.h"

#include "ui/presenters/MvpFramework.h"
#include "base/core/SystemUtils.h"

#include <QObject>

namespace Mvp {

TPropertyBinding::TPropertyBinding(TBindingList* bindingList) : FBindingList(bindingList) {}

TPropertyBinding::~TPropertyBinding()
{
    Unbuild();
    // Clearing the source also cuts the destroyed connection, whose lambda holds this and has no
    // context object to end it.
    SetSource(nullptr);
}

void TPropertyBinding::SetSource(QObject* source)
{
    if (source == FSource)
        return;
    const bool wasBuilt = FLinkObserver != nullptr;
    Unbuild();
    if (FSourceFreeNotify)
        QObject::disconnect(FSourceFreeNotify);
    FSourceFreeNotify = {};
    FSource = source;
    if (FSource)
        FSourceFreeNotify = QObject::connect(FSource, &QObject::destroyed, [this] { SourceFreed(); });
    // Only a binding that was listening starts again on the new source; AddBinding sets the source
    // first and calls Build itself.
    if (wasBuilt)
        Build();
}

void TPropertyBinding::Build()
{
    if (FBindMode != TBindingMode::bmTwoWay || !FSource || FLinkObserver)
        return;
    FLinkObserver = std::make_unique<TBindControlValueLinkObserver>(this);
    TControlValueObservers::AddObserver(FSource, FLinkObserver.get());
    TControlValueObservers::AddTrackObserver(FSource, FLinkObserver.get());
}

void TPropertyBinding::Unbuild()
{
    if (!FLinkObserver)
        return;
    // The registry holds bare pointers to the link observer, so it is taken out of both lists
    // before reset frees it.
    if (FSource) {
        TControlValueObservers::RemoveObserver(FSource, FLinkObserver.get());
        TControlValueObservers::RemoveTrackObserver(FSource, FLinkObserver.get());
    }
    FLinkObserver.reset();
}

void TPropertyBinding::SourceFreed()
{
    // The registry drops a dying control on the same signal. Whichever comes first, removing from
    // an unknown control does nothing.
    Unbuild();
    FSourceFreeNotify = {};
    FSource = nullptr;
}

void TPropertyBinding::ValueChanged()
{
    // A slider reports valueChanged for a value set by code too; without FWritingSource that
    // report would write the value back to the presenter.
    if (FBindMode == TBindingMode::bmTwoWay && FSource && !FWritingSource)
        FBindingList->SourcePropertyChanged(this);
}

void TPropertyBinding::CopyToSource(const TPropertyTarget& presenter)
{
    if (!FSource)
        return;
    QVariant value = ReadPropertyPath(presenter, FPresenterPropName);
    if (FConverter)
        value = FConverter->Convert(value);
    // The former value is put back rather than false, so a nested copy does not end the outer
    // copy's guard early.
    const bool wasWriting = FWritingSource;
    FWritingSource = true;
    try {
        WritePropertyPath(TPropertyTarget(FSource), FSourcePropName, value);
    } catch (...) {
        FWritingSource = wasWriting;
        throw;
    }
    FWritingSource = wasWriting;
}

void TPropertyBinding::CopyToPresenter(const TPropertyTarget& presenter)
{
    if (!FSource)
        return;
    QVariant value = ReadPropertyPath(TPropertyTarget(FSource), FSourcePropName);
    if (FConverter)
        value = FConverter->ConvertBack(value);
    WritePropertyPath(presenter, FPresenterPropName, value);
}

TBindingList::TBindingList(TMvpPresenter* presenter) : FPresenter(presenter) {}

TBindingList::~TBindingList()
{
    Detach();
}

TPropertyTarget TBindingList::PresenterTarget() const
{
    return TPropertyTarget::OfGadget(*FPresenter);
}

TPropertyBinding* TBindingList::AddBinding(QObject* source, const QString& sourcePropName, const QString& bindPropName,
                                           TBindingMode bindMode, std::unique_ptr<TConverterValue> converter)
{
    AssertArgument(source != nullptr, QStringLiteral("A binding needs a source."));
    AssertArgument(!sourcePropName.trimmed().isEmpty(), QStringLiteral("A binding needs the source's property name."));
    AssertArgument(!bindPropName.trimmed().isEmpty(), QStringLiteral("A binding needs the presenter's property name."));

    auto binding = std::make_unique<TPropertyBinding>(this);
    binding->SetSource(source);
    binding->SetSourcePropName(sourcePropName.trimmed());
    binding->SetPresenterPropName(bindPropName.trimmed());
    binding->SetBindMode(bindMode);
    binding->SetConverter(std::move(converter));
    // A binding whose first copy fails is not kept: it would fail on every
    // later change as well.
    binding->CopyToSource(PresenterTarget());
    binding->Build();
    FPropertyList.push_back(std::move(binding));
    return FPropertyList.back().get();
}

void TBindingList::SourcePropertyChanged(TPropertyBinding* property)
{
    if (!property)
        return;
    TPropertyBinding* previous = FWorkingPropertyBinding;
    // If two controls show one property and the user edits the first, the presenter's report
    // during this copy updates the second and skips the first.
    FWorkingPropertyBinding = property;
    try {
        property->CopyToPresenter(PresenterTarget());
    } catch (...) {
        FWorkingPropertyBinding = previous;
        throw;
    }
    FWorkingPropertyBinding = previous;
}

void TBindingList::PresenterPropertyChanged(const QString& propName)
{
    if (!FEnable)
        return;
    bool bound = false;
    // Index walk: a copy may add bindings through the presenter.
    for (size_t i = 0; i < FPropertyList.size(); ++i) {
        TPropertyBinding* binding = FPropertyList[i].get();
        if (binding->PresenterPropName() != propName)
            continue;
        // Set before the skip, so a property whose only binding is the one at work still counts as
        // bound.
        bound = true;
        if (binding != FWorkingPropertyBinding)
            binding->CopyToSource(PresenterTarget());
    }
    AssertCondition(bound, propName + QStringLiteral(" property not found."));
}

void TBindingList::Detach()
{
    // The bindings stay in the list but fall silent both ways; setting Enable again would bring
    // back only the copies from presenter to control.
    FEnable = false;
    for (auto& binding : FPropertyList)
        binding->Unbuild();
}

} // namespace Mvp
