#pragma once
// The two small bars that ride on the crop layer: one for the crop tool
// (crop, clone, copy, cancel) and one for the split tool (four pieces, top
// and bottom, left and right, cancel). Each reports the user's choice.
#include "ui/editor/UImageCropGeometry.h"

#include <QWidget>

#include <functional>

class QToolButton;

class TFrmCropToolbar : public QWidget {
public:
    using TCropMode = UImageCropGeometry::TCropMode;
    explicit TFrmCropToolbar(QWidget* parent);
    std::function<void(TCropMode mode)> OnCropModeChanged;
};

class TFrmBreakToolBar : public QWidget {
public:
    using TBreakMode = UImageCropGeometry::TBreakMode;
    explicit TFrmBreakToolBar(QWidget* parent);
    // Checks the button of the mode; no event.
    void SetBreakMode(TBreakMode mode);
    std::function<void(TBreakMode mode)> OnBreakModeChanged;

private:
    QToolButton* FButtons[4] = {};
};
