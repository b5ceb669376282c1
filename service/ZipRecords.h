#pragma once
// The fixed parts of a zip archive's records, as every reader and writer of
// the service meets them: the four bytes that open each record and the size
// of each record before its variable fields.
#include <cstddef>
#include <cstdint>

namespace PlvService::ZipRecord {

constexpr uint32_t EndSignature = 0x06054b50;
constexpr uint32_t CentralSignature = 0x02014b50;
constexpr uint32_t LocalSignature = 0x04034b50;

constexpr size_t EndSize = 22;
constexpr size_t CentralSize = 46;
constexpr size_t LocalSize = 30;

} // namespace PlvService::ZipRecord
