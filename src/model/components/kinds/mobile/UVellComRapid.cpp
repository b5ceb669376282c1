/*
 * Builds an icon bar from four child buttons spread over its width, and registers it with two edge
 * containers. The layout runs after the children are created and again on a resize, unless the bar
 * is still under construction or lacks a child.
 */
#include "model/components/kinds/mobile/UVellComRapid.h"

#include "model/components/core/UVellComKindRegistry.h"

#include <cmath>

TVellIconbar::TVellIconbar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                           int AZOrder)
    : TVellCompositeComBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    const QString button = QStringLiteral("IconButtonCommon");
    // Type IDs and names alternate, so entries have to be added in pairs.
    SetChildComMap({button, QStringLiteral("btn1"), button, QStringLiteral("btn2"), button, QStringLiteral("btn3"),
                    button, QStringLiteral("btn4")});
    SetWidth(300);
    SetHeight(DefaultIconbarHeight());
    SetComMinSize(QSizeF(8, 8));
}

void TVellIconbar::doCreateNewComChildren()
{
    TVellCompositeComBase::doCreateNewComChildren();
}

void TVellIconbar::doAfterNewComCreated()
{
    TVellCompositeComBase::doAfterNewComCreated();
    // Resize skips the layout during construction, so the buttons get their first positions here.
    LayoutButtons();
}

void TVellIconbar::Resize()
{
    TVellCompositeComBase::Resize();
    // The group operations exist only once construction has finished.
    if (!IsCreateRuning() && HasAllMappedChildren())
        LayoutButtons();
}

void TVellIconbar::LayoutButtons()
{
    const QList<TVellComponent*>& children = Items();
    if (children.isEmpty())
        return;
    // At a width of 300 with four buttons 24 wide, a slot is 75 and the lefts are 25.5, 100.5,
    // 175.5 and 250.5, which round to 26, 100, 176 and 250.
    const float slot = Width() / float(children.size());
    float x = 0;
    for (TVellComponent* child : children) {
        child->SetPoisition(float(std::nearbyint((slot - child->Width()) / 2 + x)),
                            float(std::nearbyint((Height() - child->Height()) / 2)));
        x += slot;
    }
}

void RegisterRapidComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "IconBar", TVellIconbar);
    PLV_COM_KIND(registry, "TopField", TVellTopField);
    PLV_COM_KIND(registry, "BottomField", TVellBottomField);
}
