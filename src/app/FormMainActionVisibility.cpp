// Which of the selection's commands the menus offer at all. An entry that
// cannot apply to what is selected is left out rather than shown greyed, so
// the component menu stays short; its enabled state was settled before this
// pass (a hidden action is disabled too, so the order matters).
#include "app/FormMain.h"

#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/kinds/pictures/UVellComExtsCoverFlow.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"

#include <QAction>
#include <QList>
#include <QMenu>

namespace {

// A picture in a repeater's cell is shared by every cell: it is not cut.
bool HasCuttablePicture(const TVellImage& image)
{
    return image.IsLoadImage() && image.RepeatID().isEmpty();
}

} // namespace

void TFrm_Main::UpdateActionVisibility(const QList<TVellComponent*>& selection, bool teamProject)
{
    const auto show = [this](const char* name, bool visible) {
        if (QAction* action = Action(QString::fromLatin1(name)))
            action->setVisible(visible);
    };
    // Only a team project has a personal copy to export.
    show("Act_EnterpriseExportVD", teamProject);

    TVellComponent* single = selection.size() == 1 ? selection.first() : nullptr;
    const auto* image = dynamic_cast<const TVellImage*>(single);
    show("Act_ImageComInsertPicture", image || dynamic_cast<const TVellCoverFlow*>(single));
    show("Act_AddComToUserlib", !selection.isEmpty());
    const bool cuttable = image && HasCuttablePicture(*image);
    show("Act_CropImage", cuttable);
    show("Act_BreakImage", cuttable);
    show("Act_TranstoRepeater", !selection.isEmpty() && ComFactory().CanTranstlateToRepeater(selection));

    if (QMenu* fit = Menu(QStringLiteral("Mu_Sp_ImageComFit"))) {
        const auto* fitting = dynamic_cast<const IImageFit*>(single);
        fit->setEnabled(fitting && fitting->IsLoadImage());
        fit->menuAction()->setVisible(fitting);
    }
}
