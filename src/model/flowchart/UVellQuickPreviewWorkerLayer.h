#pragma once
// A page layer for pictures: it offers components what they ask of the
// layer they live on, without editing, and holds the root group they are
// built into. It has no window; its picture is painted into a QImage.
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/flowchart/UVellNoneEditor.h"
#include "platform/fmx/TBrush.h"

#include <QImage>
#include <QSize>

#include <memory>

class TVellRootGroup;

class TVellQuickPreviewWorkerLayer : public IPageWorkerLayer {
public:
    TVellQuickPreviewWorkerLayer();
    ~TVellQuickPreviewWorkerLayer() override;
    TVellQuickPreviewWorkerLayer(const TVellQuickPreviewWorkerLayer&) = delete;
    TVellQuickPreviewWorkerLayer& operator=(const TVellQuickPreviewWorkerLayer&) = delete;

    // The page's size and platform; the root group takes the size.
    void LoadPageData(const QSize& size, TVellPlatform platform);
    QSize PageSize() const { return FSize; }
    Fmx::TAlphaColor BackgroundColor() const { return FBackground; }
    void SetBackgroundColor(Fmx::TAlphaColor color) { FBackground = color; }
    TVellRootGroup& RootGroup() { return *FRoot; }

    // The page as the canvas shows it without decorations: the background,
    // then the top-level components, cut at the page's edge; hot spots and
    // the invisible interactive kinds never appear.
    QImage PaintPicture();

    IWorkerEditor* GetWorkerEditor() override { return &FEditor; }
    IVellPageDocument* GetPageDocument() override { return nullptr; }
    float GetScaleValue() const override { return 1; }
    TVellPlatform GetPageDocumentPlatform() const override { return FPlatform; }
    bool GetIsPreview() const override { return false; }
    IVellPageWorker* GetPageWorker() override { return nullptr; }

private:
    TVellNoneEditor FEditor;
    std::unique_ptr<TVellRootGroup> FRoot;
    QSize FSize;
    TVellPlatform FPlatform = TVellPlatform::MtMobile;
    Fmx::TAlphaColor FBackground = 0xFFFFFFFF;
};
