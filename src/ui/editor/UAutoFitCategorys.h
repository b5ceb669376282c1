#pragma once
// The store of auto-fill categories: the configuration file "resource.cfg" in
// the auto-fill folder of the data root, read on first use.
//
// The resources are unpacked on a background thread while the main thread
// builds the panel and updates its actions, so the store never changes a set
// in place: a reload reads a new set completely and then installs it under a
// lock, and readers keep the set they took for as long as they use it.
#include "ui/editor/UAutoFitCategorySet.h"

#include <QString>

#include <memory>
#include <mutex>

class TAutoFitCategorys {
public:
    // The one store, created and loaded on first use.
    static TAutoFitCategorys& I();

    // The set in use; never null.
    std::shared_ptr<const TAutoFitCategorySet> Snapshot() const;
    int Count() const { return Snapshot()->Count(); }
    int Version() const { return Snapshot()->Version(); }

    // Reads the file again and installs what it holds.
    void Reload();
    const QString& ResourceConfigFile() const { return FResourceConfigFile; }
    // Sets "version" in a configuration file (the rest of the file kept,
    // written indented through a temporary file); false when the file is
    // missing, no JSON object or cannot be written.
    static bool WriteConfigVersion(const QString& fileName, int version);

private:
    TAutoFitCategorys();
    void Install(std::shared_ptr<const TAutoFitCategorySet> set);

    QString FResourceConfigFile;
    mutable std::mutex FLock;
    std::shared_ptr<const TAutoFitCategorySet> FSet;
};
