#pragma once
// Where the flow chart's page pictures come from: the on-disk cache when it
// still holds the page as it is, else the page built off-screen (and then
// stored in the cache). An interface, so that the canvas's tests can count
// what a change of setting costs.
#include "model/flowchart/UPageLinkLines.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TVellPage;
class TFlowChartImageCache;

// A picture being built; freeing it cancels the build, and its done
// procedure is then never called.
class IFlowChartPictureJob {
public:
    virtual ~IFlowChartPictureJob() = default;
};

class IFlowChartPictureSource {
public:
    using TDone = std::function<void(const QImage& picture)>;

    virtual ~IFlowChartPictureSource() = default;
    // The page's link areas in page coordinates at scale 1.
    virtual QList<TLinkArea> LinkAreas(TVellPage& page) = 0;
    // The cached picture at scale 1, or a null image.
    virtual QImage CachedPicture(TVellPage& page) = 0;
    // Builds the picture; done runs once on the main thread after Render
    // has returned, unless the job is freed first.
    virtual std::unique_ptr<IFlowChartPictureJob> Render(TVellPage& page, TDone done) = 0;
    // Writes what the cache keeps in memory to disk.
    virtual void Save() = 0;
};

class TFlowChartPictureSource : public IFlowChartPictureSource {
public:
    // folder: the cache folder (TFlowChartImageCache::DefaultFolder for the user's).
    explicit TFlowChartPictureSource(const QString& folder);
    ~TFlowChartPictureSource() override;

    QList<TLinkArea> LinkAreas(TVellPage& page) override;
    QImage CachedPicture(TVellPage& page) override;
    std::unique_ptr<IFlowChartPictureJob> Render(TVellPage& page, TDone done) override;
    void Save() override;
    TFlowChartImageCache& Cache() { return *FCache; }

private:
    std::unique_ptr<TFlowChartImageCache> FCache;
};
