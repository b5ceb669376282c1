#pragma once
// Integers as element attributes store them, read from their stored bytes
// without making a text of them first: every component carries several
// (its place, size and order), and a page holds thousands of components.
#include <cstdint>

// The stored bytes of an integer, read as XmlTextToInt64 reads their text:
// a sign, then decimal digits only, within 64 bits. Such text is ASCII, so
// the bytes need no conversion; anything else gives the default either way.
int64_t XmlUtf8ToInt64(const char* utf8, int64_t defaultValue);
