#pragma once
// The one way the service reads JSON that a client sent, whether it came as
// the body, inside a form field or as an uploaded file: the nesting is
// measured by a linear scan before the parser sees the text, since the
// parser recurses once per level and a text nested a few hundred thousand
// levels deep would overflow a worker's stack and take the service down.
#include <QString>

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace PlvService {

class TJsonInput {
public:
    // False with error set (naming the depth limit or the parse error and
    // its offset) for text that is no JSON or nests too deeply.
    static bool Parse(rapidjson::Document& document, const char* text, size_t size, QString& error);
    static bool Parse(rapidjson::Document& document, const std::string& text, QString& error)
    {
        return Parse(document, text.data(), text.size(), error);
    }
    static bool Parse(rapidjson::Document& document, const QString& text, QString& error);
};

} // namespace PlvService
