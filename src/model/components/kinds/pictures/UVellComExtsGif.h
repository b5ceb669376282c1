#pragma once
// The animated picture "Gif": a GIF file shown at its first frame while the
// page is edited and played in run mode. A GIF must stay within two limits,
// checked before any frame is decoded: 512,000 bytes and 50 frames.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellImagePickerIntf.h"

#include <QImage>
#include <QSize>

#include <memory>

class QMovie;

enum class TGIFState { gsNormal, gsNoFile, gsFileSizeOut, gsCountOut, gsScreenOut };

// The file checked against the limits; size gets the GIF's logical screen
// size when it passes.
TGIFState ValidateGIF(const QString& fileName, QSize& size);

class TVellGif : public TVellComponent, public IImageFit, public IVellImageLoadable {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(QString URL READ URL WRITE SetURL)

public:
    static constexpr qint64 MaxFileSize = 512000;
    static constexpr int MaxFrameCount = 50;
    // Every frame is drawn on a bitmap of the declared screen, whatever its
    // file size: a few bytes can declare gigabytes.
    static constexpr int MaxScreenSide = 2048;
    // The logical screen the file's header declares; invalid when the file
    // does not start as a GIF.
    static QSize DeclaredScreen(const QString& fileName);
    static bool ScreenFits(const QSize& screen);

    TVellGif(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    ~TVellGif() override;

    QString URL() const { return FURL; }
    // Only marks the file as not loaded: the next paint loads it.
    void SetURL(const QString& value);
    // The GIF's logical screen size, empty until a file is loaded.
    QSize SourceBitmapSize() const { return FSourceSize; }
    bool IsLoaded() const { return FIsLoaded; }
    // Whether the animation runs (run mode, shown).
    bool IsPlaying() const;
    // The frame drawn now.
    const QImage& CurrentFrame() const { return FFrame; }
    // Asks the installed picker for a GIF and takes it with its size.
    void LoadImage() override;

    // IImageFit
    void FitToWidth() override;
    void FitToHeight() override;
    void ActualSize() override;
    bool IsLoadImage() const override { return !FURL.isEmpty(); }

    void DoDoubleClickAfterSelected(float mouseX, float mouseY) override;

protected:
    void DoAutoSizeChanged(bool value) override;
    void DoPreviewChanged(bool value) override;
    // Shown during a run (hidden at its start, shown by an interaction):
    // the animation starts then.
    void DoSetIsShowInParent(bool value) override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void RefreshInspectorPropStates() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    bool LoadPlayer();
    void ClearPlayer();
    void Play();
    void Stop();
    void AutoSize();
    void DrawEmpty(Fmx::TCanvas& canvas);

    QString FURL;
    bool FIsLoaded = false;
    QSize FSourceSize;
    QImage FFrame;
    std::unique_ptr<QMovie> FPlayer;
};

class TVellComKindRegistry;
void RegisterGifComKinds(TVellComKindRegistry& registry);
