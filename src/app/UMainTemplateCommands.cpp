#include "app/UMainTemplateCommands.h"

#include "app/UMainDocumentHost.h"
#include "app/UMainDialogHost.h"
#include "app/UPageTemplateAddition.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectManager.h"
#include "model/document/UTemplatePackage.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/flowchart/UFlowChartPageRender.h"
#include "model/templates/UTemplateManager.h"
#include "ui/controls/UToast.h"
#include "ui/templates/FormNewTemplatePage.h"
#include "ui/templates/FormProjectExamples.h"
#include "ui/templates/FormTemplateUpload.h"
#include "base/core/Error.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

// A page's picture for the package: its stored thumbnail, else the page
// drawn off-screen (a page with nothing to draw gives a white page).
QImage PageSnapshot(TVellPage& page)
{
    const QImage stored = page.Thumb();
    if (!stored.isNull())
        return stored;
    QImage picture;
    bool finished = false;
    QEventLoop loop;
    TFlowChartPageRender render;
    render.Start(page, [&](const TPageRenderResult& result) {
        picture = result.Picture;
        finished = true;
        loop.quit();
    });
    if (!finished) {
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    render.Cancel();
    if (picture.isNull() || picture.size().isEmpty()) {
        const QSize size = page.PageDocument() ? page.PageDocument()->PageSize() : QSize();
        picture = QImage(size.isValid() && !size.isEmpty() ? size : QSize(375, 667), QImage::Format_ARGB32);
        picture.fill(Qt::white);
    }
    return picture;
}

// The uploads outlive the command that starts them; they end with the program.
Rtl::TFreeNotifier& UploadCalls()
{
    static Rtl::TFreeNotifier calls;
    return calls;
}

// The refresh's requests end with the window, or when the next refresh
// replaces them.
class TCatalogueRefresh : public QObject {
public:
    explicit TCatalogueRefresh(QObject* window) : QObject(window) { setObjectName(QStringLiteral("TemplateRefresh")); }
    std::unique_ptr<Rtl::TFreeNotifier> Calls;
};

} // namespace

void TMainTemplateCommands::LoginStateChanged()
{
    auto* refresh = dynamic_cast<TCatalogueRefresh*>(FWindow.findChild<QObject*>(QStringLiteral("TemplateRefresh")));
    if (!refresh)
        refresh = new TCatalogueRefresh(&FWindow);
    refresh->Calls = std::make_unique<Rtl::TFreeNotifier>();
    TTemplateManager& catalogue = *GetTemplateManager();
    catalogue.GetTemplateCategory(refresh->Calls.get());
    catalogue.GetTemplateListFromServer(refresh->Calls.get(), {});
    catalogue.GetSampleListFromServer(refresh->Calls.get(), {});
}

void TMainTemplateCommands::ShowExamples()
{
    QString file;
    {
        TFrm_ProjectExamples dialog(*GetTemplateManager(), &FWindow);
        if (FDialogs.RunDialog(dialog) != TFrm_ProjectExamples::mrOpen)
            return;
        file = dialog.FilePath();
    }
    if (!file.isEmpty())
        FDocument.OpenTemplateAsNewProject(file);
}

bool TMainTemplateCommands::NewPageFromTemplate()
{
    TProjectManager* manager = FDocument.ProjectManager();
    TVellDocument* document = manager ? manager->VellDocument() : nullptr;
    if (!document || !manager->Display())
        return false;
    const TVellProjectParams& params = document->ProjectParam().Params;
    QString file;
    {
        TFrm_NewTemplatePage dialog(*GetTemplateManager(), params.VellPlatform, params.FDefaultPageSize.width(), &FWindow);
        if (FDialogs.RunDialog(dialog) != mrOk)
            return false;
        file = dialog.FilePath();
    }
    return !file.isEmpty() && TPageTemplateAddition::Run(*manager, file);
}

void TMainTemplateCommands::UploadProject(TVellTemplateType type)
{
    TProjectManager* manager = FDocument.ProjectManager();
    if (!manager || !manager->VellDocument())
        return;
    TTemplatePackage package(*manager, PageSnapshot);
    TTemplateUploadOptions options;
    try {
        package.RequireSavedProject();
        TFrm_TemplateUpload dialog(*GetTemplateManager(), &FWindow);
        dialog.SetTemplateType(type);
        if (FDialogs.RunDialog(dialog) != mrOk)
            return;
        options = dialog.Options();
        package.CompleteOptions(options, int(type));
        const QString zip = package.Build();
        GetTemplateManager()->Upload(&UploadCalls(), zip, options, [](const QString& zipPath, const QString&, const TCallbackInfo& info) {
            QFile::remove(zipPath);
            if (info.Code == 0)
                TToast::ShowToast(MessageText(TVellMessageID::msgTemplateUploadDoneHint));
            else
                TAlert::Ok(info.ServerInfo);
        });
    } catch (const EKarvexError& error) {
        TAlert::Ok(error.Message());
    }
}
