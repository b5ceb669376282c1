#pragma once
// A row of platform tiles, one chosen at a time: the new-project dialog's
// choice of phone, tablet, web, desktop, white board or a custom page.
#include "model/components/core/UVellTypes.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

class TPlatformTile : public QAbstractButton {
public:
    TPlatformTile(TVellPlatform platform, QWidget* parent);
    TVellPlatform Platform() const { return FPlatform; }
    QSize sizeHint() const override { return {128, 128}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PaintDevice(QPainter& painter, const QRectF& box) const;
    // The colours of the drawing and of the title in the tile's state.
    QColor LineColor() const;
    QColor TextColor() const;

    TVellPlatform FPlatform;
    bool FHover = false;
};

class TPlatformItemGroup : public QWidget {
public:
    // newIndex, oldIndex
    using TSelectionChange = std::function<void(int, int)>;

    explicit TPlatformItemGroup(QWidget* parent);

    TPlatformTile* AddTile(TVellPlatform platform, const QString& title);
    const QList<TPlatformTile*>& Tiles() const { return FTiles; }
    int SelectedIndex() const { return FSelectedIndex; }
    // Selects the tile and reports the change (also when it was selected).
    void SetSelectedIndex(int index);
    // The platform of the selected tile; raises "SelectedIndex Error" when
    // none is selected.
    TVellPlatform SelectedPlatform() const;
    int IndexOf(TVellPlatform platform) const;
    TSelectionChange OnSelectionChange;

private:
    QList<TPlatformTile*> FTiles;
    int FSelectedIndex = -1;
};
