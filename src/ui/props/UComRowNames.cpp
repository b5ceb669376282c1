#include "ui/props/UComRowNames.h"

#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"

#include <QPointF>

#include <cmath>

TComRowNames::TComRowNames(const TVellGroup* root) : FRoot(root)
{
    if (root)
        Count(*root);
}

void TComRowNames::Count(const TVellGroup& group)
{
    for (const TVellComponent* child : group.Items()) {
        ++FNameCounts[PlainName(*child)];
        if (const auto* inner = dynamic_cast<const TVellGroup*>(child))
            Count(*inner);
    }
}

QString TComRowNames::PlainName(const TVellComponent& com)
{
    return com.Caption().isEmpty() ? com.DisplayName() : com.Caption();
}

QString TComRowNames::RowName(const TVellComponent& com) const
{
    // A component with no name at all is named by its row's own fallback.
    const QString name = PlainName(com);
    if (name.isEmpty() || FNameCounts.value(name) < 2)
        return name;
    return MessageFormat(TVellMessageID::msgComNameAtPlace, {name, PlaceText(com)});
}

// The top left corner on the page (the root group's own units, those of
// the X and Y rows for a component outside groups).
QString TComRowNames::PlaceText(const TVellComponent& com) const
{
    const QPointF at = FRoot ? FRoot->AbsoluteToLocal(com.LocalToAbsolute(QPointF(0, 0))) : com.Position();
    return QStringLiteral("%1, %2").arg(std::lround(at.x())).arg(std::lround(at.y()));
}

QString TComRowNames::Hint(const TVellComponent& com) const
{
    return MessageFormat(TVellMessageID::msgComNameAtPlace, {com.DisplayName(), PlaceText(com)});
}
