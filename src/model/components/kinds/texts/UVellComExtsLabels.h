/*
 * Declares four component kinds that show text, and the function that registers them. Their shared
 * base, TVellTextComponent, holds the text and calls the protected overrides when the text, the
 * automatic sizing or the size changes, when the component is painted, and when it is written to
 * or read from XML. The label and the text area can also take a fitted value, which enters through
 * the same setter as other multi-line text. The two kinds with an input box keep their corner
 * radius in a TRadiusObject member and forward the radius properties to it.
 */
#pragma once
// The everyday text kinds: the label, the one-line text input, the
// multi-line text area and the label with an input box beside it.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UVellTextSizeMemo.h"
#include "model/components/core/UWorkerTypes.h"

// One text block on an optional fill, sized to its text by default.
class TVellLabel : public TVellTextComponent, public IAutoFitCom, public IAutoFitTextCom {
    // Q_GADGET supplies a static meta-object without making the class a QObject, so published
    // properties can be reached by name but have no change signals.
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellLabel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // A QVariant that cannot be converted to a string yields an empty one here, so such a value
    // clears the label.
    void ApplyFitValue(const QVariant& value) override { SetMultiLineText(value.toString()); }
    TAutoFitType FitType() const override { return TAutoFitType::ftText; }
    QString FitPropName() const override { return QStringLiteral("Text"); }
    // This answer and the property name above are what set the label apart from the text area as a
    // fit target; both apply the value in the same way.
    bool NeedMultiText() const override { return false; }

protected:
    void ResetTextToTypeID() override;
    void DoTextChanged() override;
    void DoAutoSizeChanged(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void AutoSize();

    TVellTextSizeMemo FMeasuredText;
};

// A one-line input box with a placeholder, an input model and a corner
// radius.
class TVellTextInput : public TVellTextComponent, public IComEdit {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool CanInput READ CanInput WRITE SetCanInput)
    PLV_TRAITS(CanInput, "StyleCopy")
    Q_PROPERTY(QString PlaceHolder READ PlaceHolder WRITE SetPlaceHolder)
    PLV_TRAITS(PlaceHolder, "StyleCopy")
    Q_PROPERTY(UVellTypes::TEditInputModel InputModel READ InputModel WRITE SetInputModel)
    PLV_TRAITS(InputModel, "StyleCopy")

public:
    TVellTextInput(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                   int AZOrder);

    bool CanInput() const { return FCanInput; }
    void SetCanInput(bool value);
    QString PlaceHolder() const override { return FPlaceHolder; }
    void SetPlaceHolder(const QString& value);
    TEditInputModel InputModel() const override { return FInputModel; }
    void SetInputModel(TEditInputModel value);
    TRange* Radius() const override { return FRadiusObject.Radius(); }
    void SetRadius(TRange* value) override;
    bool RadiusIsPercent() const override { return FRadiusObject.IsPercent(); }
    void SetRadiusIsPercent(bool value) override;
    const TRadiusObject& RadiusObject() const { return FRadiusObject; }
    // Both sides start at 0, so the result is an empty size until the defaults have been filled
    // in.
    QSizeF DefaultSize() const { return {FDefaultWidth, FDefaultHeight}; }

    // Whether a text passes the number model's check.
    static bool IsNumberText(const QString& text);

protected:
    void ResetTextToTypeID() override;
    // Empties the field directly, without passing through a text setter.
    void InitDefaultText() override { FText.clear(); }
    void DoTextChanged() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoAutoSizeChanged(bool value) override;
    void InitSupportedCommands() override;
    void Resize() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void CheckNumber();

    float FDefaultWidth = 0;
    float FDefaultHeight = 0;
    bool FCanInput = true;
    QString FPlaceHolder;
    TEditInputModel FInputModel = TEditInputModel::emText;
    // Members are initialised after the base constructor has returned, so nothing that runs during
    // base construction may read the radius.
    TRadiusObject FRadiusObject{this};
};

// A multi-line text box, filled with a sample paragraph when created.
class TVellTextArea : public TVellTextComponent,
                      public IAutoFitCom,
                      public IAutoFitTextCom,
                      public ITextAutoFill {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellTextArea(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                  int AZOrder);

    void ApplyFitValue(const QVariant& value) override { SetMultiLineText(value.toString()); }
    TAutoFitType FitType() const override { return TAutoFitType::ftText; }
    QString FitPropName() const override { return QStringLiteral("MultilineText"); }
    bool NeedMultiText() const override { return true; }
    void AutoFill() override;
    // Unlike InitDefaultText, clearing goes through SetMultiLineText, the path that ApplyFitValue
    // uses too.
    void ClearFill() override { SetMultiLineText(QString()); }
    // Filling and fitting both write the multi-line text, so they report the same list of changed
    // properties.
    QStringList FillChangedPropNames() const override { return FitChangedPropNames(); }

    // Where the text is drawn: the component less the border and the bars.
    QRectF TextRect() const;

protected:
    void ResetTextToTypeID() override;
    void InitDefaultText() override { FText.clear(); }
    void DoTextItemsChanged(const QString& value) override;
    void DoBorderVisibleChanged(bool value) override;
    void RefreshInspectorPropStates() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
};

// A label and an input box side by side, from one text split at the
// first comma.
class TVellLabelTextInput : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(UVellTypes::TVellTextDirection, TextDirection, TVellTextDirection::tdLeft)
    PLV_TRAITS(TextDirection, "StyleCopy Repaints")

public:
    TVellLabelTextInput(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                        int AZOrder);

    TRange* Radius() const override { return FRadiusObj.Radius(); }
    void SetRadius(TRange* value) override;
    bool RadiusIsPercent() const override { return FRadiusObj.IsPercent(); }
    void SetRadiusIsPercent(bool value) override;
    void SetStatus(TVellComStatus2 value) override;
    // A reference to the field itself: copy the string if the old value is still needed after the
    // text changes.
    const QString& LabelText() const { return FLabelText; }
    const QString& InputText() const { return FInputText; }
    // The width of the label part: its text, at most the whole width.
    float LabelWidth() const;
    QRectF CalcContentRect() const override;

protected:
    void ResetTextToTypeID() override;
    void InitDefaultText() override { FText.clear(); }
    void DoTextChanged() override;
    void Resize() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void SplitText();

    float FLabWidth = 0;
    // Handed the component while it is still under construction, so at this point the pointer may
    // be stored but the fields declared below it do not exist yet.
    TRadiusObject FRadiusObj{this};
    QString FLabelText;
    QString FInputText;
};

// The function takes the registry by reference, so the incomplete type is enough here; code that
// calls into the registry needs its full header.
class TVellComKindRegistry;
void RegisterLabelKinds(TVellComKindRegistry& registry);
