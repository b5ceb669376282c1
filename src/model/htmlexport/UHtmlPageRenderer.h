#pragma once
// Pictures of a page's components for the HTML player: the page document is
// built off-screen and each top-level component is painted by the
// components' own painter, once as it stands and once more for each state it
// has (hover, pressed), so that the browser shows what the canvas shows. The
// manifest tells the player where each picture lies and which components
// take typing.
#include "model/components/core/UVellTypes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSize>
#include <QString>

#include <vector>

class TVellComponent;
namespace pugi {
class xml_node;
}

struct THtmlPictureFile {
    // Relative to the package's start page.
    QString Path;
    QByteArray Png;
};

struct THtmlPagePictures {
    // "w", "h", "background" and "coms" (top-level components in paint order);
    // "popups" too when the page has pop-up containers.
    QJsonObject Manifest;
    std::vector<THtmlPictureFile> Files;
};

class THtmlPageRenderer {
public:
    // The longest side of a page, in page units.
    static constexpr int MaxSide = 6000;

    // The page size and platform the project gives pages that do not name
    // their own.
    THtmlPageRenderer(const QSize& defaultSize, TVellPlatform defaultPlatform)
        : FDefaultSize(defaultSize), FDefaultPlatform(defaultPlatform)
    {
    }

    // pageID must be a valid script ID: it names the picture folder. Raises
    // EKarvexError for a document that is no page XML.
    THtmlPagePictures Render(const QByteArray& pageXml, const QString& pageID) const;
    // The same from a page document already read (its "vellup" element).
    THtmlPagePictures Render(const pugi::xml_node& page, const QString& pageID) const;

private:
    QSize FDefaultSize;
    TVellPlatform FDefaultPlatform;
};
