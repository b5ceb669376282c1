#pragma once
// Small icon packages written by the tests themselves.
#include <QByteArray>
#include <QList>
#include <QString>

namespace IconTest {

struct TItem {
    QString ID;
    QString Group = QStringLiteral("shapes");
    QString Keys;
    QByteArray Bytes; // the entry; none is written when null
};

// A square glyph drawing.
QByteArray SquareSvg();
// A tiny PNG.
QByteArray SmallPng();

QString IndexXml(const QString& libName, const QString& owner, const QString& sort, const QList<TItem>& items,
                 const QString& groupsXml = {});
// Writes a package; extra entries are added as they are. Returns the path.
QString WriteRawPackage(const QString& path, const QByteArray& indexXml, const QList<TItem>& items);
QString WritePackage(const QString& folder, const QString& libName, const QList<TItem>& items,
                     const QString& owner = QStringLiteral("CtSystem"), const QString& sort = QStringLiteral("StNone"));

} // namespace IconTest
