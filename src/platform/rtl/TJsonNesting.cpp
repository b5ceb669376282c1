/*
 * Tracks depth and an in-string flag byte by byte, without checking that brackets match in kind.
 */
#include "platform/rtl/TJsonNesting.h"

qsizetype JsonTooDeepAt(const char* text, size_t size, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (inString) {
            // The escaped byte is skipped, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" returns offset 2.
            if (++depth > maxDepth)
                return qsizetype(i);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return -1;
}
