/*
 * Declares the widget that the presenter sees only as an IMindMapView. The presenter puts its own
 * widgets into the two host widgets and calls the overrides to change the display, while user
 * input goes the other way through FPresenter.
 */
#pragma once
// The mind map's view: a top bar (theme, recycle bin, picture export,
// close), the map below it and the recycle bin floating over the map.
#include "ui/mindmap/UMindMapPresenter.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

class TFrame_MindMap : public QWidget, public IMindMapView {
    Q_OBJECT

public:
    explicit TFrame_MindMap(QWidget* parent = nullptr);

    void SetPresenter(OldMvp::IMVPPresenter* presenter) override;
    // This host and the trash host already have a vertical layout, so a widget added to that
    // layout fills the host.
    QWidget* GetMindMapParent() override { return FMindMapHost; }
    QWidget* GetTrashParent() override { return FTrashHost; }
    UMindMapTypes::TWorkerTheme GetTheme() override;
    void SetTheme(UMindMapTypes::TWorkerTheme theme) override;
    void ShowError(const QString& text) override;
    void SetBackgroundColor(const QColor& color) override;
    void SetScaleLable(double scale) override;

    // These accessors hand out child widgets that the frame still owns; callers must not delete
    // them.
    QComboBox* ThemeBox() const { return FTheme; }
    QToolButton* TrashButton() const { return FTrashButton; }
    QToolButton* ExportButton() const { return FExportButton; }
    QToolButton* CloseButton() const { return FCloseButton; }
    QToolButton* ZoomInButton() const { return FZoomIn; }
    QToolButton* ZoomOutButton() const { return FZoomOut; }
    QLabel* ScaleText() const { return FScaleText; }
    QMenu* NodeMenu() const { return FMenu; }

private:
    void ShowTrash(bool shown);
    void Zoom(double step);

    // Null until SetPresenter runs, and also when the presenter passed there is of another type.
    TMindMapPresenter* FPresenter = nullptr;
    QComboBox* FTheme;
    QToolButton* FTrashButton;
    QToolButton* FExportButton;
    QToolButton* FCloseButton;
    QToolButton* FZoomOut;
    QLabel* FScaleText;
    QToolButton* FZoomIn;
    QWidget* FMindMapHost;
    QWidget* FTrashHost;
    QMenu* FMenu;
};
