#pragma once
// One page of the flow chart: its outline number and title above a picture
// area, a short bar under the title while it is selected, and the page's
// picture, optionally inside a device shell. The canvas places it and says
// when its picture is wanted; the picture comes from the cache or is built
// off-screen.
#include "model/components/core/UVellTypes.h"
#include "model/flowchart/UPageLinkLines.h"
#include "platform/fmx/TControl.h"

#include <QList>
#include <QRect>
#include <QSize>

#include <memory>

class TVellPage;
class TPageFlowChartContent;
class TShellBox;
class IFlowChartPictureJob;
namespace Fmx {
class TText;
class TRectangle;
class TImage;
}

enum class TNodeLoadState { wsNoneLoad, wsLoading, wsLoaded, wsCancelLoading };

struct TShellFit {
    QSize Size;
    QRect Screen;
};
// The shell that holds content of a size: an iOS phone for mobile pages, an
// iPad for every other platform; upright unless landscape.
TShellFit ShellSizeForContent(const QSize& content, TVellPlatform platform, TVellScreenOrientation orientation);

class TPageFlowItem : public Fmx::TControl {
public:
    static constexpr int TitleHeight = 35;
    static constexpr int TitleMinWidth = 120;
    static constexpr int BarWidth = 60;
    static constexpr int BarHeight = 3;

    explicit TPageFlowItem(TPageFlowChartContent& content);
    ~TPageFlowItem() override;

    TVellPage* Page() const { return FPage; }
    // Reads the page's link areas (from the cache when it holds the page).
    void SetPage(TVellPage* page);
    TPageFlowChartContent& Content() const { return FContent; }
    int Row() const { return FRow; }
    int Column() const { return FColumn; }
    void SetCell(int row, int column);
    const QList<TLinkArea>& OriginalLinkAreas() const { return FOrginalLinkAreaList; }
    const QList<TLinkArea>& LinkAreaList() const { return FLinkAreaList; }
    void SetLinkAreaList(const QList<TLinkArea>& areas) { FLinkAreaList = areas; }

    QSize GetPageLayerSize() const;
    QSize GetMeasureSize() const;
    void RealignContent();
    void RefreshTitleParam();
    void RefreshDeviceShellParam();

    void StartLoadPage();
    // Ends a running load: the build is dropped and the item is unloaded.
    void EndLoadPage();
    // Drops the picture (the item left the band).
    void RecylePage();
    bool IsLoaded() const { return FState == TNodeLoadState::wsLoaded; }
    bool IsLoading() const { return FState == TNodeLoadState::wsLoading; }
    TNodeLoadState State() const { return FState; }
    bool HasPicture() const;
    // False once the chart shows the page larger than its picture was made for.
    bool PictureFitsScale() const;

    void Select();
    void SelNone();
    bool IsSelected() const { return FSelected; }

    // The picture area in chart coordinates, titles left out (hit tests).
    QRect GetContentBoundRect() const;
    // The same, truncated (the router's page rectangle).
    QRect GetDisplayRect() const;
    // Where the page's top-left corner lies in the chart.
    QPoint PageOrigin() const;

private:
    void CreateLayout();
    void LoadPagePicture();
    void PictureDone(const QImage& picture);
    void ShowPicture(const QImage& picture);
    void FinishLoadPage();
    void ApplySelection();
    int TitleTop() const;

    TPageFlowChartContent& FContent;
    TNodeLoadState FState = TNodeLoadState::wsNoneLoad;
    TVellPage* FPage = nullptr;
    Fmx::TText* FTitle = nullptr;
    Fmx::TText* FLabIndexTitle = nullptr;
    Fmx::TRectangle* FSelectedLayout = nullptr;
    Fmx::TRectangle* FDisplay = nullptr;
    TShellBox* FShellBox = nullptr;
    Fmx::TImage* FImage = nullptr;
    std::unique_ptr<IFlowChartPictureJob> FJob;
    int FRow = -1;
    int FColumn = -1;
    QList<TLinkArea> FOrginalLinkAreaList;
    QList<TLinkArea> FLinkAreaList;
    QPointF FImagePos;
    // The picture is kept at the size the chart shows it (see ShowPicture);
    // the page-layer width it was made for, or 0 when it is the full picture.
    int FPictureMadeForWidth = 0;
    bool FSelected = false;
};
