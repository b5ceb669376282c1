#pragma once
// Parses JSON from outside (replies, settings files) into a document with a
// number reader of our own. RapidJSON 1.1.0's full-precision number parser
// crashes on some long numbers with large exponents (a 63-digit mantissa with
// e-350 is enough); its default parser rounds long mantissas. Here the
// library only finds where each number ends and the standard library
// converts it, correctly rounded.
#include <rapidjson/document.h>

#include <cstddef>

// Integers that fit 64 bits stay integers; other numbers become doubles, and
// a number too large for a double is refused (kParseErrorNumberTooBig). A
// number too small becomes zero of its sign. The caller checks nesting first.
rapidjson::ParseResult ParseJsonChecked(rapidjson::Document& document, const char* text, size_t size);
