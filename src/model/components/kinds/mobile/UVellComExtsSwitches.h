#pragma once
// The mobile switches, which flip in run mode and fire events of their own,
// and the system bars, whose picture is recoloured to stay readable on the
// bar's colour.
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"

#include <QImage>

class TVellAbstractSwitch : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(bool, IsOpen, true)
    PLV_TRAITS(IsOpen, "PerState StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, OnColor, 0xFF41C7DB)
    PLV_TRAITS(OnColor, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, OffColor, 0xFFC0C0C0)
    PLV_TRAITS(OffColor, "StyleCopy Repaints")

public:
    TVellAbstractSwitch(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                        int AZOrder);

    void FillSupportedEvents(TInteractiveEventList& list) const override;
    void FillEventsAsTarget(TInteractiveEventList& list) const override { AddDefaultEvents(list); }

protected:
    // A press in run mode flips the switch and runs the interactions of the
    // new position; leaving run mode puts back the stored position.
    void DoPreviewMouseDown() override;
    void DoPreviewChanged(bool value) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    bool FStoredOpen = true;
};

class TVellAndroidSwitch : public TVellAbstractSwitch {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellAndroidSwitch(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);
    // The coloured half of the last drawing.
    QRectF KnobRect() const { return FKnob; }

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    QRectF FKnob;
};

class TVellIosSwitch : public TVellAbstractSwitch {
public:
    TVellIosSwitch(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    // The white knob of the last drawing.
    QRectF KnobRect() const { return FKnob; }

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    QRectF FKnob;
};

// A system bar: its colour and a catalogue picture, recoloured black or
// white for contrast with the colour, or into the foreground colour.
class TVellSystemBar : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool IsAutoTextColor READ IsAutoTextColor WRITE SetIsAutoTextColor)
    Q_PROPERTY(Fmx::TAlphaColor ForegroundColor READ ForegroundColor WRITE SetForegroundColor)
    PLV_TRAITS(ForegroundColor, "PerState StyleCopy")

public:
    TVellSystemBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    void SetColor(Fmx::TAlphaColor value) override;
    bool IsAutoTextColor() const { return FAutoForegColor; }
    void SetIsAutoTextColor(bool value);
    Fmx::TAlphaColor ForegroundColor() const { return FForegColor; }
    void SetForegroundColor(Fmx::TAlphaColor value);
    // The colour the picture and the clock are drawn in.
    Fmx::TAlphaColor ShownForeground() const;
    // The recoloured picture the next paint draws; built once per colour.
    const QImage& DrawingBitmap() const { return FDrawingBmp; }
    int RecolourCount() const { return FRecolourCount; }

protected:
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void RefreshInspectorPropStates() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    void DropDrawingBitmap() { FDrawingBmp = QImage(); }

    QImage FBgBmp;
    QImage FDrawingBmp;
    QRectF FSlices;

private:
    Fmx::TAlphaColor FForegColor = 0xFFFFFFFF;
    bool FAutoForegColor = true;
    int FRecolourCount = 0;
};

class TVellStatusBar : public TVellSystemBar {
public:
    TVellStatusBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    // The clock's font size for the bar's height.
    float ClockSize() const { return std::min(float(Height()) * 0.6f, 12.0f); }
    // The picture rectangle of the last drawing.
    QRectF PictureRect() const { return FPictureRect; }

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    QRectF FPictureRect;
};

class TVellIosStatusBar : public TVellStatusBar {
public:
    using TVellStatusBar::TVellStatusBar;
};

class TVellAndroidStatusBar : public TVellStatusBar {
public:
    using TVellStatusBar::TVellStatusBar;
};

class TVellNavigationBar : public TVellSystemBar {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellNavigationBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);
    // The height that keeps the picture's proportions at a width.
    float CalRatioHeightBySpecifiedWidth(float width) const;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
};

class TVellComKindRegistry;
void RegisterSwitchKinds(TVellComKindRegistry& registry);
