#pragma once
// The page pictures of a team project after a synchronisation took pages
// and masters changed by other members. A merged page has a new change
// token, so the picture cache never answers it with its old picture; but a
// page that places a merged master keeps its token, and a stored thumbnail
// of a merged page still shows what the page held before. Both are put
// right here: the cache forgets those pages, and each stored thumbnail of a
// merged page is painted again from the page's new content, off-screen.
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QImage;
class TFlowChartPageRender;
class TVellAbstractDocument;

class TMainMergedPreviews : public QObject {
public:
    // document: the open project's, asked again when a picture is ready, so
    // that a project closed meanwhile is never touched.
    using TDocumentSource = std::function<TVellAbstractDocument*()>;

    TMainMergedPreviews(QObject* owner, TDocumentSource document);
    ~TMainMergedPreviews() override;

    void PagesMerged(const QStringList& pageIDs, const QStringList& masterIDs);
    // Drops the thumbnails still being painted (the project closes).
    void Cancel();
    bool IsPainting() const { return !FRenders.empty(); }

private:
    void RepaintThumb(const QString& pageID);
    void ThumbPainted(const QString& pageID, const QString& code, const QImage& picture);

    TDocumentSource FDocument;
    std::map<QString, std::unique_ptr<TFlowChartPageRender>> FRenders;
};
