#pragma once
// The sync record: which cloud project each local personal project belongs
// to, the cloud version it was last in step with, and whether closing it may
// offer a synchronisation. Kept in "syncRecord.xml"; every change is written
// at once, through a temporary file and a rename, so that a crash never
// loses the link nor leaves half a file. Main thread only.
#include <QString>

#include <vector>

struct TCloudState {
    QString ProjectName;
    QString ID;
    QString CloudID;
    bool IsNeedPushWhenClosing = false;
    qint64 Version = 0; // the cloud version both sides last agreed on; 0: unknown
};

class TCloudStateManager {
public:
    // Reads the file when it exists; a damaged file yields the records before the damage.
    explicit TCloudStateManager(QString fileName);

    // The program's record, in the data root's "sync" folder, made on first use.
    static TCloudStateManager& I();

    void AddRecord(const QString& projectId, const QString& cloudId, const QString& projectName, qint64 version = -1);
    void RemoveRecord(const QString& projectId, const QString& projectName);
    // Every local project linked to the cloud copy `cloudId` becomes local
    // only (the copy was deleted).
    void RemoveRecordsOfCloudCopy(const QString& cloudId);
    QString GetCloudIDBy(const QString& projectId, const QString& projectName) const;
    qint64 VersionOf(const QString& projectId, const QString& projectName) const;
    bool IsNeedPushWhenClosing(const QString& projectId, const QString& projectName) const;
    const std::vector<TCloudState>& Items() const { return FItems; }

    // False when the file could not be written (the previous file stays).
    bool SaveToFile() const;
    QString FileName() const { return FConfigName; }

private:
    void LoadFromFile();
    TCloudState* FindRecord(const QString& projectId, const QString& projectName);
    const TCloudState* FindRecord(const QString& projectId, const QString& projectName) const;

    QString FConfigName;
    std::vector<TCloudState> FItems;
};
