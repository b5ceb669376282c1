#pragma once
// The larger picture of a master with its title, shown beside the masters
// list while the pointer rests on the master.
#include "ui/panels/UThumbPopup.h"

#include <QImage>
#include <QString>

class TVellMasterPage;

class TMasterZoomer : public TThumbPopup {
public:
    static constexpr int Side = 164;
    static constexpr int ImageHeight = 108;
    static constexpr int Gap = 5;

    explicit TMasterZoomer(QWidget* parent);

    // Takes a copy of the master's thumbnail and its title (none for null).
    void SetSource(TVellMasterPage* master);
    const QImage& Image() const { return FImage; }
    QString Title() const { return FTitle; }
    // Where the picture is drawn: fitted into the band at the top, centred.
    QRectF PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FImage;
    QString FTitle;
};
