#pragma once
// An image slider holding pictures as the older files that have one store
// them: the first picture in the slider's one empty panel, each further one
// in a panel of its own, every picture filling its panel's content.
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/pictures/UVellImageSlider.h"

#include <QPointF>
#include <QString>
#include <QStringList>

namespace TestSupport {

inline void FillSlider(TVellImageSlider& slider, const QStringList& files)
{
    for (int i = 0; i < files.size(); ++i) {
        auto* only = slider.Items().size() == 1 ? dynamic_cast<TVellScrollView*>(slider.Items().front()) : nullptr;
        const bool fillFirst = i == 0 && only && only->ContentPanel() && only->ContentPanel()->Items().isEmpty();
        TVellScrollView* panel = fillFirst ? only : slider.AppendItem();
        TVellComponent* picture =
                panel->ContentPanel()->CreateNewCom(QStringLiteral("Image"), QPointF(0, 0), false,
                                                    QStringLiteral("backgroundImage"));
        picture->SetComponentPropValue(QStringLiteral("URL"), files[i]);
        picture->SetBounds(0, 0, panel->Width(), panel->Height());
        picture->SetAlign(Fmx::TAlignLayout::Client);
        picture->SetHitTest(false);
        picture->SetIsSupportSetAsTarget(false);
        picture->SetIsLocked(true, false);
    }
}

} // namespace TestSupport
