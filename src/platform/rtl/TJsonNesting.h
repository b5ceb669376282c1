#pragma once
// How deeply a JSON text nests, found by one linear scan before any parser
// sees it: parsers, writers and tree walks recurse once per level, so a text
// nested a few hundred thousand levels deep would overflow the stack. The
// program and the local service refuse such texts alike.
#include <QtGlobal>

#include <cstddef>

constexpr int MaxJsonNesting = 512;

// The offset of the first "[" or "{" that opens a level deeper than
// maxDepth, or -1. Brackets inside strings do not count.
qsizetype JsonTooDeepAt(const char* text, size_t size, int maxDepth = MaxJsonNesting);
