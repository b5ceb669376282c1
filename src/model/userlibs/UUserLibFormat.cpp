/*
 * Converts between the text in library files and the values the program works with, and tests
 * names before they become paths. Reading is lenient for single values, where a bad time or flag
 * falls back to a default, but strict for whole files: LoadXml goes through LoadXmlText, which
 * reports failure. SaveXml writes what XmlBytes produces. The functions are static and keep
 * nothing but their compiled patterns.
 */
#include "model/userlibs/UUserLibFormat.h"

#include "base/core/NestingLimits.h"
#include "base/core/TextCoding.h"
#include "platform/rtl/TSafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <sstream>

namespace {
const QString TimePattern = QStringLiteral("yyyy-MM-dd hh:mm:ss");
}

QString TUserLibFormat::TimeText(const QDateTime& time)
{
    QString text = time.toString(TimePattern);
    if (time.time() != QTime(0, 0))
        text += QLatin1Char(' ');
    return text;
}

// By hand: the general parser costs more than the rest of opening a
// library of thousands of components.
QDateTime TUserLibFormat::ParseTime(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("\\A(\\d{4})-(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)\\z"));
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    if (match.hasMatch()) {
        // The shape alone is not enough: "2024-02-30 10:00:00" matches it, but the date is not
        // valid, so the result is the current time.
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    return QDateTime::currentDateTime();
}

// "true" in any case and any non-zero whole number count as set, so "1" and "-1" are true. "0",
// "yes" and a missing attribute, whose value reads as empty, are false.
bool TUserLibFormat::ParseBool(const pugi::xml_attribute& attribute)
{
    const QString text = QString::fromUtf8(attribute.value()).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    return isNumber && number != 0;
}

QString TUserLibFormat::Attr(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

QString TUserLibFormat::DecodedAttr(const pugi::xml_node& node, const char* name)
{
    return URLDecodeSafe(Attr(node, name));
}

// The node is a handle passed by value, so the change reaches the document itself. An existing
// attribute is overwritten, never doubled.
void TUserLibFormat::SetAttr(pugi::xml_node node, const char* name, const QString& value)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.toUtf8().constData());
}

void TUserLibFormat::SetEncodedAttr(pugi::xml_node node, const char* name, const QString& value)
{
    SetAttr(node, name, URLEncodeSafe(value));
}

// The trailing "=" padding is kept: "a@b" gives "YUBi" and "a@bc" gives "YUBiYw==". Dropping it
// would change the folder name of existing accounts.
QString TUserLibFormat::GroupFolderName(const QString& email)
{
    if (email.isEmpty())
        return QString();
    return QString::fromLatin1(email.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

bool TUserLibFormat::IsSafeId(const QString& id)
{
    // The pattern ends in \z because $ would also accept a line break after the id.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_-]{1,64}\\z"));
    return pattern.match(id).hasMatch();
}

bool TUserLibFormat::IsSafeImageRef(const QString& ref)
{
    static const QRegularExpression pattern(QStringLiteral("\\Aimages[\\\\/][A-Za-z0-9_-]{1,64}\\.[A-Za-z0-9]{1,8}\\z"));
    return pattern.match(ref).hasMatch();
}

// The ".." test looks anywhere in the name, so "a..b" is refused while "a.b" passes. The length
// counts UTF-16 units, so a character outside the basic plane takes two.
bool TUserLibFormat::IsValidLibName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.size() > MaxNameLength)
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool TUserLibFormat::LoadXml(const QString& path, pugi::xml_document& doc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadXmlText(file.readAll(), doc);
}

bool TUserLibFormat::LoadXmlText(const QByteArray& bytes, pugi::xml_document& doc)
{
    // Deeper than a page may nest, a library's XML is unreadable: the code
    // that walks components recurses once per level.
    return doc.load_buffer(bytes.constData(), size_t(bytes.size())) && XmlNestingDepth(doc) <= MaxXmlNesting;
}

// A null image cannot be saved, and the result is then empty.
QByteArray TUserLibFormat::PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray TUserLibFormat::XmlBytes(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, XmlIndentFor(doc), pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

bool TUserLibFormat::SaveXml(const pugi::xml_document& doc, const QString& path)
{
    return Rtl::WriteFileSafely(path, XmlBytes(doc));
}
