#pragma once
// Random texts, GUID texts, legacy 8-bit strings and the URL coding that
// protects user texts inside XML attributes and JSON texts.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// 0-9, a-f or A-F.
bool IsHexDigit(QChar c);

// count characters drawn uniformly from A-Z, a-z and 1-9 (never "0");
// count <= 0 gives the empty text.
QString RandomString(int count);
// RandomString(count) drawn again until it differs (case-sensitive) from except.
QString RandomStringExcept(const QString& except, int count);

// A new GUID as upper-case text without braces, the form of every generated id.
QString NewGUIDText();
// True only for a text that is a GUID and nothing else: 36 hex digits and
// dashes, braced or not, in any letter case. QUuid::fromString alone also
// takes a GUID followed by anything, which must never reach a file name.
bool IsGUIDText(const QString& text);

// Letters, digits, !$'()*-._ and @ stay; a blank becomes "+"; every other
// UTF-8 byte becomes "%" and two upper-case hex digits. Never fails.
QString URLEncodeSafe(const QString& text);
// The same coding as the ASCII bytes, ending in a NUL, for a writer that
// stores them as they are. False, with out empty, for a text that has no
// UTF-8 (a lone surrogate), which URLEncodeSafe gives back as it is.
using TUrlBytes = QVarLengthArray<char, 256>;
bool URLEncodeSafeBytes(QStringView text, TUrlBytes& out);
// The inverse. A malformed "%" sequence or bytes that are no UTF-8 give the
// text itself.
QString URLDecodeSafe(const QString& text);

// The text without blanks and control characters (code points up to U+0020)
// at either end, the trimming texts typed or stored by users have always had.
QString TrimControls(const QString& text);
