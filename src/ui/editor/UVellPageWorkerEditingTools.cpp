// What the editing tools laid over the canvas (the in-place text editor, the
// format painter) need of the worker beyond its public editing operations.
#include "ui/editor/UVellPageWorker.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellStaticComs.h"
#include "model/components/core/UVellTextComponent.h"
#include "ui/editor/UPageKeyEdits.h"
#include "ui/editor/UVellPageWorkerContent.h"

void TVellPageWorker::ClearInPlaceTextEditor()
{
    IVellTextInputer* inputer = FKeyEdits->TextInputer();
    if (!inputer)
        return;
    // The components may already be gone: nothing typed may reach them.
    inputer->Close(2);
    inputer->Clear();
}

namespace {

// The deepest component of group hit at point (group coordinates); the group
// itself when no child is.
TVellComponent* TopMostIn(TVellGroup& group, const QPointF& point, bool ignoreHitTest, bool ignoreVisible,
                          bool ignoreIShow)
{
    // Called on every mouse move of a run: the bounds test goes first, so the
    // casts are paid for the few children under the point only. Nothing here
    // changes the tree, so the children are walked in place.
    for (int i = group.ChildrenCount() - 1; i >= 0; --i) {
        Fmx::TControl* child = group.Child(i);
        if (!child->BoundsRect().contains(point))
            continue;
        auto* com = dynamic_cast<TVellComponent*>(child);
        if (!com || dynamic_cast<TVellBorder*>(com))
            continue;
        if ((ignoreHitTest && !com->HitTest()) || (ignoreVisible && !com->Visible()) ||
            (ignoreIShow && !com->IsShowInParent()))
            continue;
        if (auto* inner = AsVellGroup(com))
            return TopMostIn(*inner, point - com->Position(), ignoreHitTest, ignoreVisible, ignoreIShow);
        return com;
    }
    return &group;
}

} // namespace

TVellComponent* TVellPageWorker::GetTopMostCom(const QPointF& contentPoint, bool isIgnoreHitTest,
                                               bool isIgnoreVisible, bool isIgnoreIShow) const
{
    if (!FRootGroup)
        return nullptr;
    const QPointF rootPoint = FRootGroup->AbsoluteToLocal(FContent->LocalToAbsolute(contentPoint));
    return TopMostIn(*FRootGroup, rootPoint, isIgnoreHitTest, isIgnoreVisible, isIgnoreIShow);
}

// ---- Texts of the page.

QString TVellPageWorker::GetComsText(bool isWhole, bool isIncludeHideCom, const QRectF& absoluteRect) const
{
    QStringList texts;
    std::function<void(const TVellGroup&)> walk = [&](const TVellGroup& group) {
        for (TVellComponent* com : group.Items()) {
            // A hidden group hides what it holds.
            if (!com->IsShow() && !isIncludeHideCom)
                continue;
            if (const auto* inner = AsVellGroup(com)) {
                walk(*inner);
                continue;
            }
            const auto* text = dynamic_cast<const TVellTextComponent*>(com);
            if (!text || text->Text().isEmpty())
                continue;
            if (isWhole || com->AbsoluteRect().intersects(absoluteRect))
                texts << text->Text();
        }
    };
    if (FRootGroup)
        walk(*FRootGroup);
    return texts.join(QStringLiteral("\r\n"));
}
