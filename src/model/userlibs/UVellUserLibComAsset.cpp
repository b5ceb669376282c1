#include "model/userlibs/UVellUserLibComAsset.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "model/document/UImageCacheStore.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UVellUserLib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sstream>

namespace {

// The library picture as a file of the image cache: the page then refers to
// a picture the project's save stores, never to the library's own file,
// which its owner may change or delete. Empty when the reference is not a
// safe library path or the file cannot be read or kept.
QString CachedPictureCopy(const QString& libFolder, const QString& ref)
{
    if (!TUserLibFormat::IsSafeImageRef(ref))
        return QString();
    QFile source(QDir(libFolder).filePath(QString(ref).replace(QLatin1Char('\\'), QLatin1Char('/'))));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    return TImageCacheStore::Keep(source.readAll(), QFileInfo(ref).suffix());
}

// pugixml's own walk follows sibling and parent links: no stack grows with
// the sheet's depth.
class TPictureResolver : public pugi::xml_tree_walker {
public:
    explicit TPictureResolver(const QString& libFolder) : FLibFolder(libFolder) {}
    bool for_each(pugi::xml_node& child) override
    {
        if (QLatin1String(child.name()) == QLatin1String("URL") && *child.text().get()) {
            const QString ref = QString::fromUtf8(child.text().get());
            child.text().set(CachedPictureCopy(FLibFolder, ref).toUtf8().constData());
        }
        return true;
    }

private:
    QString FLibFolder;
};

void ResolvePictures(pugi::xml_node node, const QString& libFolder)
{
    TPictureResolver resolver(libFolder);
    node.traverse(resolver);
}

} // namespace

QString TVellUserLibComAsset::DataFile() const
{
    return QDir(FLib->GetPath()).filePath(Info.ID + QStringLiteral(".xml"));
}

QString TVellUserLibComAsset::ThumbFile() const
{
    return QDir(FLib->GetPath()).filePath(QStringLiteral("thumbs/") + Info.ID + QStringLiteral(".png"));
}

bool TVellUserLibComAsset::CheckAsset() const
{
    return QFileInfo(DataFile()).isFile();
}

bool TVellUserLibComAsset::Load(const QString& id)
{
    if (!TUserLibFormat::IsSafeId(id))
        return false;
    Info.ID = id;
    return CheckAsset();
}


QString TVellUserLibComAsset::Data() const
{
    const auto deleted = [this] {
        QString text = MessageText(TVellMessageID::msgAssetLibraryHasBeanDeleted);
        return EKarvexError(text.replace(QStringLiteral("%s"), Info.Name));
    };
    if (!CheckAsset())
        throw deleted();
    pugi::xml_document doc;
    if (!TUserLibFormat::LoadXml(DataFile(), doc))
        throw deleted();
    ResolvePictures(doc, FLib->GetPath());
    pugi::xml_node root = doc.document_element();
    pugi::xml_node sheet = root.child("ComponentLib");
    if (!sheet)
        sheet = root.child("vellup");
    if (sheet) {
        for (const char* name : {"version", "platform"})
            if (!sheet.attribute(name) && root.attribute(name))
                sheet.append_attribute(name).set_value(root.attribute(name).value());
    } else {
        sheet = root;
        if (QLatin1String(root.name()) == QLatin1String("ComponentLib")) {
            for (auto [name, value] : {std::pair{"version", "4.3"}, {"minAllowVersion", "4.3"}, {"platform", "MtMobile"}})
                if (!root.attribute(name))
                    root.append_attribute(name).set_value(value);
        }
    }
    pugi::xml_document out;
    if (QLatin1String(sheet.name()) == QLatin1String("vellup")) {
        // Older packages kept a component as a page: its controls sit one
        // level down, under "controls", where a paste would not look.
        pugi::xml_node lib = out.append_child("ComponentLib");
        for (const char* name : {"version", "platform"})
            lib.append_attribute(name).set_value(sheet.attribute(name).value());
        for (pugi::xml_node control : sheet.child("controls").children())
            lib.append_copy(control);
    } else {
        out.append_copy(sheet);
    }
    std::ostringstream text;
    out.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(text.str());
}
