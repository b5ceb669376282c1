#pragma once
// What every fuzz entry shares.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

namespace FuzzEntries {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Bad input raises; that is the readers' way to refuse it.
template <class F>
inline void Quietly(F&& work)
{
    try {
        work();
    } catch (const std::exception&) {
    }
}

// A rule that held for no input may break: a refusal taken as success, a
// file placed outside its folder. Ends the run like a crash, so that the
// fuzzer keeps the input and the replay test fails on it.
inline void Expect(bool holds, const char* rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz rule broken: %s\n", rule);
    std::abort();
}

// The parts of an input that carries two texts, split at its first NUL
// byte (the second empty when there is none).
inline std::pair<QByteArray, QByteArray> SplitAtNul(const QByteArray& bytes)
{
    const qsizetype at = bytes.indexOf('\0');
    if (at < 0)
        return {bytes, QByteArray()};
    return {bytes.left(at), bytes.mid(at + 1)};
}

} // namespace FuzzEntries
