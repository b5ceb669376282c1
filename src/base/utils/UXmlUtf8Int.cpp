#include "base/utils/UXmlUtf8Int.h"

#include <charconv>
#include <system_error>

int64_t XmlUtf8ToInt64(const char* utf8, int64_t defaultValue)
{
    const char* end = utf8;
    if (*end == '+' || *end == '-')
        ++end;
    const char* const digits = end;
    // Up to 18 digits cannot leave 64 bits: they are summed on the way,
    // and only longer numbers are left to the checked conversion.
    uint64_t sum = 0;
    while (*end >= '0' && *end <= '9')
        sum = sum * 10 + uint64_t(*end++ - '0');
    if (end == digits || *end != 0)
        return defaultValue;
    if (end - digits <= 18)
        return *utf8 == '-' ? -int64_t(sum) : int64_t(sum);
    // from_chars takes a minus sign but no plus sign.
    const char* const from = *utf8 == '+' ? utf8 + 1 : utf8;
    int64_t value = 0;
    const std::from_chars_result result = std::from_chars(from, end, value, 10);
    return result.ec == std::errc() && result.ptr == end ? value : defaultValue;
}
