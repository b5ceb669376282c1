/*
 * Keeps the recent icons in an XML file, with loading and saving both going through ReadEntries.
 * That helper reports failure by returning false, so a damaged file counts as having no entries
 * and the next save replaces it.
 */
#include "model/icons/UIconRecentImp.h"

#include "base/core/Logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <pugixml.hpp>

#include <cassert>
#include <sstream>

namespace {

bool ReadEntries(const QString& fileName, TIconRecentList& out)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())) || !doc.document_element())
        return false;
    // Element names are not checked, and a missing attribute yields an empty string instead of
    // rejecting the entry. Comments and other non-element nodes are skipped.
    for (const pugi::xml_node& node : doc.document_element().children()) {
        if (node.type() != pugi::node_element)
            continue;
        out.append({QString::fromUtf8(node.attribute("ID").value()),
                    QString::fromUtf8(node.attribute("libName").value())});
    }
    return true;
}

} // namespace

TIconRecentImp::TIconRecentImp(const QString& fileName) : FFilename(fileName)
{
    assert(!fileName.isEmpty());
}

void TIconRecentImp::LoadRecent(TIconRecentList& list)
{
    if (!QFileInfo::exists(FFilename))
        return;
    // Cleared only after the existence check, which is why a missing file keeps the caller's list
    // and an unreadable one empties it.
    list.clear();
    TIconRecentList read;
    if (ReadEntries(FFilename, read))
        list = read;
}

void TIconRecentImp::SaveRecent(const TIconRecentList& list)
{
    TIconRecentList entries = list;
    TIconRecentList old;
    if (QFileInfo::exists(FFilename) && ReadEntries(FFilename, old)) {
        // With A, B in the list and B, C in the file the result is A, B, C. Entries are equal only
        // if ID and library name both match.
        for (const TIconRecentData& entry : old)
            if (!entries.contains(entry))
                entries.append(entry);
    }
    // The oldest entries stand last and go first: 3 new icons before 40 different old ones make
    // 43, and the last 3 are dropped.
    while (entries.size() > MaxRecentCount)
        entries.removeLast();

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Assets");
    for (const TIconRecentData& entry : entries) {
        pugi::xml_node node = root.append_child("Asset");
        // pugixml copies the value, so the temporary UTF-8 bytes may end with the statement.
        node.append_attribute("libName") = entry.LibName.toUtf8().constData();
        node.append_attribute("ID") = entry.ID.toUtf8().constData();
    }
    std::ostringstream out;
    doc.save(out, "  ");
    const QByteArray bytes = QByteArray::fromStdString(out.str());

    // Through a temporary file: a failed write keeps the list the user had.
    QDir().mkpath(QFileInfo(FFilename).absolutePath());
    QSaveFile file(FFilename);
    // commit stands last, so a short write never reaches it and the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        TLogger::GetInstance()->Warn(QStringLiteral("The recent icons cannot be saved to %1.").arg(FFilename));
}
