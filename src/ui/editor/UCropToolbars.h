#pragma once
// The two small bars that ride on the crop layer: one for the crop tool
// (crop, clone, copy, cancel) and one for the split tool (four pieces, top
// and bottom, left and right, cancel). Each reports the user's choice.
#include "base/texts/UMessageID.h"
#include "ui/editor/UImageCropGeometry.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <utility>

class QToolButton;

// The buttons of a bar with the texts of their hints. The bars live as long
// as the window, and the language may change between two uses of the tool:
// each showing takes the hints of the current language.
class TCropBarHints {
public:
    void Add(QToolButton* button, TVellMessageID hint) { FHints.append({button, hint}); }
    void Apply() const;

private:
    QList<std::pair<QToolButton*, TVellMessageID>> FHints;
};

class TFrmCropToolbar : public QWidget {
public:
    using TCropMode = UImageCropGeometry::TCropMode;
    explicit TFrmCropToolbar(QWidget* parent);
    std::function<void(TCropMode mode)> OnCropModeChanged;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TCropBarHints FHints;
};

class TFrmBreakToolBar : public QWidget {
public:
    using TBreakMode = UImageCropGeometry::TBreakMode;
    explicit TFrmBreakToolBar(QWidget* parent);
    // Checks the button of the mode; no event.
    void SetBreakMode(TBreakMode mode);
    std::function<void(TBreakMode mode)> OnBreakModeChanged;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* FButtons[4] = {};
    TCropBarHints FHints;
};
