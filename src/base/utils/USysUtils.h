#pragma once
// What windows, panels and component kinds need over and over: built-in
// bitmaps, names and paths, text splitting, Chinese initials for search, the
// cursor, font and mouse of the desktop, the operating-system description for
// error reports and date-time texts. Bitmap, colour and geometry helpers live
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
QString ToBackslashPath(const QString& path);
// Starts with "http://" or "https://" (case-sensitive).
bool IsHttpURL(const QString& text);
// One character class of the characters a file name must not hold.
QString InvalidFileNamePattern(bool withDot);
QString RemoveInvalidFileNameChars(const QString& text);
bool IsValidFileName(const QString& name, bool withDot);

// Mode 1: comma-separated items (blanks do not split, double quotes group;
// falls back to the full-width comma when that gives one item). Mode 0: lines.
// Any other mode raises EPlainError "Delimite mode error.". The list is
// cleared first.
void SplitText(QStringList& list, int mode, const QString& text);
QString FirstLineOf(const QString& text);

// Upper-case initial of a Chinese character's pinyin (by its GBK code);
// anything else unchanged.
QChar PinyinInitialOf(QChar c);
QString TextToPinyinInitials(const QString& text);

// The values as text joined by " , " on the debug log.
void DebugLogValues(const QVariantList& values);
bool HasCtrlKey(Fmx::TShiftState shift);
bool HasCtrlKey(Qt::KeyboardModifiers shift);

// ---- Desktop services ----

// The arrow cursor gives control back to the widgets' own cursors; any other
// shape holds for the whole application until then. Raises EPlainError
// "Can not support the CursorService." without a GUI application.
void SetAppCursor(const QCursor& cursor);
void SetAppCursor(Fmx::TCursor cursor);
// 12 without a GUI application.
double GetSystemFontSize();
// Raises EPlainError "Can not support the SystemFontService." without a GUI
// application.
QString GetSystemFontFamily();
// Screen coordinates; raises EPlainError "Can not support the MouseService."
// without a GUI application.
QPointF GetMousePosition();

QSizeF DefaultDialogSize();

// ---- Operating system and dates ----

// One description line, then "Architecture: ", "Platform: ", "Build: ",
// "Major: ", "Minor: ", "Name: ", "Service Pack - Major: " and
// "Service Pack - Minor: " lines, each ending with CR LF.
QString GetOSInfoText();
// Patterns are Qt date and time patterns. An empty date pattern uses the
// user's short date and long time formats. The time is left out at exactly
// midnight.
QString FormatDateTimeCustom(const QString& datePattern, const QString& timePattern, const QDateTime& value);
// An XML-schema date-time (a text without zone is local time) as UTC; an
// invalid QDateTime when the text is none.
QDateTime ISO8601ToUTC(const QString& text);
// Whole seconds since 1970-01-01 00:00 UTC.
QString DateTimeToUnixText(const QDateTime& value);
