/*
 * Puts the depth check in front of rapidjson and turns either failure into one line of text with
 * its offset.
 */
#include "JsonInput.h"

#include "platform/rtl/TJsonNesting.h"

#include <QByteArray>

#include <rapidjson/error/en.h>

namespace PlvService {

bool TJsonInput::Parse(rapidjson::Document& document, const char* text, size_t size, QString& error)
{
    const qsizetype tooDeep = JsonTooDeepAt(text, size);
    if (tooDeep >= 0) {
        error = QStringLiteral("nested deeper than %1 levels (at offset %2)").arg(MaxJsonNesting).arg(tooDeep);
        return false;
    }
    document.Parse(text, size);
    if (document.HasParseError()) {
        error = QStringLiteral("%1 (at offset %2)")
                    .arg(QString::fromUtf8(rapidjson::GetParseError_En(document.GetParseError())))
                    .arg(document.GetErrorOffset());
        return false;
    }
    return true;
}

bool TJsonInput::Parse(rapidjson::Document& document, const QString& text, QString& error)
{
    // The document copies its strings while parsing, so it may outlive these bytes. An offset in
    // the error counts UTF-8 bytes, not the characters of the QString.
    const QByteArray utf8 = text.toUtf8();
    return Parse(document, utf8.constData(), size_t(utf8.size()), error);
}

} // namespace PlvService
