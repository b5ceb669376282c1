/*
 * Compares a key with stored names and texts: a plain source key by its bytes, a run-time key
 * through its QString, and any other by a text decoded for the call.
 */
#include "base/utils/UXmlKey.h"

#include "base/utils/UXmlHelpers.h"

#include <cstring>

TXmlKey::TXmlKey(const QString& text) : FText(&text), FPlain(true)
{
    // One unit beyond ASCII, or a NUL, clears FPlain, yet hashing goes on to the end.
    for (const QChar c : text) {
        FHash = HashStep(FHash, c.unicode());
        if (c.unicode() >= 0x80 || c.unicode() == 0)
            FPlain = false;
    }
}

QString TXmlKey::Text() const
{
    return FText ? *FText : QString::fromUtf8(FUtf8, FSize);
}

bool TXmlKey::NamesStored(const char* utf8) const
{
    // strncmp stops at the stored name's end, which may come first.
    if (FUtf8 && FPlain)
        return std::strncmp(utf8, FUtf8, size_t(FSize)) == 0 && utf8[FSize] == 0;
    return XmlNameEquals(utf8, FText ? QStringView(*FText) : QStringView(Text()));
}

bool TXmlKey::Equals(const QString& text) const
{
    if (FText)
        return *FText == text;
    if (FPlain)
        return text == QLatin1StringView(FUtf8, FSize);
    return text == Text();
}
