#pragma once
// The picture component "Image": one picture file fitted into its rectangle
// in one of five modes, optionally clipped to a shape, turned by quarter
// turns and mirrored. The picture is shared through the image cache and
// decoded when first drawn, at the size drawn; the component keeps only its
// own fitted copy, built once per change. A
// picture file that is missing keeps its reference (the project may be
// opened where the file comes back) and draws a placeholder with a mark.
#include "model/components/core/UAssistToolbarComIntf.h"
#include "model/components/core/UVellCachedPicture.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/kinds/shapes/UVellComExtsShapes.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellImageFitter.h"
#include "model/components/core/UVellImagePickerIntf.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UWorkerTypes.h"

#include <QImage>
#include <QRectF>
#include <QTransform>

class TVellImage : public TVellComponent,
                   public IImageFit,
                   public IAssistToolbarCom,
                   public IComponentDelayReleaseNotify,
                   public IVellImageLoadable,
                   public IAutoFitCom {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellComGraphics::TRotationAngle RotationAngle READ RotationAngle WRITE SetRotationAngle)
    PLV_TRAITS(RotationAngle, "PerState StyleCopy")
    Q_PROPERTY(TShapeTypeEnum* ShapeTypeEnum READ ShapeTypeEnum WRITE SetShapeTypeEnum)
    PLV_TRAITS(ShapeTypeEnum, "StyleCopy")
    Q_PROPERTY(bool FlipHorizontal READ FlipHorizontal WRITE SetFlipHorizontal)
    PLV_TRAITS(FlipHorizontal, "PerState StyleCopy")
    Q_PROPERTY(bool FlipVertical READ FlipVertical WRITE SetFlipVertical)
    PLV_TRAITS(FlipVertical, "PerState StyleCopy")
    Q_PROPERTY(QString URL READ URL WRITE SetURL)
    Q_PROPERTY(UVellTypes::TImageFitMode FitMode READ FitMode WRITE SetFitMode)
    PLV_TRAITS(FitMode, "StyleCopy")
    PLV_PROPERTY(bool, ShowText, true)
    PLV_TRAITS(ShowText, "PerState StyleCopy Repaints")

public:
    TVellImage(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    ~TVellImage() override;

    TRotationAngle RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(TRotationAngle value);
    TShapeTypeEnum* ShapeTypeEnum() const;
    void SetShapeTypeEnum(TShapeTypeEnum* value);
    TShapeType ClipShape() const { return FShapeType; }
    void SetClipShape(TShapeType value);
    TRange* Radius() const override { return FRadiusObject.Radius(); }
    void SetRadius(TRange* value) override;
    bool RadiusIsPercent() const override { return FRadiusObject.IsPercent(); }
    void SetRadiusIsPercent(bool value) override;
    bool FlipHorizontal() const { return FFlipHorizontal; }
    void SetFlipHorizontal(bool value);
    bool FlipVertical() const { return FFlipVertical; }
    void SetFlipVertical(bool value);
    QString URL() const { return FURL; }
    void SetURL(const QString& value);
    TImageFitMode FitMode() const { return FFitMode; }
    void SetFitMode(TImageFitMode value);

    // The shared picture at its own size (decoded now if it was not), or null.
    const QImage* SourceBitmap() const;
    // The picture's own size, known without decoding; empty without one.
    QSize PictureSize() const { return FPicture ? FPicture->Size() : QSize(); }
    // The fitted copy as last built (null until the next paint after a change).
    const QImage& DrawingBitmap() const { return FDrawingBmp; }
    // URL names a file that gives no picture (missing, no picture, or found
    // broken when it was decoded).
    bool IsPictureMissing() const { return !FURL.isEmpty() && !HasPicture(); }
    // Asks the installed picker for a picture; nothing without one.
    void LoadImage() override;

    // IImageFit
    void FitToWidth() override;
    void FitToHeight() override;
    void ActualSize() override;
    bool IsLoadImage() const override { return HasPicture(); }

    // IAutoFitCom: a sample picture's path fills the picture; a path that
    // names no file changes nothing.
    void ApplyFitValue(const QVariant& value) override;
    TAutoFitType FitType() const override { return TAutoFitType::ftImage; }
    QString FitPropName() const override { return QStringLiteral("URL"); }
    QStringList FitChangedPropNames() const override;

    // IAssistToolbarCom
    TVellComAssistActionKinds GetAssistActionKinds() override;
    void GetAssistActionValue(TVellComAssistActionKind, QVariant&) override {}
    void ExecuteAssistAction(TVellComAssistActionKind kind, const QVariant& value) override;

    // IComponentDelayReleaseNotify: the component left the page.
    void DelayReleaseNotify() override { ReleasePicture(); }

    void DoDoubleClickAfterSelected(float mouseX, float mouseY) override;
    bool DoExecuteReturnKey() override;

protected:
    void Resize() override;
    void DoAutoSizeChanged(bool value) override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void RefreshInspectorPropStates() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void TellQuickChange(const QString& propName, const QVariant& value);
    bool HasPicture() const { return FPicture && !FPicture->IsBroken(); }
    void InstallSource(TVellCachedPicture* picture);
    void ReleasePicture();
    void DiscardDrawing();
    void RebuildDrawingBitmap(float scale, QRectF part);
    // Stands the bitmap, made in the picture's own frame, in the component.
    QTransform PictureTurn() const;
    void DrawPicture(Fmx::TCanvas& canvas);
    void DrawPlaceholder(Fmx::TCanvas& canvas);
    void DrawMissingMark(Fmx::TCanvas& canvas);
    void DrawCaption(Fmx::TCanvas& canvas, float inset);
    void DrawBorder(Fmx::TCanvas& canvas);
    bool IsInRepeater() const { return !RepeatID().isEmpty(); }

    TVellCachedPicture* FPicture = nullptr;
    QImage FDrawingBmp;
    bool FDrawingValid = false;
    float FBuiltScale = 0;
    QRectF FBuiltPart;
    // The part of the picture's frame the bitmap covers; empty for the whole.
    QRectF FDrawingPart;
    QString FURL;
    bool FHasInited = false;
    TRotationAngle FRotationAngle = TRotationAngle::TdZero;
    mutable TShapeTypeEnum FShapeTypeEnum;
    TShapeType FShapeType = TShapeType::SbRectangle;
    TRadiusObject FRadiusObject{this};
    Fmx::TPathData FClipMaskPath;
    bool FFlipHorizontal = false;
    bool FFlipVertical = false;
    TImageFitMode FFitMode = TImageFitMode::fmStretch;
};

class TVellComKindRegistry;
void RegisterImageComKinds(TVellComKindRegistry& registry);
