/*
 * Holds the links between local projects and their cloud copies in a vector and mirrors it to one
 * XML file. The constructor loads the file once; from then on lookups scan the vector, and a
 * change to it rewrites the whole file. A record is identified by project ID and name together, so
 * the same ID under another name is a separate record. Removal by cloud copy goes by CloudID alone
 * and may take several records.
 */
#include "model/cloud/UCloudStateManager.h"

#include <algorithm>

#include "base/core/TextCoding.h"
#include "base/options/UAppFolders.h"
#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <sstream>

namespace {

const char* const KRoot = "plotvane_sync_record";

} // namespace

TCloudStateManager::TCloudStateManager(QString fileName) : FConfigName(std::move(fileName))
{
    LoadFromFile();
}

TCloudStateManager& TCloudStateManager::I()
{
    // Built on the first call, so the file is located and read then and not at program start.
    static TCloudStateManager instance(GetSyncRecordFile());
    return instance;
}

void TCloudStateManager::LoadFromFile()
{
    QFile file(FConfigName);
    // A file that cannot be opened leaves the list empty, which is the normal state before the
    // first save.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    // The parse result is not tested because pugixml keeps the nodes it read before an error.
    // Without the root element the loop below simply runs zero times.
    doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    for (const pugi::xml_node node : doc.child(KRoot).children("project")) {
        TCloudState state;
        state.ID = QString::fromUtf8(node.attribute("ID").value());
        state.CloudID = QString::fromUtf8(node.attribute("cloudID").value());
        // Only the exact text "True" counts. SaveToFile leaves the attribute out for false, and a
        // missing one reads as empty text.
        state.IsNeedPushWhenClosing = QString::fromUtf8(node.attribute("isNeedPushWhenClosing").value()) == QLatin1String("True");
        state.Version = node.attribute("version").as_llong(0);
        state.ProjectName = URLDecodeSafe(QString::fromUtf8(node.text().get()));
        FItems.push_back(state);
    }
}

bool TCloudStateManager::SaveToFile() const
{
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child(KRoot);
    for (const TCloudState& state : FItems) {
        pugi::xml_node node = root.append_child("project");
        node.append_attribute("ID") = state.ID.toUtf8().constData();
        node.append_attribute("cloudID") = state.CloudID.toUtf8().constData();
        if (state.IsNeedPushWhenClosing)
            node.append_attribute("isNeedPushWhenClosing") = "True";
        if (state.Version > 0)
            node.append_attribute("version") = static_cast<long long>(state.Version);
        // The name is stored URL-encoded and LoadFromFile decodes it, so the two calls must change
        // together.
        node.text().set(URLEncodeSafe(state.ProjectName).toUtf8().constData());
    }
    std::ostringstream text;
    doc.save(text, "  ");
    // The "sync" folder is not made by anybody else.
    QDir().mkpath(QFileInfo(FConfigName).absolutePath());
    Rtl::TSafeFile file(FConfigName);
    // The chain stops at the first failure, so Commit is reached only after a complete write.
    return file.Open() && file.Write(QByteArray::fromStdString(text.str())) && file.Commit();
}

// The pointer goes into FItems: adding or erasing a record can invalidate it, so use it before the
// list changes.
TCloudState* TCloudStateManager::FindRecord(const QString& projectId, const QString& projectName)
{
    for (TCloudState& state : FItems)
        if (state.ID == projectId && state.ProjectName == projectName)
            return &state;
    return nullptr;
}

const TCloudState* TCloudStateManager::FindRecord(const QString& projectId, const QString& projectName) const
{
    return const_cast<TCloudStateManager*>(this)->FindRecord(projectId, projectName);
}

void TCloudStateManager::AddRecord(const QString& projectId, const QString& cloudId, const QString& projectName, qint64 version)
{
    TCloudState* state = FindRecord(projectId, projectName);
    if (!state) {
        // The values follow the field order of TCloudState, where the name comes before the ID,
        // unlike in the parameters.
        FItems.push_back(TCloudState{projectName, projectId, QString(), false, 0});
        state = &FItems.back();
    }
    // Another cloud copy than the recorded one has no common version with it.
    if (state->CloudID != cloudId)
        state->Version = 0;
    state->CloudID = cloudId;
    state->IsNeedPushWhenClosing = true;
    // A negative version means "not given". With version 7 recorded for copy A, a call for A
    // without a version keeps 7, one with 9 stores 9, and one for copy B without a version leaves
    // 0.
    if (version >= 0)
        state->Version = version;
    SaveToFile();
}

void TCloudStateManager::RemoveRecord(const QString& projectId, const QString& projectName)
{
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
        if (it->ID == projectId && it->ProjectName == projectName) {
            FItems.erase(it);
            SaveToFile();
            // Leaving at once matters, since the erase has invalidated the iterator.
            return;
        }
    }
}

void TCloudStateManager::RemoveRecordsOfCloudCopy(const QString& cloudId)
{
    if (cloudId.isEmpty())
        return;
    const auto linked = [&cloudId](const TCloudState& state) { return state.CloudID == cloudId; };
    const auto removed = std::remove_if(FItems.begin(), FItems.end(), linked);
    // When nothing matched, the file is not rewritten.
    if (removed == FItems.end())
        return;
    FItems.erase(removed, FItems.end());
    SaveToFile();
}

QString TCloudStateManager::GetCloudIDBy(const QString& projectId, const QString& projectName) const
{
    const TCloudState* state = FindRecord(projectId, projectName);
    return state ? state->CloudID : QString();
}

qint64 TCloudStateManager::VersionOf(const QString& projectId, const QString& projectName) const
{
    const TCloudState* state = FindRecord(projectId, projectName);
    // An unlisted project gives 0, the same answer as a listed one whose version is unknown.
    return state ? state->Version : 0;
}

bool TCloudStateManager::IsNeedPushWhenClosing(const QString& projectId, const QString& projectName) const
{
    const TCloudState* state = FindRecord(projectId, projectName);
    return state && state->IsNeedPushWhenClosing;
}
