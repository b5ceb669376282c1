#pragma once
// A cell's icon that reads its thumbnail only when the cell is first
// painted, so a library of thousands of components shows its first screen
// without decoding every picture.
#include <QIconEngine>
#include <QPixmap>
#include <QString>

class TUserLibThumbIcon : public QIconEngine {
public:
    explicit TUserLibThumbIcon(QString file) : FFile(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override { return new TUserLibThumbIcon(FFile); }
    QString key() const override { return QStringLiteral("TUserLibThumbIcon"); }

private:
    const QPixmap& Picture();

    QString FFile;
    QPixmap FPicture;
    bool FRead = false;
};
