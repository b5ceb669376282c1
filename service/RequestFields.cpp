/*
 * Turns an HTTP request into named text fields, held apart by origin: the query, the form or JSON
 * body, and uploaded files. FromRequest builds on FromParts, which parses the query and passes the
 * body to the reader for its content type. Lookups prefer the body over the query, except for the
 * token, which is taken from the query alone. SignedPairs chooses the set of fields that goes with
 * the signature.
 */
#include "RequestFields.h"

#include "JsonInput.h"

#include <httplib.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <cstring>

namespace PlvService {

namespace {

const QString KTokenKey = QStringLiteral("Token");

// Only text is lowercased, so prefix must be given in lowercase. Matching just the start accepts
// parameters behind the type, as in "application/json; charset=utf-8".
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// The first pair wins when a name is repeated. found is only ever set to true, so callers must
// start it at false.
QString FindIn(const TFieldPairs& pairs, const QString& name, bool& found)
{
    for (const auto& [key, value] : pairs) {
        if (key == name) {
            found = true;
            return value;
        }
    }
    return QString();
}

// Strings come back without quotes, anything else as compact JSON text: 5 gives "5", null gives
// "null" and [1, 2] gives "[1,2]".
QString JsonMemberText(const rapidjson::Value& value)
{
    if (value.IsString())
        return QString::fromUtf8(value.GetString(), value.GetStringLength());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return QString::fromUtf8(buffer.GetString(), buffer.GetSize());
}

} // namespace

// The second argument makes a plus sign a space: "a+b%2Fc" becomes "a b/c".
QString TRequestFields::DecodeComponent(const std::string& text)
{
    return QString::fromStdString(httplib::detail::decode_url(text, true));
}

// Splits first and decodes afterwards, so an encoded "&" or "=" stays inside its value. "a=1&&b"
// gives a with "1" and b with an empty value; "k=a=b" gives k with "a=b", as only the first "="
// separates.
TFieldPairs TRequestFields::ParseQueryText(const std::string& text)
{
    TFieldPairs pairs;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const std::size_t equals = piece.find('=');
            if (equals == std::string::npos)
                pairs.emplace_back(DecodeComponent(piece), QString());
            else
                pairs.emplace_back(DecodeComponent(piece.substr(0, equals)), DecodeComponent(piece.substr(equals + 1)));
        }
        // For the last piece end is the text's size, so start passes it and the loop ends.
        start = end + 1;
    }
    return pairs;
}

TRequestFields TRequestFields::FromParts(const std::string& target, const std::string& contentType, const std::string& body)
{
    TRequestFields fields;
    const std::size_t question = target.find('?');
    if (question != std::string::npos)
        fields.FQuery = ParseQueryText(target.substr(question + 1));
    fields.ReadBody(contentType, body);
    return fields;
}

TRequestFields TRequestFields::FromRequest(const httplib::Request& request)
{
    TRequestFields fields = FromParts(request.target, request.get_header_value("Content-Type"), request.body);
    fields.FRemote = QString::fromStdString(request.remote_addr);
    for (const auto& [name, part] : request.files) {
        // A multipart part without a file name is an ordinary form field; one with a name is an
        // upload, whose content is kept as raw bytes.
        if (part.filename.empty()) {
            fields.FForm.emplace_back(QString::fromStdString(name), QString::fromStdString(part.content));
        } else {
            fields.FFiles.push_back({QString::fromStdString(name), QString::fromStdString(part.filename),
                                     QString::fromStdString(part.content_type), part.content});
        }
    }
    return fields;
}

// Other content types add nothing here; multipart fields are added by FromRequest.
void TRequestFields::ReadBody(const std::string& contentType, const std::string& body)
{
    if (StartsWithNoCase(contentType, "application/x-www-form-urlencoded"))
        FForm = ParseQueryText(body);
    else if (StartsWithNoCase(contentType, "application/json"))
        ReadJsonBody(body);
}

// A failure is kept in FBodyError and leaves the form empty instead of throwing. Only top-level
// members become fields; nested objects and arrays are stored as JSON text.
void TRequestFields::ReadJsonBody(const std::string& body)
{
    rapidjson::Document document;
    QString error;
    if (!TJsonInput::Parse(document, body, error)) {
        FBodyError = QStringLiteral("Bad JSON body: ") + error;
        return;
    }
    if (!document.IsObject()) {
        FBodyError = QStringLiteral("Bad JSON body: an object is expected");
        return;
    }
    for (const auto& member : document.GetObject()) {
        FForm.emplace_back(QString::fromUtf8(member.name.GetString(), member.name.GetStringLength()),
                           JsonMemberText(member.value));
    }
}

QString TRequestFields::Value(const QString& name) const
{
    bool found = false;
    const QString fromForm = FindIn(FForm, name, found);
    // found, not an empty text, decides: a form field "x" with an empty value still hides "x=1" in
    // the query.
    return found ? fromForm : FindIn(FQuery, name, found);
}

bool TRequestFields::Has(const QString& name) const
{
    bool found = false;
    FindIn(FForm, name, found);
    if (!found)
        FindIn(FQuery, name, found);
    return found;
}

QString TRequestFields::Token() const
{
    bool found = false;
    return FindIn(FQuery, KTokenKey, found);
}

// With the signature in the form, the pairs are the form fields followed by each upload's field
// and file name, and the query is left out. Otherwise they are the query's pairs alone. Order and
// duplicates are kept.
TFieldPairs TRequestFields::SignedPairs() const
{
    bool inForm = false;
    FindIn(FForm, QLatin1String(TRequestSignature::KSignKey), inForm);
    if (!inForm)
        return FQuery;
    TFieldPairs pairs = FForm;
    for (const TUploadedFile& file : FFiles)
        pairs.emplace_back(file.Field, file.FileName);
    return pairs;
}

// Tells only that a signature field is present, even an empty one; it does not verify it.
bool TRequestFields::IsSigned() const
{
    bool found = false;
    FindIn(FForm, QLatin1String(TRequestSignature::KSignKey), found);
    if (!found)
        FindIn(FQuery, QLatin1String(TRequestSignature::KSignKey), found);
    return found;
}

} // namespace PlvService
