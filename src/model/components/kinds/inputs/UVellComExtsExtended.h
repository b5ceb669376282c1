#pragma once
// The small web and desktop widgets of the canvas that show one thing each:
// the hot spot, the link, the modal screen, the two progress bars, the colour
// picker, the numeric stepper and the date-time picker. They are pictures of
// controls: in run mode they offer the component's own link and events and
// change nothing.
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"

namespace UVellComExtsExtended {
Q_NAMESPACE
// Stored by these names.
enum class TVellProgressStyle { MfBar, MfStripe };
Q_ENUM_NS(TVellProgressStyle)
} // namespace UVellComExtsExtended

using UVellComExtsExtended::TVellProgressStyle;

// A clickable area: a faint red tint while edited, nothing in run mode.
class TVellHotSpot : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellHotSpot(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    void RefreshInspectorPropStates() override;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
};

// An underlined text that follows its text's size while auto size is on.
class TVellALink : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellALink(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

protected:
    void ResetTextToTypeID() override;
    void DoTextChanged() override;
    void DoAutoSizeChanged(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void FitToText();
};

// A translucent cover: the whole page on phone and pad pages.
class TVellModalScreen : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellModalScreen(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder);

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
};

// A track with a bar at a progress of 0 to 100, or a repeated stripe.
class TVellProgressBar : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Progress READ Progress WRITE SetProgress)
    PLV_TRAITS(Progress, "PerState StyleCopy")
    Q_PROPERTY(UVellComExtsExtended::TVellProgressStyle BarStyle READ BarStyle WRITE SetBarStyle)
    PLV_TRAITS(BarStyle, "PerState StyleCopy")
    PLV_PROPERTY(Fmx::TAlphaColor, IndicatorColor, 0xFF999999)
    PLV_TRAITS(IndicatorColor, "PerState StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, TrackColor, 0xFFFFFFFF)
    PLV_TRAITS(TrackColor, "StyleCopy Repaints")
public:
    TVellProgressBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder);

    TRange* Progress() const { return &FProgress; }
    // Copies the range; the value stays within 0 to 100.
    void SetProgress(TRange* value);
    TVellProgressStyle BarStyle() const { return FStyle; }
    void SetBarStyle(TVellProgressStyle value);
    void RefreshInspectorPropStates() override;
    // The height the stripe tile was last made for; 0 before the first.
    int StripeTileHeight() const { return FTile.height(); }

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void DrawStripe(Fmx::TCanvas& canvas, const QRectF& inner);

    mutable TRange FProgress{30, 0, 100, 10};
    TVellProgressStyle FStyle = TVellProgressStyle::MfBar;
    QImage FTile;
};

// A ring filled clockwise from the top, with the percentage in the middle.
class TVellCircleProgresser : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Progress READ Progress WRITE SetProgress)
    PLV_TRAITS(Progress, "PerState StyleCopy")
    PLV_PROPERTY(Fmx::TAlphaColor, IndicatorColor, 0xFF41C7DB)
    PLV_TRAITS(IndicatorColor, "PerState StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, TrackColor, 0xFFDDDDDD)
    PLV_TRAITS(TrackColor, "StyleCopy Repaints")
public:
    TVellCircleProgresser(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                          int AZOrder);

    TRange* Progress() const { return &FProgress; }
    void SetProgress(TRange* value);
    TRange* Thickness() const { return &FThickness; }
    void SetThickness(TRange* value);
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }
    // The label in the middle: the value rounded half to even, and "%".
    QString Label() const;
    void RefreshInspectorPropStates() override;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    mutable TRange FProgress{70, 0, 100, 10};
    mutable TRange FThickness{5, 1, 16, 1};
};

// A colour swatch with a grey corner mark.
class TVellColorPicker : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellColorPicker(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder);

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
};

// A number box with up and down arrows; the number is the text.
class TVellNumericStepper : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellNumericStepper(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                        int AZOrder);

protected:
    void ResetTextToTypeID() override { FText = QStringLiteral("3"); }
    void DrawContent(Fmx::TCanvas& canvas) override;
};

// A date box with a calendar button; the date is the text.
class TVellDateTimePicker : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellDateTimePicker(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                        int AZOrder);

protected:
    void ResetTextToTypeID() override { FText = QStringLiteral("03 / 10 / 2014"); }
    void DrawContent(Fmx::TCanvas& canvas) override;
};

class TVellComKindRegistry;
void RegisterExtendedKinds(TVellComKindRegistry& registry);
