#pragma once
// The component kind "Icon": one icon of the icon libraries, a bitmap icon or
// a vector glyph, drawn in one colour, flipped either way and, for bitmap
// icons, turned in quarter turns.
#include "model/components/core/UVellComGraphics.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UWorkerTypes.h"

class TVellIcon : public TVellComponent, public IComIconAsset {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(QVariant IconData READ IconDataValue WRITE SetIconDataValue)
    Q_PROPERTY(QVariant SvgData READ SvgDataValue WRITE SetSvgDataValue)
    Q_PROPERTY(UVellComGraphics::TRotationAngle RotationAngle READ RotationAngle WRITE SetRotationAngle)
    PLV_TRAITS(RotationAngle, "PerState StyleCopy")

public:
    TVellIcon(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // Icons are never translucent by colour: the alpha byte becomes 0xFF.
    void SetColor(Fmx::TAlphaColor value) override;

    const TIconAssetData& IconData() const { return FIconData; }
    const TSvgAssetData& SvgData() const { return FSvgData; }
    // A bitmap icon clears the vector icon, and the other way round.
    void SetIconData(const IIconAssetData* value) override;
    void SetSvgData(const ISvgAssetData* value) override;
    QVariant IconDataValue() const { return FIconData.ToValue(); }
    void SetIconDataValue(const QVariant& value);
    QVariant SvgDataValue() const { return FSvgData.ToValue(); }
    void SetSvgDataValue(const QVariant& value);

    TRotationAngle RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(TRotationAngle value);
    bool FlipHorizontal() const { return FFlipHorizontal; }
    void SetFlipHorizontal(bool value);
    bool FlipVertical() const { return FFlipVertical; }
    void SetFlipVertical(bool value);

    // A double click on a selected icon asks the editor for the icon library,
    // where the next pick replaces this icon.
    void DoDoubleClickAfterSelected(float mouseX, float mouseY) override;
    // Return does what a double click does and leaves the key unused.
    bool DoExecuteReturnKey() override;

    // The drawing the vector icon shows; empty before the first draw.
    const QByteArray& SvgDrawing() const { return FSvgDrawing; }

protected:
    void DrawComSkin(Fmx::TCanvas& canvas) override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void RefreshInspectorPropStates() override;
    void InitSupportedCommands() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    enum TPropChangeAction { paSetfontIcon = 1, paSetColor = 2, paSetFlipVertical = 4, paSetFlipHorizontal = 8, paSetRotation = 16 };

    void RefreshIconState();
    void PrepareVectorDrawing();
    void PrepareBitmapDrawing();

    TIconAssetData FIconData;
    TSvgAssetData FSvgData;
    TRotationAngle FRotationAngle = TRotationAngle::TdZero;
    bool FFlipHorizontal = false;
    bool FFlipVertical = false;
    int FPendingChanges = 0;
    QImage FDrawBitmap;
    QByteArray FSvgDrawing;
    QString FSvgLoadedPath;
};

// The stored name of a rotation angle, and back (unknown names give TdZero).
QString RotationAngleToName(TRotationAngle value);
TRotationAngle RotationAngleFromName(const QString& name);

class TVellComKindRegistry;
void RegisterIconComKinds(TVellComKindRegistry& registry);
