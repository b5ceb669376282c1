/*
 * Parses JSON text into a rapidjson document while converting the numbers itself. The reader
 * delivers each number as raw text to a handler, which tries a signed integer, then an unsigned
 * one, then a double, and forwards the result to the document along with all other events. A
 * number too large for a double stops the parse with its own error code, while one too small
 * becomes zero.
 */
#include "base/core/CheckedJsonParse.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cstdint>
#include <system_error>

namespace {

// Forwards every event to the document, the numbers converted on the way.
class TNumberConvertingHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TNumberConvertingHandler> {
public:
    // The document is only referenced and has to outlive the handler.
    explicit TNumberConvertingHandler(rapidjson::Document& target) : FTarget(target) {}

    bool Null() { return FTarget.Null(); }
    bool Bool(bool b) { return FTarget.Bool(b); }
    bool String(const char* str, rapidjson::SizeType length, bool copy) { return FTarget.String(str, length, copy); }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) { return FTarget.Key(str, length, copy); }
    bool StartObject() { return FTarget.StartObject(); }
    bool EndObject(rapidjson::SizeType count) { return FTarget.EndObject(count); }
    bool StartArray() { return FTarget.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { return FTarget.EndArray(count); }

    // The reader has checked the number's grammar already.
    bool RawNumber(const char* str, rapidjson::SizeType length, bool)
    {
        const char* end = str + length;
        // Integers go first because a double cannot hold every 64-bit value exactly.
        if (AsInteger(str, end))
            return true;
        double value = 0;
        const std::from_chars_result read = std::from_chars(str, end, value);
        // Text left over is an error here, but an out-of-range result is sorted out below, as it
        // may still be acceptable.
        if (read.ptr != end && read.ec != std::errc::result_out_of_range)
            return Refuse(rapidjson::kParseErrorNumberMissFraction);
        if (read.ec == std::errc::result_out_of_range) {
            if (!TinyNumber(str, end))
                return Refuse(rapidjson::kParseErrorNumberTooBig);
            // from_chars leaves the value unset when out of range, so zero is chosen here with the
            // sign kept: -1e-400 becomes -0.0.
            value = *str == '-' ? -0.0 : 0.0;
        }
        return FTarget.Double(value);
    }

    rapidjson::ParseErrorCode Refused() const { return FRefused; }

private:
    // False means that the caller should try a double. That covers a fraction or exponent, and
    // also plain digits beyond 64 bits, such as 18446744073709551616.
    bool AsInteger(const char* str, const char* end)
    {
        for (const char* c = str; c != end; ++c) {
            if (*c == '.' || *c == 'e' || *c == 'E')
                return false;
        }
        int64_t signedValue = 0;
        std::from_chars_result read = std::from_chars(str, end, signedValue);
        if (read.ec == std::errc() && read.ptr == end)
            return FTarget.Int64(signedValue);
        // Reached by values above the int64 maximum, such as 9223372036854775808. A negative
        // number below the int64 minimum fails here as well, since an unsigned read accepts no
        // minus sign.
        uint64_t unsignedValue = 0;
        read = std::from_chars(str, end, unsignedValue);
        if (read.ec == std::errc() && read.ptr == end)
            return FTarget.Uint64(unsignedValue);
        return false;
    }

    // Out of range because the number lies below the smallest double rather
    // than above the largest: its first significant digit sits right of the
    // decimal point once the exponent is applied.
    static bool TinyNumber(const char* str, const char* end)
    {
        long digits = 0;          // mantissa digits read
        long pointAt = -1;        // digits before the decimal point
        // Index of the first nonzero digit, counted without the decimal point; -1 while there is
        // none.
        long firstSignificant = -1;
        const char* c = *str == '-' ? str + 1 : str;
        for (; c != end && *c != 'e' && *c != 'E'; ++c) {
            if (*c == '.') {
                pointAt = digits;
                continue;
            }
            if (*c != '0' && firstSignificant < 0)
                firstSignificant = digits;
            ++digits;
        }
        // Without a decimal point, all digits stand before it.
        if (pointAt < 0)
            pointAt = digits;
        long exponent = 0;
        if (c != end) {
            ++c;
            const bool negative = *c == '-';
            if (*c == '-' || *c == '+')
                ++c;
            // Stops growing past 100000000, so the value stays at or below 1000000009 and fits a
            // 32-bit long however many digits follow.
            for (; c != end; ++c)
                exponent = exponent > 100000000 ? exponent : exponent * 10 + (*c - '0');
            exponent = negative ? -exponent : exponent;
        }
        // The sum is the power of ten of the first significant digit. For 0.001e-400 the point is
        // at 1 and the digit at 3, so 1 - 3 - 1 - 400 = -403 and the number is tiny; 1e400 gives 1
        // - 0 - 1 + 400 = 400 and is too big.
        return firstSignificant >= 0 && pointAt - firstSignificant - 1 + exponent < 0;
    }

    bool Refuse(rapidjson::ParseErrorCode code)
    {
        // Returning false makes the reader stop with a general termination error, so the real
        // cause is kept here for ParseJsonChecked.
        FRefused = code;
        return false;
    }

    rapidjson::Document& FTarget;
    rapidjson::ParseErrorCode FRefused = rapidjson::kParseErrorNone;
};

} // namespace

rapidjson::ParseResult ParseJsonChecked(rapidjson::Document& document, const char* text, size_t size)
{
    rapidjson::ParseResult result;
    auto generate = [&](rapidjson::Document& target) {
        TNumberConvertingHandler handler(target);
        // Bounded by size, so the text needs no terminating null.
        rapidjson::MemoryStream bytes(text, size);
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseNumbersAsStringsFlag>(input, handler);
        // Puts the handler's cause in place of the general termination code and keeps the offset
        // at which the reader stopped.
        if (result.Code() == rapidjson::kParseErrorTermination && handler.Refused() != rapidjson::kParseErrorNone)
            result.Set(handler.Refused(), result.Offset());
        return !result.IsError();
    };
    // Populate takes over a value only when generate returns true. Clearing first means that a
    // failed parse leaves null, not the document's earlier content.
    document.SetNull();
    document.Populate(generate);
    return result;
}
