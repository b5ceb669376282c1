/*
 * Writes the notice list to an XML file and reads it back, leaving the fields to each notice.
 * Saving builds the document in memory and hands over the finished bytes at once; loading appends
 * to the caller's list and accepts a document that breaks off part way.
 */
#include "base/web/UNoticeCache.h"
#include "base/core/NestingLimits.h"

#include "base/options/UAppFolders.h"
#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sstream>

QString NoticeCacheFile()
{
    return GetDataFolder() + QStringLiteral("/notice/notices.xml");
}

bool SaveNoticeCache(const TCustomNotices& notices, const QString& fileName)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node root = document.append_child("notices");
    for (const TNoticePtr& notice : notices)
        notice->SaveToXML(root.append_child("notice"));

    std::ostringstream text;
    document.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
    const std::string bytes = text.str();
    // The folder may be missing on a first save; mkpath also succeeds when it is already there.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return Rtl::WriteFileSafely(fileName, QByteArray::fromStdString(bytes));
}

bool LoadNoticeCache(const QString& fileName, TCustomNotices& notices)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    pugi::xml_document document;
    // On a parse error pugixml keeps the part it read, which is what we want.
    const pugi::xml_parse_result result = document.load_buffer(bytes.constData(), std::size_t(bytes.size()));
    // Checked before the first notice is read, so a file nested too deep adds nothing to the list.
    if (XmlNestingDepth(document) > MaxXmlNesting)
        return false;
    const pugi::xml_node root = document.child("notices");
    // Without the root, a file that parsed without error counts as an empty cache and gives true;
    // one with a parse error gives false.
    if (!root)
        return result.status == pugi::status_ok;
    for (pugi::xml_node element = root.child("notice"); element; element = element.next_sibling("notice")) {
        auto notice = std::make_shared<TCustomNotice>();
        notice->ParseFromXML(element);
        notices.Add(notice);
    }
    return true;
}
