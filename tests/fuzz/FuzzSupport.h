#pragma once
// What every fuzz entry shares.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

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

} // namespace FuzzEntries
