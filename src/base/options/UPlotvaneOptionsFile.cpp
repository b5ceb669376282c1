/*
 * Turns the bytes of an options file into a TAppOption. LoadAppOptionFile calls ReadAppOptionFile,
 * which hands the bytes to ReadAppOptionText; there the text is converted to UTF-8, checked for
 * nesting, parsed, pruned against the member map and written out again as compact JSON for
 * TJsonSerializer. The pruning edits the parsed document in place, so it has to finish before the
 * text is rebuilt. Errors travel up as exceptions, and LoadAppOptionFile turns those from reading
 * into a log entry and default options.
 */
#include "base/options/UPlotvaneOptionsFile.h"
#include "base/core/NestingLimits.h"

#include "base/core/Logger.h"
#include "base/core/NumberText.h"
#include "base/core/OptionBase.h"
#include "base/serial/SerialJson.h"

#include <QFile>

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using rapidjson::Value;

// With these flags a number such as 12 arrives as the string "12", so its digits reach the
// conversion unrounded, and the parser keeps its own stack instead of recursing for each nesting
// level.
constexpr unsigned kSerializerParseFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag;

bool Converts(const Value& value, const TSerialType& type)
{
    // Containers are refused before ReadScalar sees them; a null still goes on to it.
    if (value.IsObject() || value.IsArray())
        return false;
    try {
        // An invalid variant and an EPlainError both count as not fitting; other exceptions pass
        // through to the caller.
        return TJsonSerializer::ReadScalar(value, type).isValid();
    } catch (const EPlainError&) {
        return false;
    }
}

class TOptionChecker {
public:
    // Filled in member map order, not in the order of the pairs in the document.
    QStringList Dropped;

    void CheckObject(Value& object, const QList<TMemberMap>& members, const QString& path)
    {
        // The walk follows the map, so names in the document that belong to no member stay in
        // place and are not reported.
        for (const TMemberMap& member : members) {
            const QByteArray name = member.NodeName.toUtf8();
            Value* value = FirstPair(object, name);
            if (!value || Fits(*value, member, path + member.NodeName))
                continue;
            EraseAll(object, name);
            Dropped << path + member.NodeName;
        }
    }

private:
    static Value* FirstPair(Value& object, const QByteArray& name)
    {
        // StringRef copies nothing, so the key is usable only while name lives.
        const auto it
            = object.FindMember(Value(rapidjson::StringRef(name.constData(), rapidjson::SizeType(name.size()))));
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    static void EraseAll(Value& object, const QByteArray& name)
    {
        const Value key(rapidjson::StringRef(name.constData(), rapidjson::SizeType(name.size())));
        // EraseMember moves the later pairs down and returns the position of the next one, so the
        // end is read anew on each pass and the iterator advances by hand only when nothing was
        // erased.
        for (auto it = object.MemberBegin(); it != object.MemberEnd();) {
            if (it->name == key)
                it = object.EraseMember(it);
            else
                ++it;
        }
    }

    // A container of the right kind fits even when parts inside it were dropped, so one bad entry
    // does not cost the whole list or object. The recursion goes only as deep as the member map,
    // whatever the document holds.
    bool Fits(Value& value, const TMemberMap& member, const QString& path)
    {
        if (member.isList) {
            if (!value.IsArray())
                return false;
            CheckItems(value, member, path);
            return true;
        }
        if (member.IsComplex()) {
            if (!value.IsObject())
                return false;
            CheckObject(value, member.List, path + QLatin1Char('/'));
            return true;
        }
        return Converts(value, member.Value);
    }

    void CheckItems(Value& array, const TMemberMap& member, const QString& path)
    {
        // kept is the position in the shrinking array and index the position in the original one,
        // so reported paths match the file. For [good, bad, good, bad] the paths [1] and [3] are
        // reported and kept ends at 2, the new size.
        rapidjson::SizeType kept = 0;
        for (int index = 0; kept < array.Size(); ++index) {
            Value& item = array[kept];
            const QString itemPath = QStringLiteral("%1[%2]").arg(path).arg(index);
            bool fits = false;
            if (!member.List.isEmpty()) {
                fits = item.IsObject();
                if (fits)
                    CheckObject(item, member.List, itemPath + QLatin1Char('/'));
            } else {
                fits = Converts(item, member.Item);
            }
            if (fits) {
                ++kept;
            } else {
                array.Erase(array.Begin() + kept);
                Dropped << itemPath;
            }
        }
    }
};

QByteArray CompactText(const Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Numbers were parsed as strings and so come out quoted, 12 as "12". Accept recurses through
    // nested values, so stack use grows with the depth of the document.
    value.Accept(writer);
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

std::unique_ptr<TAppOption> ReadAppOptionFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKarvexError(file.errorString());
    return ReadAppOptionText(file.readAll(), fileName);
}

} // namespace

std::unique_ptr<TAppOption> ReadAppOptionText(const QByteArray& bytes, const QString& fileName)
{
    const QByteArray text = SettingsTextToUtf8(bytes);
    rapidjson::Document document;
    CheckJsonNesting(text.constData(), size_t(text.size()));
    document.Parse<kSerializerParseFlags>(text.constData(), size_t(text.size()));
    if (document.HasParseError())
        throw EJsonError(QStringLiteral("Invalid JSON at offset %1: %2")
                             .arg(document.GetErrorOffset())
                             .arg(QString::fromUtf8(rapidjson::GetParseError_En(document.GetParseError()))));
    if (!document.IsObject())
        throw EJsonError(QStringLiteral("The options are not a JSON object"));
    const QMetaType type = QMetaType::fromType<TAppOption>();
    // The range expression runs once and has pruned the document before the first warning is
    // logged; the CompactText call below depends on that.
    for (const QString& path : DropUnreadableOptionPairs(document, type))
        TLogger::GetInstance()->Warn(
            QStringLiteral("The options file %1 holds a value that does not fit %2; its default is kept.")
                .arg(fileName, path));
    return TJsonSerializer(type).DeserializeAs<TAppOption>(CompactText(document));
}

QStringList DropUnreadableOptionPairs(rapidjson::Value& document, QMetaType rootType)
{
    EnsureOptionTypesRegistered();
    TTypeMapping mapping;
    mapping.Populate(rootType);
    TOptionChecker checker;
    // Anything but an object is left untouched and gives an empty list.
    if (document.IsObject())
        checker.CheckObject(document, mapping.Map.List, QString());
    return checker.Dropped;
}

std::unique_ptr<TAppOption> LoadAppOptionFile(const QString& fileName)
{
    std::unique_ptr<TAppOption> option;
    if (!QFile::exists(fileName)) {
        option = std::make_unique<TAppOption>();
    } else {
        QString error;
        try {
            option = ReadAppOptionFile(fileName);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Testing the pointer and not the error text also covers a null result from the
        // deserializer, in which case error is empty.
        if (!option) {
            option = std::make_unique<TAppOption>();
            const QString aside = KeepFileAside(fileName);
            if (aside.isEmpty()) {
                // Writing the defaults now would destroy the only copy.
                TLogger::GetInstance()->Error(QStringLiteral("The options file %1 cannot be read (%2) nor kept aside; "
                                                             "the defaults are used and the file is left as it is.")
                                                  .arg(fileName, error));
            } else {
                TLogger::GetInstance()->Error(QStringLiteral("The options file %1 cannot be read (%2); it was kept as "
                                                             "%3 and the defaults are used.")
                                                  .arg(fileName, error, aside));
                option->SaveToFile(fileName);
            }
        }
    }
    // Applied on every way out, so a value stored in the file is overridden. It comes after
    // SaveToFile, so defaults written during recovery carry the value that the TAppOption
    // constructor gave.
    option->ComponentSkinType = UPlotvaneOptionsTypes::TVellComponentSkinType::McWireframe;
    return option;
}
