#pragma once
// Ini files. TCusIniFile is the ini interface with the typed readers and
// writers built on ReadString/WriteString; TMemoryIniFile keeps the whole
// file in memory and touches the disk only when asked to load or save.
// Sections nest by "\" in their names ("parent\child").
#include "base/core/FileReader.h"

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TCusIniFile {
public:
    virtual ~TCusIniFile() = default;

    virtual void WriteToStream(QIODevice& stream) = 0;
    virtual void ReadFromStream(QIODevice& stream) = 0;
    virtual QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const = 0;
    virtual void WriteString(const QString& section, const QString& ident, const QString& value) = 0;
    // Decimal, or hexadecimal after "$" or "0x"; anything else gives the default.
    virtual int32_t ReadInteger(const QString& section, const QString& ident, int32_t defaultValue) const;
    virtual void WriteInteger(const QString& section, const QString& ident, int32_t value);
    // An integer, non-zero meaning true; written as "1" or "0".
    virtual bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    virtual void WriteBool(const QString& section, const QString& ident, bool value);
    // "." as decimal separator in every locale.
    virtual double ReadFloat(const QString& section, const QString& name, double defaultValue) const;
    // "HH:mm:ss"; an unreadable text gives the default.
    virtual QTime ReadTime(const QString& section, const QString& name, const QTime& defaultValue) const;
    virtual void WriteFloat(const QString& section, const QString& name, double value);
    virtual void WriteTime(const QString& section, const QString& name, const QTime& value);
    // Names of the section's values; clears strings first.
    virtual void ReadSection(const QString& section, QStringList& strings) const = 0;
    // All section names; clears strings first.
    virtual void ReadSections(QStringList& strings) const = 0;
    // Appends the full name of every section starting with prefix (any case).
    virtual void ReadSections(const QString& prefix, QStringList& strings) const;
    // Appends the names of the sub-sections of section, relative to it; without
    // recurse only the direct ones.
    virtual void ReadSubSections(const QString& section, QStringList& strings, bool recurse) const;
    virtual void ReadSectionValues(const QString& section, QStringList& strings) const = 0;
    virtual void EraseSection(const QString& section) = 0;
    virtual void DeleteKey(const QString& section, const QString& ident) = 0;
    virtual bool ValueExists(const QString& section, const QString& ident) const;

    // Saving replaces the file only once the whole text is written. Failures
    // raise EKarvexError, a missing file to load EFileNotFoundError.
    void SaveToFile(const QString& fileName);
    void SaveToStream(QIODevice& stream);
    void LoadFromFile(const QString& fileName);
    void LoadFromStream(QIODevice& stream);

protected:
    virtual void ListSections(const QString& prefix, QStringList& strings, bool recurse, bool subSectionsOnly) const;
};

class TMemoryIniFile : public TCusIniFile {
public:
    // Without an encoding, loading takes the one of the byte-order mark (UTF-8
    // when there is none) and saving writes UTF-8 without a mark.
    TMemoryIniFile();
    explicit TMemoryIniFile(const TTextEncoding& encoding);
    ~TMemoryIniFile() override;

    using TCusIniFile::ReadSections;

    void WriteToStream(QIODevice& stream) override;
    void ReadFromStream(QIODevice& stream) override;
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
    void ReadSection(const QString& section, QStringList& strings) const override;
    void ReadSections(QStringList& strings) const override;
    void ReadSectionValues(const QString& section, QStringList& strings) const override;
    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& ident) override;
    bool ValueExists(const QString& section, const QString& ident) const override;

    void Clear();
    // Appends "[name]", the section's lines and an empty line per section.
    void GetStrings(QStringList& list) const;
    // Replaces everything by what the ini lines hold.
    void SetStrings(const QStringList& list);

    std::optional<TTextEncoding> Encoding() const { return FEncoding; }
    void SetEncoding(const std::optional<TTextEncoding>& encoding) { FEncoding = encoding; }

private:
    class TSection;

    QString Key(const QString& name) const;
    TSection* FindSection(const QString& name) const;
    TSection& AddSection(const QString& name);
    void InvalidateIndex() const;

    std::vector<std::unique_ptr<TSection>> FSections;
    // First section of each (folded) name; rebuilt lazily after removals.
    mutable QHash<QString, int> FSectionIndex;
    mutable bool FSectionIndexValid = true;
    std::optional<TTextEncoding> FEncoding;
    // Section and key names match in any letter case.
    static constexpr bool FCaseSensitive = false;
};
