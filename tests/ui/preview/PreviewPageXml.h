/*
 * Builds page XML from string templates and loads it into a page's document through a memory
 * buffer. The pieces nest: the result of LinkXml goes into Control as its inner XML, the controls
 * and the filler are joined into one string, and WritePage wraps that string in the page element.
 * Values are inserted without XML escaping, so ids and targets must not contain markup characters.
 */
#pragma once
// The page XML of the run-mode fixtures: shapes with a page link whose area
// covers them, and the filler that makes a page look used.
#include <QBuffer>
#include <QSize>
#include <QString>

#include "model/document/UVellPage.h"

namespace PreviewTest {

// The area's 100 by 40 matches the size that Control gives its shape; change one and the other
// must follow. The area ID comes from the target, so two links to the same target get the same ID.
inline QString LinkXml(const QString& target, const char* animate = "AmNone", int duration = 300, int delay = 0)
{
    return QStringLiteral(R"(<links eventType="AtClick" animate="%2" animateAutoDelay="%4" animateDuration="%3">)"
                          R"(<link targetPageID="%1" linkType="ltPageLink" isApplyIncludePage="False" title="">)"
                          R"x(<area shape="0" alt="" ID="a%5" coords="(0,0,100,40)" /></link></links>)x")
            .arg(target, QLatin1String(animate))
            .arg(duration)
            .arg(delay)
            .arg(qHash(target) % 1000);
}

// "%2" appears twice, so x also becomes the zOrder: a control at x = 150 gets zOrder 150. The
// inner XML is inserted last, so a percent marker in it is not replaced by a later arg.
inline QString Control(const char* id, int x, int y, const QString& inner = {})
{
    return QStringLiteral(R"(<control controlID="%1" controlTypeID="Shape" x="%2" y="%3" w="100" h="40" zOrder="%2">%4</control>)")
            .arg(QLatin1String(id))
            .arg(x)
            .arg(y)
            .arg(inner);
}

// Twelve components of several kinds below the links.
inline QString Filler()
{
    // Three columns and four rows. For i = 7 the control is F17, a "Shape", at x = 10 + 1 * 100 =
    // 110 and y = 200 + 2 * 50 = 300.
    QString filler;
    const char* kinds[] = {"Button", "Label", "Circle", "Shape"};
    for (int i = 0; i < 12; ++i)
        filler += QStringLiteral(R"(<control controlID="F%1" controlTypeID="%2" x="%3" y="%4" w="60" h="30" zOrder="%1"/>)")
                          .arg(i + 10)
                          .arg(QLatin1String(kinds[i % 4]))
                          .arg(10 + (i % 3) * 100)
                          .arg(200 + (i / 3) * 50);
    return filler;
}

inline void WritePage(TVellPage* page, QSize size, const QString& controls)
{
    QBuffer buffer;
    buffer.setData(QStringLiteral(R"(<vellup version="5.0" minAllowVersion="5.0" measureW="%1" measureH="%2" )"
                                  R"(defaultW="%1" defaultH="%2"><controls>%3</controls></vellup>)")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(controls)
                           .toUtf8());
    // The data is set before the buffer is opened, because QBuffer ignores setData while it is
    // open.
    buffer.open(QIODevice::ReadOnly);
    page->PageDocument()->LoadFromStream(buffer);
}

} // namespace PreviewTest
