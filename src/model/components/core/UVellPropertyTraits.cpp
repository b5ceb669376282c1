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
    case TTrait::Repaints:
        return "Repaints";
    case TTrait::Restructures:
        return "Restructures";
    }
    return {};
}

} // namespace

bool Has(const QMetaObject& meta, const QString& name, TTrait trait)
{
    const int index = Rtl::PublishedPropertyIndex(meta, name);
    if (index < 0)
        return false;
    return Declares(meta, meta.property(index).name(), trait);
}

bool Declares(const QMetaObject& meta, const char* name, TTrait trait)
{
    // The nearest class that says the traits of the name: the one that
    // declares it, or a base that declares it for its kinds.
    const QByteArray key = QByteArrayLiteral("PropertyTraits:") + name;
    const int info = meta.indexOfClassInfo(key.constData());
    if (info < 0)
        return false;
    const QList<QByteArray> traits = QByteArray(meta.classInfo(info).value()).split(' ');
    return traits.contains(TraitName(trait));
}

QList<std::pair<QString, QString>> StoredDefaults(const QMetaObject& meta)
{
    static constexpr QByteArrayView prefix = "StoredDefault:";
    QList<std::pair<QString, QString>> defaults;
    // Class infos are numbered from the root class down.
    for (int i = 0; i < meta.classInfoCount(); ++i) {
        const QByteArrayView name(meta.classInfo(i).name());
        if (name.startsWith(prefix))
            defaults.append({QString::fromLatin1(name.sliced(prefix.size())),
                             QString::fromUtf8(meta.classInfo(i).value())});
    }
    return defaults;
}

} // namespace PropertyTraits
