/*
 * Streams a zip archive to a sink while building its directory on the side. Add sends an entry's
 * local header and data at once and appends the matching central record to FDirectory; Finish
 * sends that directory with the end record behind it. FWritten counts the bytes sent so far and so
 * supplies every offset, which is why all output goes through Put.
 */
#include "ZipWriter.h"

#include "ZipRecords.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <zlib.h>

#include <stdexcept>
#include <utility>

namespace PlvService {

namespace {

// Writes the lowest byte first, as zip requires: 0x0800 in two bytes becomes 00 08.
void OutPut(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// Unix seconds as a zip entry's DOS time and date (local time, as zip tools
// read it); 0 for no time at all.
uint32_t OutDosTime(qint64 unixSeconds)
{
    if (unixSeconds <= 0)
        return 0;
    const QDateTime when = QDateTime::fromSecsSinceEpoch(unixSeconds).toLocalTime();
    const QDate date = when.date();
    const QTime time = when.time();
    // The DOS year has seven bits counted from 1980, so 2107 is the last it can hold.
    if (date.year() < 1980 || date.year() > 2107)
        return 0;
    const uint32_t dosDate = uint32_t(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
    // Seconds are kept in steps of two to fit five bits: 45 is stored as 22 and reads back as 44.
    const uint32_t dosTime = uint32_t((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    // With the date in the high half, writing the value lowest byte first puts the time before the
    // date, the order the headers need.
    return (dosDate << 16) | dosTime;
}

} // namespace

TZipWriter::TZipWriter(TSink sink, qint64 time) : FSink(std::move(sink)), FDosTime(OutDosTime(time))
{
}

size_t TZipWriter::HeaderBytes(const QString& name)
{
    // A UTF-16 unit takes at most three bytes in UTF-8, and the name is written in both headers:
    // ten characters give 30 + 46 + 60 = 136.
    return ZipRecord::LocalSize + ZipRecord::CentralSize + 2 * 3 * size_t(name.size());
}

void TZipWriter::Put(const std::string& bytes)
{
    FSink(bytes.data(), bytes.size());
    FWritten += bytes.size();
}

void TZipWriter::Add(const QString& name, int method, uint32_t crc, uint32_t size, const std::string& data)
{
    const QByteArray utf8 = name.toUtf8();
    // No zip64: offsets and sizes are 32 bits.
    if (FWritten + data.size() + size_t(utf8.size()) + ZipRecord::LocalSize > UINT32_MAX)
        throw std::runtime_error("the archive would pass 4 GiB");
    // Taken before Put moves FWritten on, so it points at this entry's local header.
    const uint32_t offset = uint32_t(FWritten);
    const uint32_t compressed = uint32_t(data.size());
    std::string header;
    // Local header: version 20, flag bit 11 (UTF-8 names).
    OutPut(header, ZipRecord::LocalSignature, 4); OutPut(header, 20, 2); OutPut(header, 0x0800, 2); OutPut(header, uint32_t(method), 2);
    OutPut(header, FDosTime, 4); OutPut(header, crc, 4); OutPut(header, compressed, 4); OutPut(header, size, 4);
    OutPut(header, uint32_t(utf8.size()), 2); OutPut(header, 0, 2);
    header.append(utf8.constData(), size_t(utf8.size()));
    Put(header);
    Put(data);
    std::string& directory = FDirectory;
    OutPut(directory, ZipRecord::CentralSignature, 4); OutPut(directory, 20, 2); OutPut(directory, 20, 2); OutPut(directory, 0x0800, 2);
    OutPut(directory, uint32_t(method), 2); OutPut(directory, FDosTime, 4); OutPut(directory, crc, 4); OutPut(directory, compressed, 4);
    OutPut(directory, size, 4); OutPut(directory, uint32_t(utf8.size()), 2); OutPut(directory, 0, 2); OutPut(directory, 0, 2);
    // Disk number and attributes stay zero; the last value is the offset by which a reader finds
    // the local header.
    OutPut(directory, 0, 2); OutPut(directory, 0, 2); OutPut(directory, 0, 4); OutPut(directory, offset, 4);
    directory.append(utf8.constData(), size_t(utf8.size()));
    ++FCount;
}

void TZipWriter::AddStored(const QString& name, const std::string& bytes)
{
    const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
    Add(name, Stored, crc, uint32_t(bytes.size()), bytes);
}

void TZipWriter::Finish()
{
    // Start and size must be read before the end record is joined to the directory and Put
    // advances the count.
    const uint32_t directoryStart = uint32_t(FWritten);
    const uint32_t directorySize = uint32_t(FDirectory.size());
    std::string end = std::move(FDirectory);
    FDirectory.clear();
    OutPut(end, ZipRecord::EndSignature, 4); OutPut(end, 0, 2); OutPut(end, 0, 2);
    // The count appears twice: entries on this disk and entries in total, equal in a single-part
    // archive.
    OutPut(end, FCount, 2); OutPut(end, FCount, 2);
    OutPut(end, directorySize, 4); OutPut(end, directoryStart, 4); OutPut(end, 0, 2);
    Put(end);
}

} // namespace PlvService
