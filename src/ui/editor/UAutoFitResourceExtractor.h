#pragma once
// Unpacks the auto-fill resources that ship with the program
// ("autoFitResource.zip" in the program's "dat" folder) into the auto-fill
// folder of the data root, once per program start on a thread of its own,
// when the folder holds no configuration or one older than the program's.
//
// The archive is unpacked into a fresh folder beside the auto-fill folder,
// which takes the old one's place only when every entry came out and its
// configuration carries the new version: an unpack that fails part way
// leaves the old folder and version as they were, so the next start tries
// again instead of taking a half-filled folder as current.
#include <QString>

#include <thread>

class TAutoFitResourceExtractor {
public:
    // The configuration version this program's archive brings.
    static constexpr int ResourceVersion = 4;

    TAutoFitResourceExtractor() = default;
    // Waits for a running unpack.
    ~TAutoFitResourceExtractor();
    TAutoFitResourceExtractor(const TAutoFitResourceExtractor&) = delete;
    TAutoFitResourceExtractor& operator=(const TAutoFitResourceExtractor&) = delete;

    // Starts the unpack of the program's archive on a background thread;
    // a second call while one runs does nothing.
    void Start();
    // Waits until the unpack started last has ended.
    void Wait();

    // Whether the folder needs the archive: no folder, no configuration, or
    // a configuration below ResourceVersion (one that cannot be read counts
    // as version 0).
    static bool IsExtractNeeded(const QString& folder);
    // Unpacks zipFileName into the store's folder when needed and the
    // archive exists, then reloads the store and raises the version. Never
    // raises; true when the archive was unpacked completely.
    static bool DoExtractResource(const QString& zipFileName);
    // The program's archive.
    static QString DefaultArchive();

private:
    std::thread FThread;
};
