#pragma once
// The name of an element's child as code asks for it many times over: reading
// and writing a component looks up dozens of property names, nearly all of
// them written in the source. A name written in the source becomes a key at
// compile time, its hash and UTF-8 bytes ready before the program runs; a name
// made at run time becomes a key hashed once where it is passed. Either way a
// key stands for the same text, and so finds the same child and the same
// default, as the QString of that text does.
//
// A run-time key refers to the QString it was made from: keys are passed to
// a call and never kept beyond it.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

class TXmlKey {
public:
    // The hash of a text, over its UTF-16 code units; the hash of an ASCII
    // text is the same over its bytes.
    static constexpr uint32_t HashBasis = 2166136261u;
    static constexpr uint32_t HashPrime = 16777619u;
    static constexpr uint32_t HashStep(uint32_t hash, char16_t unit) { return (hash ^ unit) * HashPrime; }

    // A name written in the source, in UTF-8 (a malformed one does not
    // compile). The literal outlives every use of the key. Implicit, so that
    // a literal is passed where a name is asked for.
    template <std::size_t N>
    consteval TXmlKey(const char (&utf8)[N])
        : FUtf8(utf8), FSize(qsizetype(N - 1)), FHash(HashOfUtf8(utf8, N - 1)), FPlain(IsPlainUtf8(utf8, N - 1))
    {
    }
    // A name made at run time; the text must outlive the key. Implicit, so
    // that any QString still names a child as it did.
    TXmlKey(const QString& text);

    uint32_t Hash() const { return FHash; }
    // ASCII without NUL: its bytes and its text then match one for one, and
    // it names a stored element exactly when the bytes are equal.
    bool IsPlain() const { return FPlain; }
    // The UTF-8 bytes when the key comes from the source, else nullptr.
    const char* Literal() const { return FUtf8; }
    // The number of those bytes (0 for a key made at run time).
    qsizetype Size() const { return FSize; }
    // The text the key stands for.
    QString Text() const;

    // Whether the stored name of an element (UTF-8, ending at its NUL) is
    // this name, as XmlNameEquals answers it for the text.
    bool NamesStored(const char* utf8) const;
    // Whether the text is this name, exactly.
    bool Equals(const QString& text) const;

private:
    static constexpr uint32_t HashOfUtf8(const char* utf8, std::size_t size);
    static constexpr bool IsPlainUtf8(const char* utf8, std::size_t size);

    const char* FUtf8 = nullptr;
    const QString* FText = nullptr;
    qsizetype FSize = 0;
    uint32_t FHash = HashBasis;
    bool FPlain = false;
};

constexpr bool TXmlKey::IsPlainUtf8(const char* utf8, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(utf8[i]) >= 0x80 || utf8[i] == 0)
            return false;
    return true;
}

// Decodes the bytes into the UTF-16 units a QString of them holds, so that a
// name written with characters beyond ASCII hashes as its run-time text does.
constexpr uint32_t TXmlKey::HashOfUtf8(const char* utf8, std::size_t size)
{
    uint32_t hash = HashBasis;
    for (std::size_t i = 0; i < size;) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        if (length == 0 || i + length > size)
            throw std::invalid_argument("malformed UTF-8 in a name");
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                throw std::invalid_argument("malformed UTF-8 in a name");
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            throw std::invalid_argument("malformed UTF-8 in a name");
        if (code >= 0x10000) {
            hash = HashStep(hash, char16_t(0xD800 + ((code - 0x10000) >> 10)));
            hash = HashStep(hash, char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            hash = HashStep(hash, char16_t(code));
        }
        i += length;
    }
    return hash;
}
