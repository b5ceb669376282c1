#pragma once
// Reading the JSON of the built-in component resources (default data and
// catalogue). Member names are found without regard to letter case and,
// where an object repeats a name, the first one answers; RapidJSON keeps
// members in their stored order and keeps the repeats, which the loaders
// rely on.
#include <rapidjson/document.h>

#include <QByteArray>
#include <QString>

namespace ComJson {

// Parses the text; raises EJsonError with the parser's message and offset.
rapidjson::Document Parse(const QByteArray& text);

// ASCII letters compared without case, every other byte exactly.
bool SameName(const rapidjson::Value& name, const char* other);

// The first member of that name (any letter case); nullptr when the value is
// no object or has no such member.
const rapidjson::Value* Find(const rapidjson::Value& object, const char* name);

QString ToQString(const rapidjson::Value& stringValue);

// Typed reads of a member; the default when it is absent or of another type.
QString Text(const rapidjson::Value& object, const char* name, const QString& def = QString());
qint64 Int(const rapidjson::Value& object, const char* name, qint64 def = 0);
double Float(const rapidjson::Value& object, const char* name, double def = 0);
bool Bool(const rapidjson::Value& object, const char* name, bool def = false);
const rapidjson::Value* Object(const rapidjson::Value& object, const char* name);
const rapidjson::Value* Array(const rapidjson::Value& object, const char* name);

} // namespace ComJson
