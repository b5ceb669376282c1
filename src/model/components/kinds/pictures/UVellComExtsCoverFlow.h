#pragma once
// The wireframe of a cover-flow carousel ("CoverFlow"): the kind's catalogue
// art with one user picture in the art's front slot, both scaled with the
// component. The picture is decoded within the picture limits and held by
// the component alone; a file that gives no picture keeps its reference and
// shows only the art.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellImagePickerIntf.h"

#include <QImage>

class TVellCoverFlow : public TVellComponent, public IVellImageLoadable, public IAutoFitCom {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(QString URL READ URL WRITE SetURL)

public:
    // The front slot in pixels of the catalogue art.
    static constexpr QRectF ArtSlot{QPointF(310, 45), QPointF(683, 337)};

    TVellCoverFlow(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    QString URL() const { return FURL; }
    void SetURL(const QString& value);
    // Where the scroll bar's thumb stands; its row is live while the bar shows.
    const QImage& Picture() const { return FPicture; }
    // Where the picture is drawn in the component, for the art of that size.
    QRectF PictureRect(QSizeF art) const;
    void LoadImage() override;
    void DoDoubleClickAfterSelected(float mouseX, float mouseY) override;
    bool DoExecuteReturnKey() override;

    // IAutoFitCom: a sample picture's path goes into the front slot; a
    // path that names no file changes nothing.
    void ApplyFitValue(const QVariant& value) override;
    TAutoFitType FitType() const override { return TAutoFitType::ftImage; }
    QString FitPropName() const override { return QStringLiteral("URL"); }

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    QRectF ArtRect() const;

    QString FURL;
    QImage FPicture;
};

class TVellComKindRegistry;
void RegisterCoverFlowComKinds(TVellComKindRegistry& registry);
