#pragma once
// The base of components that take part in interactions without being seen
// on the page (pop-up containers, the timer): closed they sit on the page as
// a small captioned icon, open (while edited or running) they cover the
// editing area and show their children.
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/kinds/containers/UVellCreateChildableGroup.h"

class TVellInvisualInteractiveCom : public TVellCreateChildableGroup, public IComTextInputer {
public:
    TVellInvisualInteractiveCom(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                int AZOrder);

    virtual void Open();
    virtual void Close();
    bool IsOpened() const { return FIsOpened; }
    QRectF OldBound() const { return FOldBound; }

    void doAfterNewComCreated() override;

    // The caption is the text; a double-click never opens the text editor.
    bool IsMultiLine() const override { return false; }
    QPointF GetInputPos() const override { return QPointF(0, 0); }
    QString GetText() const override { return Caption(); }
    void SetText(const QString& value) override { SetCaption(value); }
    QString GetTextPropName() const override { return QStringLiteral("Caption"); }
    bool IsTextInputIgnored() const override { return true; }
    bool CanInputAt(float, float) const override { return true; }
    void RefreshInspectorPropStates() override;
    // Closes the component first.
    bool doBeforeSkipPage() override;
    // The pop-up kinds (not the timer) are containers that pop up. Their own
    // classes will answer for themselves; until then the type ID tells.
    bool IsPopupContainer() const override;

protected:
    void doSetIsEditing(bool value) override;
    void DoPreviewChanged(bool value) override;
    void DoBeforeStartInteraction() override;
    QRectF GetAbsoluteRect() const override;
    bool IsInvisibleInteractiveKind() const override { return true; }
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    bool FIsOpened = false;
    QRectF FOldBound;
};
