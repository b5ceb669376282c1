#pragma once
// The CRC-32 of zip and gzip (the value zlib's crc32 gives), folded with
// carry-less multiplication where the processor has it: archives of tens of
// megabytes are checked as they are read, and the table-driven form took
// longer than reading the bytes.
#include <cstddef>
#include <cstdint>

// The CRC of data continued from crc (0 for a first block): for any split of
// a buffer, Crc32(Crc32(0, a), b) == Crc32(0, a + b).
uint32_t Crc32(uint32_t crc, const void* data, size_t size);
