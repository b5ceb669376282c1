#include "base/core/Crc32.h"

#include <zlib.h>

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define PLV_CRC_CLMUL 1
#include <immintrin.h>
#endif

namespace {

uint32_t TableCrc(uint32_t crc, const unsigned char* data, size_t size)
{
    return uint32_t(crc32_z(crc, data, size));
}

#ifdef PLV_CRC_CLMUL

// Folds the CRC register through the buffer 64 bytes at a time, four
// 128-bit lanes in parallel, then reduces the lanes to 32 bits (Barrett
// reduction). The constants are powers of x modulo the reflected zip
// polynomial: each folds a lane forward by 512 bits (k1, k2), by 128 bits
// (k3, k4), by 64 and 32 bits (k4, k5), and the last pair is the polynomial
// and its Barrett quotient.
#define PLV_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

PLV_CLMUL_TARGET inline __m128i Fold(__m128i lane, __m128i constants, __m128i next)
{
    const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

PLV_CLMUL_TARGET inline __m128i Load(const unsigned char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The four lanes that stand for the last 64 bytes folded into one, then
// the rest of the buffer (fewer than 64 bytes, a multiple of 16) folded in,
// reduced to the register (not inverted).
PLV_CLMUL_TARGET uint32_t Reduce(__m128i x1, __m128i x2, __m128i x3, __m128i x4, const unsigned char* p, size_t size)
{
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i poly = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    x1 = Fold(x1, k3k4, x2);
    x1 = Fold(x1, k3k4, x3);
    x1 = Fold(x1, k3k4, x4);
    for (; size >= 16; p += 16, size -= 16)
        x1 = Fold(x1, k3k4, Load(p));

    // 128 bits to 64, then to 32 with the 32 zero bits the CRC appends.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(k3k4, x1, 0x01));
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00));
    // Barrett reduction to the 32-bit remainder.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(t, x1), 1));
}

// The register (not inverted) after size bytes; size is at least 64 and a
// multiple of 16.
PLV_CLMUL_TARGET uint32_t FoldedCrc(uint32_t crc, const unsigned char* p, size_t size)
{
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = Load(p + 16);
    __m128i x3 = Load(p + 32);
    __m128i x4 = Load(p + 48);
    p += 64;
    size -= 64;
    for (; size >= 64; p += 64, size -= 64) {
        x1 = Fold(x1, k1k2, Load(p));
        x2 = Fold(x2, k1k2, Load(p + 16));
        x3 = Fold(x3, k1k2, Load(p + 32));
        x4 = Fold(x4, k1k2, Load(p + 48));
    }
    return Reduce(x1, x2, x3, x4, p, size);
}

// The same with sixteen lanes in four 512-bit registers, 256 bytes a step
// (k6, k7 fold a lane forward by 2048 bits), where the processor multiplies
// 512-bit registers.
#define PLV_WIDE_TARGET __attribute__((target("avx512f,vpclmulqdq,pclmul,sse4.1")))

PLV_WIDE_TARGET inline __m512i WideFold(__m512i lanes, __m512i constants, __m512i next)
{
    const __m512i low = _mm512_clmulepi64_epi128(lanes, constants, 0x00);
    const __m512i high = _mm512_clmulepi64_epi128(lanes, constants, 0x11);
    return _mm512_ternarylogic_epi64(low, high, next, 0x96); // low ^ high ^ next
}

PLV_WIDE_TARGET inline __m512i WideLoad(const unsigned char* at)
{
    return _mm512_loadu_si512(at);
}

// size is at least 256 and a multiple of 16.
PLV_WIDE_TARGET uint32_t WideFoldedCrc(uint32_t crc, const unsigned char* p, size_t size)
{
    const __m512i k6k7 = _mm512_broadcast_i32x4(_mm_set_epi64x(0x1322d1430, 0x11542778a));
    const __m512i k1k2 = _mm512_broadcast_i32x4(_mm_set_epi64x(0x1c6e41596, 0x154442bd4));
    __m512i z1 = _mm512_xor_si512(WideLoad(p), _mm512_zextsi128_si512(_mm_cvtsi32_si128(int(crc))));
    __m512i z2 = WideLoad(p + 64);
    __m512i z3 = WideLoad(p + 128);
    __m512i z4 = WideLoad(p + 192);
    p += 256;
    size -= 256;
    for (; size >= 256; p += 256, size -= 256) {
        z1 = WideFold(z1, k6k7, WideLoad(p));
        z2 = WideFold(z2, k6k7, WideLoad(p + 64));
        z3 = WideFold(z3, k6k7, WideLoad(p + 128));
        z4 = WideFold(z4, k6k7, WideLoad(p + 192));
    }
    z1 = WideFold(z1, k1k2, z2);
    z1 = WideFold(z1, k1k2, z3);
    z1 = WideFold(z1, k1k2, z4);
    for (; size >= 64; p += 64, size -= 64)
        z1 = WideFold(z1, k1k2, WideLoad(p));
    return Reduce(_mm512_extracti32x4_epi32(z1, 0), _mm512_extracti32x4_epi32(z1, 1),
                  _mm512_extracti32x4_epi32(z1, 2), _mm512_extracti32x4_epi32(z1, 3), p, size);
}

// Below this the 512-bit start-up and reduction cost more than they save.
constexpr size_t WideMinimum = 1024;

bool HasClmul()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

bool HasWideClmul()
{
    static const bool has = HasClmul() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
    return has;
}

#endif

} // namespace

uint32_t Crc32(uint32_t crc, const void* data, size_t size)
{
    auto p = static_cast<const unsigned char*>(data);
#ifdef PLV_CRC_CLMUL
    if (size >= 64 && HasClmul()) {
        const size_t folded = size & ~size_t(15);
        crc = ~(folded >= WideMinimum && HasWideClmul() ? WideFoldedCrc(~crc, p, folded) : FoldedCrc(~crc, p, folded));
        p += folded;
        size -= folded;
    }
#endif
    return size > 0 ? TableCrc(crc, p, size) : crc;
}
