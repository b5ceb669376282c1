/*
 * Holds two articles in memory and mirrors the received one in a small XML file, as the attributes
 * of one Item node under ServerBlog. The constructor fills the default article and then loads the
 * file; Save replaces the received article and writes the file again. When nothing can be loaded,
 * the received article's fields stay empty.
 */
#include "app/UBlogInfoManager.h"

#include "base/core/TextCoding.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <pugixml.hpp>

#include <sstream>

namespace {

QString Attribute(const pugi::xml_node& node, const char* name)
{
    // A missing attribute gives an empty string, because pugixml returns an empty value for it
    // rather than null.
    return QString::fromUtf8(node.attribute(name).value());
}

} // namespace

TBlogInfoManager::TBlogInfoManager(const QString& folder) : FFolder(folder)
{
    QDir().mkpath(FFolder);
    FDefaultItem.FURL = QStringLiteral("https://www.plotvane.com/blog");
    FDefaultItem.FTitle = QStringLiteral("Plotvane 3.2");
    FDefaultItem.FDescription = QStringLiteral("Coming in this Summer with Five Amazing Features.");
    FDefaultItem.FImageURL = QStringLiteral("Resource_images_blog_logo");
    FDefaultItem.FLanguage = Language();
    Load();
}

QString TBlogInfoManager::CacheFile() const
{
    return QDir(FFolder).filePath(QStringLiteral("index.xml"));
}

void TBlogInfoManager::Load()
{
    QFile file(CacheFile());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    pugi::xml_document document;
    if (!document.load_buffer(data.constData(), size_t(data.size())))
        return;
    // The chain needs no check in between: child() on a null node gives another null node, so a
    // missing ServerBlog also ends at the test below.
    const pugi::xml_node item = document.child("ServerBlog").child("Item");
    if (!item)
        return;
    FLastServerItem.FURL = Attribute(item, "URL");
    // Title and description are stored URL-encoded, so this decoding must stay paired with the
    // encoding in Save.
    FLastServerItem.FTitle = URLDecodeSafe(Attribute(item, "title"));
    FLastServerItem.FDescription = URLDecodeSafe(Attribute(item, "description"));
    FLastServerItem.FImageURL = Attribute(item, "imageURL");
    FLastServerItem.FLanguage = Attribute(item, "language");
}

void TBlogInfoManager::Save(const QString& title, const QString& description, const QString& imageURL, const QString& url)
{
    // The order follows the struct's fields, not the parameters: url comes last in the call but
    // first here.
    FLastServerItem = TBlogInfoItem{url, title, description, imageURL, Language()};
    pugi::xml_document document;
    pugi::xml_node item = document.append_child("ServerBlog").append_child("Item");
    item.append_attribute("URL") = url.toUtf8().constData();
    item.append_attribute("title") = URLEncodeSafe(title).toUtf8().constData();
    item.append_attribute("description") = URLEncodeSafe(description).toUtf8().constData();
    item.append_attribute("imageURL") = imageURL.toUtf8().constData();
    item.append_attribute("language") = Language().toUtf8().constData();
    std::ostringstream text;
    document.save(text);
    QDir().mkpath(FFolder);
    // QSaveFile writes to a temporary file and replaces the old cache only at commit, so an
    // interrupted write leaves the previous article readable.
    QSaveFile file(CacheFile());
    if (!file.open(QIODevice::WriteOnly))
        return;
    const std::string bytes = text.str();
    file.write(bytes.data(), qint64(bytes.size()));
    file.commit();
}
