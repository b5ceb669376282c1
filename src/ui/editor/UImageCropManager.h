#pragma once
// The crop and split tool: lays its layer and the two bars over the page
// canvas for one image component, turns what the user chose there from the
// layer's pixels into the image's units and has the page work done. While it
// runs the layer takes every key and press of the window; confirming,
// giving up and failing all end the tool.
#include "ui/editor/UImageCropGeometry.h"
#include "ui/editor/UImageCropWork.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class QWheelEvent;
class QWidget;
class TCropFrame;
class TFrmBreakToolBar;
class TFrmCropToolbar;
class TVellComponent;
class TVellImage;
class TVellPageWorker;

class TImageCropManager {
public:
    using TCropType = UImageCropGeometry::TCropType;
    using TCropMode = UImageCropGeometry::TCropMode;
    using TBreakMode = UImageCropGeometry::TBreakMode;

    // form: the window the layer covers.
    explicit TImageCropManager(QWidget* form);
    ~TImageCropManager();

    // Not owned; stops a running tool.
    void SetPageWorker(TVellPageWorker* worker);
    // Anything but an image component with a picture only stops the tool.
    void StartCrop(TVellComponent* com);
    void StartBreak(TVellComponent* com);
    void Stop();
    // The window changed size: the layer covers it again and the frame
    // stays on the same part of the picture.
    void Relayout();
    bool IsRuning() const { return FIsRuning; }

    TCropFrame* CropLayer() const { return FCropLayer.get(); }
    TFrmCropToolbar* CropBar() const { return FCropBar; }
    TFrmBreakToolBar* BreakBar() const { return FBreakBar; }
    TVellImage* Master() const { return FMaster; }
    // The page work, for tests that put a failing picture store in.
    TImageCropWork* Work() const { return FWork.get(); }

    // Called when a running tool stops.
    std::function<void()> OnFinish;
    // Shows a failure to the user (the page is then as it was).
    std::function<void(const QString& message)> OnError;

private:
    void DoStart(TCropType type);
    void RealignCropLayer(bool initial);
    QPointF LayerToImage(const QPointF& point) const;
    QPointF ImageToLayer(const QPointF& point) const;
    float Zoom() const;
    bool IsMasterAlive() const;
    void SelectMasterAlone();
    void RememberCropRect();
    void Wheel(QWheelEvent* event);
    void Pan(const QPointF& by);
    void EndCrop(const QRectF& rect, bool confirmed);
    void CropModeChosen(TCropMode mode);
    void Break(const QPointF& point, TBreakMode mode, bool confirmed);
    void DoCrop(const QRectF& rect, TCropMode mode);
    void DoBreak(const QPointF& point, TBreakMode mode);
    void Fail(const QString& what, const QString& detail);

    QWidget* FForm;
    std::unique_ptr<TCropFrame> FCropLayer;
    TFrmCropToolbar* FCropBar;
    TFrmBreakToolBar* FBreakBar;
    TVellImage* FMaster = nullptr;
    std::weak_ptr<const void> FMasterLife;
    bool FIsRuning = false;
    TVellPageWorker* FWorker = nullptr;
    std::unique_ptr<TImageCropWork> FWork;
    // The crop rectangle in the image's units, so that it stays on the same
    // part of the picture when the page scrolls.
    QRectF FCropInImage;
};
