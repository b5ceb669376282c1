#pragma once
// The photo search's results: six cells in a 3 x 2 grid, each fetching and
// drawing its own picture. A click selects a cell, a double click selects it
// and confirms. The first cell starts selected.
#include "platform/rtl/TFreeNotifier.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class TVellImageGridItem : public QWidget {
public:
    enum class TLoadingStatus { LsNone, LsLoading, LsFailed, LsSuccess };

    explicit TVellImageGridItem(QWidget* parent);

    bool Selected() const { return FIsSelected; }
    void SetSelected(bool value);
    // Starts fetching the picture; an empty address fetches nothing.
    void SetURL(const QString& url);
    const QImage& ContentBmp() const { return FContentBmp; }
    // The picture's bytes as they came.
    const QByteArray& ContentBytes() const { return FContentBytes; }
    TLoadingStatus Status() const { return FDownloadStatus; }
    QString HintText() const { return FHintText; }

    std::function<void(TVellImageGridItem*)> OnClick;
    std::function<void(TVellImageGridItem*)> OnDoubleClick;
    std::function<void()> OnRefresh;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Loaded(const QByteArray& bytes);
    void Failed();

    bool FIsSelected = false;
    QImage FContentBmp;
    QByteArray FContentBytes;
    QString FHintText;
    TLoadingStatus FDownloadStatus = TLoadingStatus::LsNone;
    // A running fetch dies with the cell.
    Rtl::TFreeNotifier FLife;
};

class TVellImageGrid : public QWidget {
public:
    static constexpr int CellCount = 6;

    TVellImageGrid(QWidget* parent, int lineSpacing, int padding);

    const QList<TVellImageGridItem*>& Items() const { return FItems; }
    // Makes the six cells and gives the first ones the addresses, in order;
    // nothing for an empty list.
    void AddURL(const QStringList& urls);
    void Clear();
    // The first selected cell; null when none.
    const TVellImageGridItem* SelectedItem() const;

    // A cell was double-clicked: the choice is made.
    std::function<void()> OnItemConfirmed;
    // The selection changed.
    std::function<void()> OnSelectionChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Select(TVellImageGridItem* item);
    void PlaceItems();

    QList<TVellImageGridItem*> FItems;
    int FLineSpacing;
    int FPadding;
};
