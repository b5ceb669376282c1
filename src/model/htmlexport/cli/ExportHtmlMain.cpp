// Exports a saved project as the HTML package from the command line:
//   plotvane-export-html PROJECT FOLDER [CONFIG.json] [--folder] [--log-folder DIR]
// CONFIG.json holds the player configuration (all options off without it);
// --folder unpacks the package instead of writing one zip file; --log-folder
// is where the program's log goes (by default the user's data folder), so
// that a service running the tool keeps its log with the service's data.
#include "base/core/Logger.h"
#include "model/components/core/UVellComModels.h"
#include "model/htmlexport/UHtmlExporter.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

namespace {

const QString DefaultConfig = QStringLiteral(
        R"({"logo":"","background":"#FFFFFF","shell":"","showControlPanel":true,"iOSGuide":false,)"
        R"("alwaysShowLinks":false,"hoverShowLinks":false,"hoverShowRemarks":false,"showComments":false,)"
        R"("showQRCode":false,"hintLinks":false,"scrollRemarks":false,"isShowAllPageNode":false,)"
        R"("isShowPreviewTools":false,"showRemarkFlag":false})");

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool unpacked = args.removeAll(QStringLiteral("--folder")) > 0;
    QTextStream err(stderr);
    const qsizetype logOption = args.indexOf(QStringLiteral("--log-folder"));
    if (logOption >= 0 && logOption + 1 < args.size()) {
        SetLogFolder(args.at(logOption + 1));
        args.remove(logOption, 2);
    }
    if (args.size() < 2 || args.size() > 3 || args.contains(QStringLiteral("--log-folder"))) {
        err << "usage: plotvane-export-html PROJECT FOLDER [CONFIG.json] [--folder] [--log-folder DIR]\n";
        return 2;
    }
    THtmlExportOptions options{DefaultConfig, QString(), !unpacked};
    if (args.size() == 3) {
        QFile config(args[2]);
        if (!config.open(QIODevice::ReadOnly)) {
            err << "cannot read " << args[2] << '\n';
            return 2;
        }
        options.ConfigJson = QString::fromUtf8(config.readAll());
    }
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    THtmlExporter exporter;
    QString error;
    if (!exporter.Export(args[0], QFileInfo(args[0]).completeBaseName(), args[1], options, {}, &error)) {
        err << error << '\n';
        return 1;
    }
    for (const QString& page : exporter.UnpaintedPages())
        err << "not painted: " << page << '\n';
    QTextStream(stdout) << exporter.OutputPath() << '\n';
    return 0;
}
