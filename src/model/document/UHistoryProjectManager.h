#pragma once
// The recently opened and saved project files, newest first, shared by every
// running instance through one JSON file in the config folder. Views observe
// the list and refresh on every THistoryProjectChangeMessage.
#include "base/core/OptionBase.h"
#include "base/core/Types.h"
#include "platform/rtl/TMessage.h"

#include <QString>
#include <QStringList>
#include <memory>

class THistoryProjectChangeMessage : public Rtl::TMessage {};

// The list file. A file that cannot be parsed, or whose "history" is not an
// array, is kept aside and the list starts empty.
class THistoryOption : public TAppOptionBase {
public:
    explicit THistoryOption(QString configFolder);

    QString GetFileName() const override;
    QString GetDefaultText() const override { return QStringLiteral("{}"); }

    // The "history" array, created when missing.
    rapidjson::Value& HistoryData();

protected:
    QByteArray DecodeFileContent(const QByteArray& bytes) const override;

private:
    QString FConfigFolder;
};

class THistoryProjectManager {
public:
    static constexpr int MaxCount = 20;
    static QString FileName() { return QStringLiteral("RecentProject3.vko"); }
    static QString OldFileName() { return QStringLiteral("RecentProject.vko"); }

    // The config folder defaults to the program's one; tests give their own.
    explicit THistoryProjectManager(const QString& configFolder = {});

    void AddProject(const QString& fileName);
    void Clean(const QString& fileName);
    void CleanAll();

    QString CurrentProjectFileName() const { return FCurrentProjectFileName; }
    void SetCurrentProjectFileName(const QString& fileName);
    const QStringList& HistoryList() const { return FHistoryList; }
    IObservable& Observable() { return FObservable; }

private:
    void MigrateOldFile() const;
    QStringList LoadFile() const;
    void Write(bool merge);
    void Notify();

    QString FConfigFolder;
    QStringList FHistoryList;
    QString FCurrentProjectFileName;
    std::unique_ptr<THistoryOption> FOption;
    TKarvexObservable FObservable;
};

// The one list of the process, made on first use.
THistoryProjectManager& HistoryProjectManager();
