#include "model/components/core/UVellPropertyTraits.h"

#include "platform/rtl/TPublished.h"

#include <QByteArray>
#include <QList>
#include <QMetaProperty>

namespace PropertyTraits {

namespace {

QByteArrayView TraitName(TTrait trait)
{
    switch (trait) {
    case TTrait::PerState:
        return "PerState";
    case TTrait::StyleCopy:
        return "StyleCopy";
    }
    return {};
}

} // namespace

bool Has(const QMetaObject& meta, const QString& name, TTrait trait)
{
    const int index = Rtl::PublishedPropertyIndex(meta, name);
    if (index < 0)
        return false;
    // The nearest class that says the traits of the name: the one that
    // declares it, or a base that declares it for its kinds.
    const QByteArray key = QByteArrayLiteral("PropertyTraits:") + meta.property(index).name();
    const int info = meta.indexOfClassInfo(key.constData());
    if (info < 0)
        return false;
    const QList<QByteArray> traits = QByteArray(meta.classInfo(info).value()).split(' ');
    return traits.contains(TraitName(trait));
}

} // namespace PropertyTraits
