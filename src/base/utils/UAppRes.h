#pragma once
// The built-in interface images by name, cached for the life of the program,
// and the table of named colours by which chart series colours are typed.
#include "platform/fmx/TBrush.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The images of the program's own artwork are SVG files compiled in under
// ":/images/", named in lower case; they are drawn at the size the file
// declares, sharp on the screen's pixel ratio. A path is the resource prefix,
// "/" and the image name ("Resource/images/winClose"); paths the artwork does
// not hold fall back to the bitmap resources by key. Null when none exists.
QImage LoadInterfaceImage(const QString& resourcePath);
// The prefix of built-in image resource names (not a file path).
QString GetImageResourcePrefix();

// The built-in interface images by name, loaded from the program's own
// artwork (LoadInterfaceImage) on first use and kept.
class TResourceManager {
public:
    TResourceManager() = default;
    TResourceManager(const TResourceManager&) = delete;
    TResourceManager& operator=(const TResourceManager&) = delete;

    // The cached image of the name (names compare case-sensitively), loaded
    // on a miss. The cache keeps it; nullptr when no such image exists. A
    // name found missing is remembered as missing: pictures are asked for at
    // every paint, and looking for one that is not there costs a search of
    // the artwork each time.
    const QImage* GetPicRes(const QString& name);
    // Loads the image of the name into the cache, replacing any entry; looks
    // again for a name remembered as missing.
    const QImage* Add(const QString& resName);
    // Puts an image the caller made into the cache, replacing any entry; the
    // name is no longer missing.
    const QImage* AddBitmap(const QString& key, QImage value);
    // The cached image or nullptr; never loads.
    const QImage* GetBmpData(const QString& key) const;
    int Count() const { return int(FBitmapRes.size()); }

private:
    std::unordered_map<QString, std::unique_ptr<QImage>> FBitmapRes;
    std::unordered_set<QString> FMissing;
};

// Created on first use; lives until the program ends.
TResourceManager& GetResourceManager();

// ---- Named colours

// One colour of the table with every name it is known by; the last name is
// its six-digit hexadecimal text.
struct TColorRecd {
    Fmx::TAlphaColor FColor = 0;
    QStringList FKey;

    // A colour without alpha gets full opacity.
    TColorRecd(const QStringList& key, Fmx::TAlphaColor color);
    // Compares without regard to case, surrounding blanks and control
    // characters, and a leading "#" or "$"; an empty text matches nothing.
    bool IsEqual(const QString& colorText) const;
};

// The twelve named colours in chart order: red, orange, yellow, green, cyan,
// blue, purple, pink, white, light grey, silver, grey.
const std::vector<TColorRecd>& ColorTable();

// The colour of the first entry the text names, else 0.
Fmx::TAlphaColor FindNamedColor(const QString& text);
// A named colour, else a "#" hexadecimal colour, else 0.
Fmx::TAlphaColor ColorFromText(const QString& text);
// "#" and exactly three or six hexadecimal digits (blanks around allowed).
bool IsHexColorText(const QString& text);
// For texts that pass IsHexColorText: "#abc" is "#aabbcc", full opacity.
Fmx::TAlphaColor HexTextToColor(const QString& text);
// The next series colour from index on that is neither exclusion (without
// wrapping round; the colour at index when all the rest are excluded);
// index moves past it and starts again at the top once past the end.
Fmx::TAlphaColor NextTableColor(Fmx::TAlphaColor exclude1, Fmx::TAlphaColor exclude2, int& index);

// The images of the cloud views' sync button: idle, and any other state.
const QImage& SyncStateNoneImage();
const QImage& SyncStateExceptImage();
