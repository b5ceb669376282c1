#pragma once
// What windows, panels and component kinds need over and over: built-in
// bitmaps, names and paths, text splitting, Chinese initials for search, the
// desktop's font, the operating-system description for error reports and
// XML-schema date-times. Bitmap, colour and geometry helpers live
// in UGraphicUtils, UColorUtils and UGeometryUtils.
#include "base/core/TextCoding.h" // NewGUIDText
#include "platform/fmx/TControlTypes.h"

#include <QCursor>
#include <QDateTime>
#include <QImage>
#include <QIODevice>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <initializer_list>
#include <memory>

namespace Fmx {
class TControl;
}

enum class TDirection { SmHori, SmVert };

// A set of axes.
class TDirections {
public:
    constexpr TDirections() = default;
    constexpr TDirections(std::initializer_list<TDirection> axes)
    {
        for (const TDirection axis : axes)
            FBits |= Bit(axis);
    }
    constexpr bool Contains(TDirection axis) const { return FBits & Bit(axis); }
    constexpr void Include(TDirection axis) { FBits |= Bit(axis); }
    constexpr void Exclude(TDirection axis) { FBits &= ~Bit(axis); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const TDirections&) const = default;

private:
    static constexpr unsigned Bit(TDirection axis) { return 1u << unsigned(axis); }
    unsigned FBits = 0;
};

enum class TPosDirection { DtLeft, DtRight, DtUp, DtDown };

// The eight handles around a rectangle, clockwise from the top-left corner.
enum class TAroundDirection { AdLeftTop, AdTop, AdRightTop, AdRight, AdRightBottom, AdBottom, AdLeftBottom, AdLeft };

enum class TAlign { AlLeft, AlCenter, AlRight, AlTop, AlMiddle, AlBottom };

// Colour scheme of a phone shell's bars.
enum class TPhoneType { PtAllWhite, PtTopOnly, PtTopAndBottom, PtAllBlack };

// Kinds returned by DetectImageFileType.
enum TImageFileType : int {
    iftBitmap = 0,
    iftJpeg = 1,
    iftGif = 2,
    iftPcx = 3,
    iftPng = 4,
    iftUnknown = 5
};

// ---- Built-in resources (compiled-in Qt resources under ":/") ----

// ":/" + key.
QString ResourcePathOf(const QString& key);
// The decoded bitmap, or a null image when the resource is missing or no
// image. Safe from any thread.
QImage LoadBitmapFromResourceKey(const QString& key);
// "//" and "\\\\" become "_", then every blank, "(", ")", "\\" and "/".
QString ResourceKeyFromPath(const QString& path);
QImage LoadBitmapFromResourcePath(const QString& path);
// A read-only stream over the resource; raises EPlainError when it is missing.
std::unique_ptr<QIODevice> CreateRCDataStream(const QString& key);
// By the first two bytes; iftUnknown for an empty, missing or unknown file.
int DetectImageFileType(const QString& fileName);

// ---- Names, paths and texts ----

// The platform value the web services expect; they know no other.
QString PlatformIdentifier();
// One character class of the characters a file name must not hold.
QString InvalidFileNamePattern(bool withDot);
QString RemoveInvalidFileNameChars(const QString& text);
bool IsValidFileName(const QString& name, bool withDot);

// Mode 1: comma-separated items (blanks do not split, double quotes group;
// falls back to the full-width comma when that gives one item). Mode 0: lines.
// Any other mode raises EPlainError "Delimite mode error.". The list is
// cleared first.
void SplitText(QStringList& list, int mode, const QString& text);

// Each Chinese character replaced by the upper-case initial of its pinyin
// (by its GBK code); anything else unchanged.
QString TextToPinyinInitials(const QString& text);

// ---- Desktop services ----

// Raises EPlainError "Can not support the SystemFontService." without a GUI
// application.
QString GetSystemFontFamily();

// ---- Operating system and dates ----

// One description line, then "Architecture: ", "Platform: ", "Build: ",
// "Major: ", "Minor: ", "Name: ", "Service Pack - Major: " and
// "Service Pack - Minor: " lines, each ending with CR LF.
QString GetOSInfoText();
// An XML-schema date-time (a text without zone is local time) as UTC; an
// invalid QDateTime when the text is none.
QDateTime ISO8601ToUTC(const QString& text);
