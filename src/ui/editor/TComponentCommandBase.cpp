/*
 * Turns a component's XML element into a compact record and back. AddComponent and AddRecord pass
 * the text to AddEntry, which wraps it in a VellAsset element, reads its z-order, compresses it
 * with Pack and puts the entry in the list that derived commands replay. EntryControlsXml goes the
 * other way: it unpacks an entry, checks it and rewraps the element as a list of controls. Text or
 * records that cannot be read raise an error.
 */
#include "ui/editor/TComponentCommandBase.h"
#include "base/core/NestingLimits.h"

#include "base/core/Error.h"
#include "model/document/UZipEntryLimits.h"
#include "model/components/core/UVellComponent.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <sstream>

namespace {

QString PrintNode(const pugi::xml_node& node, unsigned flags)
{
    std::ostringstream out;
    node.print(out, "  ", flags);
    return QString::fromStdString(out.str());
}

// The low byte is written first by shifting, so a record has the same bytes on any processor:
// U+20AC becomes AC 20.
QByteArray Utf16LE(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QString FromUtf16LE(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    // The casts to uchar keep a byte such as 0xAC from being sign-extended into the high half; an
    // odd last byte is left out.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
    return text;
}

} // namespace

QString TComponentCommandBase::ComElementXml(TVellComponent& com)
{
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("control");
    com.ComPropertyToXML(element);
    return PrintNode(element, pugi::format_raw);
}

QByteArray TComponentCommandBase::Pack(const QString& text)
{
    const QByteArray raw = Utf16LE(text);
    // The buffer starts at the worst-case size; compress2 overwrites size with the length it
    // really wrote, which the resize below keeps.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                  uLong(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw EPlainError(QStringLiteral("Component record could not be compressed."));
    packed.resize(qsizetype(size));
    return packed;
}

QString TComponentCommandBase::Unpack(const QByteArray& source)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw EPlainError(QStringLiteral("Component record could not be read."));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source.constData()));
    stream.avail_in = uInt(source.size());
    QByteArray raw;
    char buffer[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        // Appended before the result is looked at, since the call that reports the end of the
        // stream can still deliver output.
        raw.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        // A record is a component sheet: held to the bound of any document
        // inflated from an archive, so a few packed bytes cannot ask for gigabytes.
        if (raw.size() > TZipEntryLimits::DocumentCap) {
            inflateEnd(&stream);
            throw EPlainError(QStringLiteral("Component record is larger than %1 bytes.").arg(TZipEntryLimits::DocumentCap));
        }
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break; // truncated stream: no more input yet not at its end
    }
    inflateEnd(&stream);
    // Only a stream that reached its end counts. Damaged, cut-off and empty input all get here
    // with another result, so unpacking an entry recorded without XML raises too.
    if (result != Z_STREAM_END)
        throw EPlainError(QStringLiteral("Component record is damaged."));
    return FromUtf16LE(raw);
}

QString TComponentCommandBase::EntryControlsXml(const TComEntry& entry)
{
    const QByteArray utf8 = Unpack(entry.Source).toUtf8();
    pugi::xml_document doc;
    if (!doc.load_buffer(utf8.constData(), size_t(utf8.size())))
        throw EPlainError(QStringLiteral("Component record is damaged."));
    CheckXmlNesting(doc, QStringLiteral("The component record"));
    pugi::xml_node control = doc.child("VellAsset").child("control");
    if (!control)
        throw EPlainError(QStringLiteral("Component record holds no component."));
    return QStringLiteral("<controls>") + PrintNode(control, pugi::format_raw) + QStringLiteral("</controls>");
}

void TComponentCommandBase::AddComponent(TVellComponent* com, const QString& content)
{
    if (com)
        AddEntry({com->TypeID(), com->GetGroupPathToRootGroup(), com->ID(), {}, 0}, content);
}

void TComponentCommandBase::AddRecord(const QString& groupPath, const QString& controlID, const QString& content)
{
    const QByteArray utf8 = content.toUtf8();
    pugi::xml_document parsed;
    // The outcome is not checked here: AddEntry parses the same text again and raises if it is
    // bad.
    parsed.load_buffer(utf8.constData(), size_t(utf8.size()));
    const QString typeID = QString::fromUtf8(parsed.document_element().attribute("controlTypeID").value());
    AddEntry({typeID, groupPath, controlID, {}, 0}, content);
}

void TComponentCommandBase::AddEntry(TComEntry entry, const QString& content)
{
    // Without XML there is no z-order to sort by, so the entry simply goes to the end.
    if (content.isEmpty()) {
        FList.append(entry);
        return;
    }
    const QByteArray utf8 = content.toUtf8();
    pugi::xml_document parsed;
    if (!parsed.load_buffer(utf8.constData(), size_t(utf8.size())) || !parsed.document_element())
        throw EPlainError(QStringLiteral("Component XML could not be read."));
    CheckXmlNesting(parsed, QStringLiteral("The component XML"));
    pugi::xml_document asset;
    pugi::xml_node root = asset.append_child("VellAsset");
    root.append_copy(parsed.document_element());
    const QString text = PrintNode(asset, pugi::format_indent | pugi::format_no_declaration);
    const pugi::xml_attribute zAttr = root.child("control").attribute("zOrder");
    bool ok = false;
    entry.ZOrder = QString::fromUtf8(zAttr.value()).trimmed().toInt(&ok);
    // A missing and a non-numeric z-order are both refused before the list is touched, so a failed
    // add leaves the entries as they were.
    if (!zAttr || !ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(zAttr.value())));
    if (text.isEmpty())
        return;
    entry.Source = Pack(text);
    qsizetype at = 0;
    // Stepping past equal values keeps them in the order added: with 1, 3, 3 in the list, a new 3
    // goes to index 3 and a new 2 to index 1. TAddCmd creates components in this order.
    while (at < FList.size() && FList[at].ZOrder <= entry.ZOrder)
        ++at;
    FList.insert(at, entry);
}
