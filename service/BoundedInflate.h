#pragma once
// Inflates a raw deflate stream from a client's archive in pieces, never
// trusting the size the archive declares: the output is filled only as bytes
// really come out, and stops at the declared size or the caller's limit,
// whichever is smaller. Room for the declared size is taken at once (so the
// bytes are never copied while they grow), but a page of it becomes resident
// only once bytes are written there: a tiny entry that declares hundreds of
// megabytes costs only what it inflates to.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace PlvService {

class TBoundedInflate {
public:
    // The inflated bytes, or nothing when the stream is damaged, ends before
    // `declared` bytes, would go beyond `declared`, or beyond `limit`.
    // consumedAll tells whether the stream ended exactly at the end of the
    // input, so that the input may be passed on as it is.
    static std::optional<std::string> Inflate(const char* data, size_t size, uint64_t declared, uint64_t limit,
                                              bool& consumedAll);
};

} // namespace PlvService
