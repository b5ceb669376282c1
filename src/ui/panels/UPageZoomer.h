#pragma once
// The pop-up beside the page tree that shows a page's thumbnail under its
// title (in a team project also who changed the page last, and when). It
// paints the stored picture as it is: nothing is rendered while the pointer
// moves over the tree.
#include "ui/panels/UThumbPopup.h"

#include <QDateTime>
#include <QImage>

class TVellPage;

class TPageZoomer : public TThumbPopup {
public:
    static constexpr int Margin = 24;
    static constexpr int TeamMargin = 72;
    static constexpr int EmptySide = 160;

    explicit TPageZoomer(QWidget* parent);

    const QImage& Bitmap() const { return FBitmap; }
    // A null picture hides the pop-up; any other shows it, sized to the
    // picture plus the margins (in a team project at least as wide as the
    // editor's and the date's lines).
    void SetBitmap(const QImage& value);
    QString Title() const { return FTitle; }
    void SetTitle(const QString& value);
    QString Author() const { return FAuthor; }
    void SetAuthor(const QString& value);
    QDateTime ModifiedTime() const { return FModifiedTime; }
    void SetModifiedTime(const QDateTime& value);
    bool IsTeamLayout() const { return FIsTeamLayout; }
    void SetIsTeamLayout(bool value) { FIsTeamLayout = value; }
    // Where the picture is drawn, in the pop-up's coordinates.
    QRectF PictureRect() const;

    // The picture the pop-up shows for a page: its stored thumbnail while
    // the page has not changed since it was made, else the picture the
    // page cache holds for it; null when there is none.
    static QImage PageThumb(TVellPage& page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FitSize();
    QString ModifiedLine() const;

    QImage FBitmap;
    QString FTitle;
    QString FAuthor;
    QDateTime FModifiedTime;
    bool FIsTeamLayout = false;
};
