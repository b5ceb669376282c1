#pragma once
// Downloads a cloud project or one of its revisions into a file the user
// chooses: the proposed name is made safe from the service's title, an
// existing file is replaced only after the user agreed, and the bytes reach
// the file only through a temporary file the project reader accepted.
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace Rtl {
class TFreeNotifier;
}

class TCloudProjectDownload {
public:
    using TDone = std::function<void(const QString& file)>;
    using TFail = std::function<void(const QString& message)>;
    using TProgress = std::function<void(int percent)>;

    explicit TCloudProjectDownload(QWidget* parent);
    ~TCloudProjectDownload();

    // The save dialog (proposed path in, chosen path out, empty: cancelled)
    // and the question before replacing a file. Tests replace the program's.
    static std::function<QString(QWidget* parent, const QString& proposed)> AskSaveFile;
    static std::function<bool(QWidget* parent, const QString& file)> ConfirmReplace;

    // The file to download into, or empty when the user cancelled.
    QString ChooseTarget(const QString& title);
    void FromURL(const QString& url, const QString& target, TDone done, TFail fail, TProgress progress);
    void FromCloud(const QString& cloudId, const QString& target, TDone done, TFail fail, TProgress progress);
    // Drops the running download: none of its handlers runs, nothing is written.
    void Cancel();
    // The cloud version the last FromCloud downloaded (0: unknown).
    qint64 CloudVersion() const { return FCloudVersion; }
    // A project file on this computer (the installed demo) copied into the
    // target under the same rules as a download.
    void FromFile(const QString& source, const QString& target, TDone done, TFail fail);

private:
    QWidget* FParent;
    bool FReplaceConfirmed = false;
    qint64 FCloudVersion = 0;
    std::unique_ptr<Rtl::TFreeNotifier> FRequests;
};
