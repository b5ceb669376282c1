/*
 * Copies presenter properties into properties of source objects, once when a binding is added and
 * again when PropertyChanged names that property. The value is read from the presenter, passed
 * through the optional converter and written along the source's property path. Each binding
 * watches its source's destroyed signal, so a dead source turns later copies into no-ops.
 */
#include "ui/presenters/OldMvpBinding.h"

#include "ui/presenters/OldMvpFramework.h"
#include "base/core/SystemUtils.h"

#include <QObject>

namespace OldMvp {

TPropertyBinding::~TPropertyBinding()
{
    // Drops the destroyed connection, whose lambda captures this and would otherwise run on a
    // freed binding.
    SetSource(nullptr);
}

void TPropertyBinding::SetSource(QObject* source)
{
    if (FSourceFreeNotify)
        QObject::disconnect(FSourceFreeNotify);
    FSourceFreeNotify = {};
    FSource = source;
    if (FSource) {
        FSourceFreeNotify = QObject::connect(FSource, &QObject::destroyed, [this] {
            FSource = nullptr;
            FSourceFreeNotify = {};
        });
    }
}

void TPropertyBinding::CopyValue(const TPropertyTarget& presenter)
{
    if (!FSource)
        return;
    QVariant value = presenter.Read(FBindPropName);
    if (FConverter)
        value = FConverter->Convert(value);
    WritePropertyPath(TPropertyTarget(FSource), FPropName, value);
}

TPropertyTarget TBindingList::PresenterTarget() const
{
    return TPropertyTarget::OfGadget(*FPresenter);
}

TPropertyBinding* TBindingList::Add(QObject* source, const QString& propName, const QString& bindPropName,
                                    std::unique_ptr<TConverterValue> converter)
{
    AssertArgument(source != nullptr, QStringLiteral("A binding needs a source."));
    AssertArgument(!propName.trimmed().isEmpty(), QStringLiteral("A binding needs the source's property name."));
    AssertArgument(!bindPropName.trimmed().isEmpty(), QStringLiteral("A binding needs the presenter's property name."));
    auto binding = std::make_unique<TPropertyBinding>();
    binding->SetSource(source);
    binding->SetPropName(propName.trimmed());
    binding->SetBindPropName(bindPropName.trimmed());
    binding->SetConverter(std::move(converter));
    // A binding whose first copy fails is not kept: it would fail on every
    // later change as well.
    binding->CopyValue(PresenterTarget());
    FPropertyList.push_back(std::move(binding));
    return FPropertyList.back().get();
}

void TBindingList::PropertyChanged(const QString& propName)
{
    // Changes reported while disabled are dropped, not queued: enabling again copies nothing until
    // the next call.
    if (!FEnable)
        return;
    // An index instead of an iterator keeps the walk valid if a copy's side effects add a binding
    // and the vector reallocates.
    for (size_t i = 0; i < FPropertyList.size(); ++i) {
        TPropertyBinding* binding = FPropertyList[i].get();
        if (binding->BindPropName() == propName)
            binding->CopyValue(PresenterTarget());
    }
}

} // namespace OldMvp
