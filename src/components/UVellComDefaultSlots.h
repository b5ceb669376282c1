#pragma once
// The defaults of one kind in one flat table: every property the kind has a
// default for takes a slot, and a name finds its slot by a hash of its length
// and a few of its characters, confirmed by comparing the whole name. Writing
// and reading a component look up dozens of names each; hashing every
// character of each (as a general hash table does) was a visible part of both.
// The table is filled while the defaults are loaded and only read afterwards,
// so any number of threads may look names up at once.
#include <QByteArray>
#include <QString>
#include <QStringView>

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
    const TVellComDefaultValue* Find(QStringView name) const;
    // Adds the name or replaces its default.
    void Set(const QString& name, const QString& text);
    int Count() const { return int(FValues.size()); }

private:
    static uint32_t NameHash(QStringView name);
    int FindSlot(QStringView name, uint32_t hash) const;
    void Grow();

    // The defaults in the order their names were first set.
    std::vector<TVellComDefaultValue> FValues;
    std::vector<QString> FNames;
    // Open addressing over a power-of-two table, at most half full: the index
    // into FValues plus one, 0 for a free slot.
    std::vector<uint32_t> FSlots;
};
