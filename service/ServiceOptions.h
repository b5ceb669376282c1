#pragma once
// The command line of plotvane-service.
#include <QString>
#include <QtGlobal>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace PlvService {

struct TServiceOptions {
    QString DataFolder;
    int Port = 0; // 0: any free port
    QString SecretFile; // empty: the default settings file
    std::size_t MaxBodyBytes = 32u * 1024u * 1024u;
    // The time a request has to arrive whole: its line, headers and body.
    int RequestDeadlineMs = 10000;
    // After the deadline above, a request may go on as long as it keeps
    // arriving at this many bytes a second on average (a large upload on a
    // slow link), never silent for longer than the deadline.
    qint64 MinUploadRate = 16 * 1024;
    // How long a new connection has to send its request's line and headers,
    // counted from its accept (its wait for a worker included), before it is
    // closed; a later request on the connection, from its first byte.
    int FirstByteDeadlineMs = 2000;
    // The stored uploads one account may hold in all.
    qint64 UploadQuotaBytes = 256ll * 1024 * 1024;
    // What the uploaded archives being unpacked at once may inflate to in
    // all (the largest one request may unpack is a team archive's 512 MiB),
    // and how long an upload waits for room before it is refused as busy.
    qint64 InflateMemoryBytes = 512ll * 1024 * 1024;
    int InflateWaitMs = 10000;
    // What the archives behind library download links may take on disk in
    // all. Room for a new one is made by removing the files used longest
    // ago (their links write them again when fetched); an archive that finds
    // no room is refused as busy, and one larger than the whole room as too
    // large, so this is kept well above the largest library an account can
    // store.
    qint64 LinkFilesBytes = 2048ll * 1024 * 1024;
    // How many links to library sync patches may live at once (each keeps
    // what its archive is made of in memory for ten minutes); an account
    // may hold a sixteenth of them. A sync that finds none free is refused
    // as busy before it changes anything.
    int SyncLinks = 4096;
    // Set: mark this account abnormal (its logins are refused, its tokens
    // dropped) and exit instead of serving.
    QString MarkAbnormalEmail;
    // Set: list this uploaded template (until then nobody sees it) and exit.
    QString ApproveTemplateID;
    // The pictures the photo-search stand-in answers from (none when empty).
    QString PhotosFolder;
    // Set: print the uploads waiting for approval (id, kind, name) and exit.
    bool ListPendingTemplates = false;
    // Set: add the templates that FOLDER/catalogue.json describes and exit.
    QString ImportTemplatesFolder;
    // The HTML export tool that makes published previews (empty: the one
    // beside this program), and the limits of one run.
    QString ExportTool;
    int ExportTimeoutMs = 120000;
    // -1: the default for the tool built beside the service
    // (TChildProcess::DefaultMemoryLimit); a limit given is always applied.
    qint64 ExportMemoryBytes = -1;
    // The Ed25519 private key (PEM) release packages are signed with; none:
    // packages are announced unsigned.
    QString ReleaseKeyFile;
    // How long a request that asks for a preview waits for it (0: not at all).
    int PreviewWaitMs = 0;

    // arguments without the program name; on failure returns nothing and sets error.
    static std::optional<TServiceOptions> Parse(const QStringList& arguments, QString& error);
    static QString Usage();
};

} // namespace PlvService
