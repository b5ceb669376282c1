#include "BoundedInflate.h"

#include <zlib.h>

#include <algorithm>

namespace PlvService {

namespace {

// The output grows by at most this much at a time.
constexpr size_t KPiece = 256 * 1024;

} // namespace

std::optional<std::string> TBoundedInflate::Inflate(const char* data, size_t size, uint64_t declared, uint64_t limit,
                                                    bool& consumedAll)
{
    consumedAll = false;
    if (declared > limit || size > UINT32_MAX)
        return std::nullopt;
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    std::string out;
    // Room for the declared size at once, never copied while it grows: the
    // caller has counted the declared size against its limits, and pages of
    // it that are never written are never made resident.
    out.reserve(size_t(declared) + 1);
    int status = Z_OK;
    while (status == Z_OK) {
        // One byte beyond the declared size is room to notice a stream that
        // goes on longer than it said.
        const uint64_t room = declared + 1 - out.size();
        if (room == 0)
            break;
        const size_t piece = size_t(std::min<uint64_t>(room, KPiece));
        const size_t before = out.size();
        out.resize(before + piece);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        z.avail_out = uInt(piece);
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(before + piece - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            break; // the input ended before the stream did
    }
    consumedAll = z.avail_in == 0;
    inflateEnd(&z);
    if (status != Z_STREAM_END || out.size() != declared)
        return std::nullopt;
    return out;
}

} // namespace PlvService
