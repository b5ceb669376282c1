#pragma once
// The defaults of one kind in one flat table: every property the kind has a
// default for takes a slot, and a name finds its slot by the hash its key
// carries, confirmed by comparing the whole name. Writing and reading a
// component look up dozens of names each, nearly all written in the source,
// whose keys were hashed when the program was compiled.
// The table is filled while the defaults are loaded and only read afterwards,
// so any number of threads may look names up at once.
#include "base/utils/UXmlKey.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// A default as the property bag reads and writes it: the text, the text read
// as each of the bag's value forms (reading a left-out value parses nothing),
// and for each form whether the bag writes exactly this text for that value
// (then a value equal to the form is the default without making its text).
struct TVellComDefaultValue {
    QString Text;
    bool AsBool = false;
    qint64 AsInteger = 0;
    float AsFloat = 0;
    bool BoolWritesText = false;
    bool IntegerWritesText = false;
    bool FloatWritesText = false;
    // The property's name as stored in the element.
    QByteArray Utf8Name;

    // The value with its forms as the bag reads and writes a stored text.
    static TVellComDefaultValue FromText(const QString& name, const QString& text);
};

class TVellComDefaultSlots {
public:
    // The default of that exact (case-sensitive) name, or nullptr.
    const TVellComDefaultValue* Find(const TXmlKey& name) const;
    // Adds the name or replaces its default.
    void Set(const QString& name, const QString& text);
    int Count() const { return int(FValues.size()); }

private:
    // Open addressing over a power-of-two table, at most half full. A slot
    // keeps its name's hash, so that probing past other names touches
    // neither them nor their values.
    struct TSlot {
        // The index into FValues plus one, 0 for a free slot.
        uint32_t Entry = 0;
        uint32_t Hash = 0;
    };

    // The slot holding the name, or the free slot where it would go.
    int FindSlot(const TXmlKey& name) const;
    bool NameAt(uint32_t entry, const TXmlKey& name) const;
    void Grow();

    // The defaults in the order their names were first set.
    std::vector<TVellComDefaultValue> FValues;
    std::vector<QString> FNames;
    // Whether each name is ASCII without NUL, so that its bytes (the value's
    // Utf8Name) stand for it exactly and a key's bytes compare with them.
    std::vector<char> FPlainNames;
    // The bytes of each plain name short enough to be kept in place (Size
    // NotKept otherwise): confirming a name then reads nothing beyond this
    // list, where the value's own bytes lie elsewhere in memory.
    struct TShortName {
        static constexpr uint8_t NotKept = 0xFF;
        char Bytes[23] = {};
        uint8_t Size = NotKept;
    };
    std::vector<TShortName> FShortNames;
    std::vector<TSlot> FSlots;
};
