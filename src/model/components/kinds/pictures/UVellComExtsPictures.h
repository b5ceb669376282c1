#pragma once
// Interface parts a prototype shows but does not simulate: a QR code, a
// calendar, a volume slider, a video player, a media control bar, a map and
// two editor toolbars. Each draws its kind's catalogue picture; pictures that
// stretch keep their corners or end slices at their own size.
#include "model/components/core/UVellComponent.h"

#include <QImage>

// The kind's catalogue picture of that position in the current skin; a null
// image when the catalogue has none there.
QImage ModelPicture(const TVellComponent& com, int index);

// A square code of the component's external address; without an address it
// shows the catalogue's sample picture. An address too long for any code
// draws an empty code crossed out, so the page still opens and draws.
class TVellQRCode : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellQRCode(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // The code of the last drawing (null before, and for a sample or a text
    // that does not fit).
    const QImage& CodeImage() const { return FCode; }
    bool IsTooLong() const { return FTooLong; }

protected:
    void DrawComSkin(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    void UpdateCode();

    QString FEncoded;
    QImage FCode;
    bool FTooLong = false;
};

class TVellCalendar : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellCalendar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    QImage FPicture;
};

class TVellVolumeSlider : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellVolumeSlider(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    QImage FPicture;
    QRectF FCuts;
};

class TVellVideoPlayer : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellVideoPlayer(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder);

    // The white screen area for the current size.
    QRectF ScreenRect() const;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    QImage FPicture;
    QRectF FCentre;
};

class TVellMediaControl : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellMediaControl(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);

protected:
    void DrawComSkin(Fmx::TCanvas& canvas) override;
};

class TVellMap : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellMap(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

protected:
    void DrawComSkin(Fmx::TCanvas& canvas) override;
};

// A toolbar picture on white, only ever wider than its picture.
class TVellToolbarBase : public TVellComponent {
public:
    TVellToolbarBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder);

protected:
    void DrawComSkin(Fmx::TCanvas& canvas) override;
};

class TVellEditToolbar : public TVellToolbarBase {
    Q_GADGET
    PLV_PUBLISHED

public:
    using TVellToolbarBase::TVellToolbarBase;
};

class TVellFormatToolbar : public TVellToolbarBase {
    Q_GADGET
    PLV_PUBLISHED

public:
    using TVellToolbarBase::TVellToolbarBase;
};

class TVellComKindRegistry;
void RegisterPictureComKinds(TVellComKindRegistry& registry);
