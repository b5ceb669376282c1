#pragma once
// The HTML package: a copy of the player template with the player's
// configuration in "js/config.js", every entry of the project archive under
// "app/" (pages and masters as ".xml", the index as "app/Main.xml"), the
// pictures of every page's components under "pics/", and the start page
// "index.html" carrying one XML data block per page and master (and "main"
// for the index) plus the pictures' manifest. The package opens from disk in
// a browser: the player reads its data from the start page and its pictures
// by relative paths.
//
// The package is written as one zip file named after the project, or
// unpacked into a folder of that name; either way every file is written
// under a temporary name and renamed into place, and a failed or cancelled
// export leaves what was there before.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

struct THtmlExportOptions {
    // The player's configuration as a JSON object text; anything else is
    // refused.
    QString ConfigJson;
    // A picture file that replaces the template's start icon; empty keeps it.
    QString BrowserIcon;
    bool IsCompressZip = true;
};

class THtmlExporter {
public:
    // Told after each step with the steps done and the steps in all;
    // returning false stops the export, which then reports neither success
    // nor an error (see WasCancelled).
    using TProgress = std::function<bool(int done, int total)>;

    // A template zip file in place of the one built into the program.
    void SetTemplatePath(const QString& path) { FTemplatePath = path; }

    // sourceArchive: the project file, or a page fragment of it. False with
    // a message for the user in *error when the package cannot be made.
    bool Export(const QString& sourceArchive, const QString& projectName, const QString& folder,
                const THtmlExportOptions& options, const TProgress& progress = {}, QString* error = nullptr);

    // The zip file or folder written by the last successful export.
    QString OutputPath() const { return FOutputPath; }
    bool WasCancelled() const { return FCancelled; }
    // Pages and masters whose pictures could not be painted: the player
    // still knows them, but shows them empty.
    QStringList UnpaintedPages() const { return FUnpainted; }

    // The built-in template's files by entry name.
    static std::map<QString, QByteArray> BuiltInTemplate();
    // The name the package of a project is written under (".zip" appended
    // for a zip file).
    static QString PackageFileName(const QString& projectName);
    // The built-in template's start icon (a PNG file's bytes).
    static QByteArray BuiltInIcon();

private:
    void Build(const QString& sourceArchive, const QString& projectName, const QString& folder,
               const THtmlExportOptions& options, const TProgress& progress);
    std::map<QString, QByteArray> LoadTemplate() const;

    QString FTemplatePath;
    QString FOutputPath;
    bool FCancelled = false;
    QStringList FUnpainted;
};
