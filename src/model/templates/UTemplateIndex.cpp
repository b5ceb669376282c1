/*
 * Converts the catalogue to and from an XML file whose root element "templates" holds entries and
 * three kinds of category items side by side. WriteEntry and ReadEntry mirror each other attribute
 * by attribute, as do WriteCategories and ReadCategories, so a name changed on one side must
 * change on the other or the value reads back as a default. Read fills the content from the file;
 * Write builds the text through ToXml and hands it over for saving.
 */
#include "model/templates/UTemplateIndex.h"

#include "platform/rtl/TSafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <sstream>

namespace {

// Times as ISO 8601 in UTC: a regional format read back under another
// locale (or after a settings change) would no longer match the service's
// time and every template would count as changed.
QString TimeText(const QDateTime& time)
{
    // 14:00 at two hours ahead of UTC is written as 12:00 with a Z. An invalid time becomes empty
    // text, which ReadTime turns into an invalid time again.
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString();
}

QDateTime ReadTime(const pugi::xml_node& node, const char* name)
{
    QDateTime time = QDateTime::fromString(QString::fromUtf8(node.attribute(name).as_string()), Qt::ISODate);
    if (time.isValid())
        time = time.toUTC();
    return time;
}

void SetText(pugi::xml_node& node, const char* name, const QString& value)
{
    // The UTF-8 bytes are a temporary that lives until the end of this statement; that is enough,
    // as pugixml copies the value.
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

QString Text(const pugi::xml_node& node, const char* name)
{
    // An absent attribute gives empty text, since as_string() then returns "".
    return QString::fromUtf8(node.attribute(name).as_string());
}

void WriteEntry(pugi::xml_node root, const TAbstractTemplate& t)
{
    pugi::xml_node node = root.append_child("templateItem");
    SetText(node, "templateType", TemplateTypeToName(t.TemplateType()));
    // Page templates store one pair of numbers and the other types another; the pair left out
    // reads back as 0.
    if (t.TemplateType() == TVellTemplateType::ttPageTemplate) {
        node.append_attribute("layoutID").set_value(t.LayoutID);
        node.append_attribute("functionID").set_value(t.FuncID);
    } else {
        node.append_attribute("pageCount").set_value(t.PageCount);
        node.append_attribute("categoryID").set_value(t.CategoryID);
    }
    SetText(node, "ID", t.ID);
    SetText(node, "title", t.Title);
    node.append_attribute("width").set_value(t.TemplateWidth);
    node.append_attribute("height").set_value(t.TemplateHeight);
    node.append_attribute("isLandscape").set_value(t.IsLandscape ? "True" : "False");
    SetText(node, "platform", PlatformToName(t.TemplatePlatform));
    SetText(node, "description", t.Description);
    SetText(node, "author", t.Author);
    SetText(node, "projectVersion", t.ProjectVersion);
    SetText(node, "pageVersion", t.PageVersion);
    SetText(node, "thumbURL", t.ThumbURL);
    SetText(node, "viewURL", t.ViewURL);
    SetText(node, "addTime", TimeText(t.AddTime));
    SetText(node, "updateTime", TimeText(t.UpdateTime));
}

TAbstractTemplate ReadEntry(const pugi::xml_node& node)
{
    // The type has to be known first, since it decides which pair of numbers is read.
    TAbstractTemplate t(NameToTemplateType(Text(node, "templateType")));
    if (t.TemplateType() == TVellTemplateType::ttPageTemplate) {
        t.LayoutID = node.attribute("layoutID").as_int();
        t.FuncID = node.attribute("functionID").as_int();
    } else {
        t.PageCount = node.attribute("pageCount").as_int();
        t.CategoryID = node.attribute("categoryID").as_int();
    }
    t.ID = Text(node, "ID");
    t.Title = Text(node, "title");
    t.TemplateWidth = node.attribute("width").as_int();
    t.TemplateHeight = node.attribute("height").as_int();
    // The exact spelling counts: "true" or an absent attribute reads as false.
    t.IsLandscape = Text(node, "isLandscape") == QLatin1String("True");
    t.TemplatePlatform = NameToPlatform(Text(node, "platform"));
    t.Description = Text(node, "description");
    t.Author = Text(node, "author");
    t.ProjectVersion = Text(node, "projectVersion");
    t.PageVersion = Text(node, "pageVersion");
    t.ThumbURL = Text(node, "thumbURL");
    t.ViewURL = Text(node, "viewURL");
    t.AddTime = ReadTime(node, "addTime");
    t.UpdateTime = ReadTime(node, "updateTime");
    return t;
}

void WriteCategories(pugi::xml_node root, const char* element, const QList<TTemplateTypeIDItem>& items)
{
    for (const TTemplateTypeIDItem& item : items) {
        pugi::xml_node node = root.append_child(element);
        node.append_attribute("ID").set_value(item.ID);
        SetText(node, "title", item.TypeTitle);
    }
}

QList<TTemplateTypeIDItem> ReadCategories(const pugi::xml_node& root, const char* element, TTemplateCategory kind)
{
    QList<TTemplateTypeIDItem> items;
    // The element name alone tells the kind in the file, so the caller has to pass the kind that
    // belongs to it.
    for (const pugi::xml_node& node : root.children(element))
        items.append({kind, node.attribute("ID").as_int(), Text(node, "title")});
    return items;
}

} // namespace

QString TTemplateIndex::FileName(const QString& templatesFolder)
{
    return templatesFolder + QStringLiteral("/index.xml");
}

TTemplateIndex::TReadResult TTemplateIndex::Read(const QString& templatesFolder, TTemplateIndexContent& content)
{
    // Cleared before anything can fail, so the early returns below leave no old entries behind.
    content = {};
    QFile file(FileName(templatesFolder));
    if (!file.exists())
        return TReadResult::Missing;
    // A file that exists but cannot be opened counts as damaged, not missing.
    if (!file.open(QIODevice::ReadOnly))
        return TReadResult::Damaged;
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        return TReadResult::Damaged;
    const pugi::xml_node root = doc.child("templates");
    // Well-formed XML with another root element ends here.
    if (!root)
        return TReadResult::Damaged;
    // children() picks by name, so elements of other names are skipped and the four groups may
    // stand in any order.
    for (const pugi::xml_node& node : root.children("templateItem"))
        content.Templates.append(ReadEntry(node));
    content.ProjectCategories = ReadCategories(root, "projectCategoryItem", TTemplateCategory::tcTemplate);
    content.SampleCategories = ReadCategories(root, "sampleCategoryItem", TTemplateCategory::tcSample);
    content.PageFunctions = ReadCategories(root, "pageFunctionItem", TTemplateCategory::tcPage);
    return TReadResult::Read;
}

QByteArray TTemplateIndex::ToXml(const TTemplateIndexContent& content)
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    // Has to agree with the encoding given to save() below, since a parser may go by this
    // declaration.
    decl.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = doc.append_child("templates");
    for (const TAbstractTemplate& t : content.Templates)
        WriteEntry(root, t);
    WriteCategories(root, "projectCategoryItem", content.ProjectCategories);
    WriteCategories(root, "sampleCategoryItem", content.SampleCategories);
    WriteCategories(root, "pageFunctionItem", content.PageFunctions);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

bool TTemplateIndex::Write(const QString& templatesFolder, const TTemplateIndexContent& content, QString* error)
{
    // The whole text is built in memory before the file is touched.
    return Rtl::WriteFileSafely(FileName(templatesFolder), ToXml(content), error);
}
