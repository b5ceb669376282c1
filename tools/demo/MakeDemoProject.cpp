// Makes the demo project the program ships: a small phone prototype of three
// pages whose buttons lead from page to page, with a pop-up panel and a
// table, built on the program's own canvas and written by its own project
// writer. The build runs it:
//
//     plotvane-make-demo <Demo.vd>
//
// It keeps the demo's fixed project ID, by which the program knows the demo.
#include "base/texts/UVellLanguage.h"
#include "base/utils/UGlobalTypes.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/document/UProjectManager.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellLinksData.h"
#include "ui/editor/UInteractiveEdits.h"
#include "ui/editor/UPageSession.h"
#include "ui/editor/UVellPageWorker.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <memory>
#include <stdexcept>

namespace {

const QString DemoProjectID = QStringLiteral("4BB2B3FF-785D-4E7B-ABF9-4B71E218CB1C");

// The demo is written once; no backups of it are kept.
class TNoBackups : public IProjectBackupManager {
public:
    void SetTimerEnabled(bool) override {}
    void LoadBackups() override {}
    bool BackupNow() override { return true; }
    void ForceBackup(const QString&) override {}
    bool RestoreProject() override { return false; }
};

class TDemoMaker {
public:
    explicit TDemoMaker(const TVellProjectParams& params) : FParams(params), FWorker(params) {}

    // The page on the canvas while its components are made.
    void Open(TVellPage* page) { FWorker.Session().LoadPage(page, false, false); }
    void Close() { FWorker.Session().SavePageComsData(false); }

    TVellComponent* Add(const QString& typeID, QPointF at, const QString& text = QString())
    {
        return Add(*FWorker.RootGroup(), typeID, at, text);
    }
    TVellComponent* Add(TVellGroup& group, const QString& typeID, QPointF at, const QString& text = QString())
    {
        TVellComponent* com = group.CreateNewCom(typeID, at, false, QString());
        if (!com)
            throw std::runtime_error("cannot make a " + typeID.toStdString());
        // A new component is kept in the canvas's view, which here is no
        // wider than the page: a wide one (a new table) would start left of
        // the page. It goes where the demo wants it, as typed into X and Y.
        com->SetPoisition(float(at.x()), float(at.y()));
        // The text the user types in place, which every text kind shows
        // (a button has no property named "Text" of its own).
        if (!text.isEmpty()) {
            auto* words = dynamic_cast<TVellTextComponent*>(com);
            if (!words)
                throw std::runtime_error(typeID.toStdString() + " takes no text");
            words->SetMultiLineText(text);
        }
        return com;
    }
    void Size(TVellComponent* com, qreal width, qreal height) { com->SetSize(QSizeF(width, height)); }
    // A click on the component opens the page.
    // The component's own link, as the link editor sets it.
    static void LinkTo(TVellComponent* com, const TVellPage* page)
    {
        auto* links = dynamic_cast<TVellLinks*>(com->Links());
        TVellLink* link = links ? links->Link(0) : nullptr;
        if (!link)
            throw std::runtime_error("cannot link " + com->ID().toStdString());
        link->ChangeTargetPageID(page->ID());
        link->Title = page->Title();
        links->SetAreaRect(0, com->LocalRect());
    }
    // A click on the component shows the pop-up container, as the
    // interaction panel sets it.
    void ShowsOnClick(TVellComponent* com, TVellComponent* popup)
    {
        TInteractiveEdits edits(&FWorker);
        TInteractiveRecord record;
        QString error;
        if (!edits.AddCommand(*com, 0, QStringLiteral("atClick"), *popup, QStringLiteral("Popup State Change"),
                              QString(), QVariant(), record, &error))
            throw std::runtime_error("cannot add the pop-up command: " + error.toStdString());
    }
    TVellPageWorker& Worker() { return FWorker; }

private:
    TVellProjectParams FParams;
    TVellPageWorker FWorker;
};

void MakePages(TVellDocument& document, TDemoMaker& maker)
{
    TVellPage* home = document.GetFirstPage();
    home->SetTitle(QStringLiteral("Home"));
    TVellPage* products = document.AddPage(document.MainModule(), QStringLiteral("Products"));
    TVellPage* about = document.AddPage(document.MainModule(), QStringLiteral("About"));

    maker.Open(home);
    maker.Add(QStringLiteral("Label"), {24, 40}, QStringLiteral("Welcome to the demo"));
    maker.Add(QStringLiteral("Label"), {24, 80}, QStringLiteral("Press F5 and click the buttons."));
    TVellComponent* toProducts = maker.Add(QStringLiteral("Button"), {24, 140}, QStringLiteral("Products"));
    maker.Size(toProducts, 327, 44);
    TDemoMaker::LinkTo(toProducts, products);
    TVellComponent* toAbout = maker.Add(QStringLiteral("Button"), {24, 200}, QStringLiteral("About"));
    maker.Size(toAbout, 327, 44);
    TDemoMaker::LinkTo(toAbout, about);
    maker.Close();

    maker.Open(products);
    maker.Add(QStringLiteral("Label"), {24, 40}, QStringLiteral("Products"));
    TVellComponent* table = maker.Add(QStringLiteral("Table"), {24, 90});
    maker.Size(table, 327, 200);
    auto* popup = dynamic_cast<TVellPopupPanelBase*>(maker.Add(QStringLiteral("PopupPanel"), {24, 390}));
    if (!popup || !AsVellGroup(popup->Content()))
        throw std::runtime_error("cannot make the pop-up panel");
    TVellGroup& content = *AsVellGroup(popup->Content());
    // The pop-up's own content is clear: a card under the text keeps it
    // readable over the table.
    TVellComponent* card = maker.Add(content, QStringLiteral("Shape"), {0, 0});
    maker.Size(card, popup->Content()->Width(), popup->Content()->Height());
    maker.Add(content, QStringLiteral("Label"), {16, 16}, QStringLiteral("Thank you for your order."));
    TVellComponent* order = maker.Add(QStringLiteral("Button"), {24, 320}, QStringLiteral("Order"));
    maker.Size(order, 327, 44);
    maker.ShowsOnClick(order, popup);
    TVellComponent* back = maker.Add(QStringLiteral("Button"), {24, 600}, QStringLiteral("Home"));
    TDemoMaker::LinkTo(back, home);
    maker.Close();

    maker.Open(about);
    maker.Add(QStringLiteral("Label"), {24, 40}, QStringLiteral("About this demo"));
    TVellComponent* note = maker.Add(QStringLiteral("TextArea"), {24, 80},
                                     QStringLiteral("Pages, links, a pop-up panel and a table."));
    maker.Size(note, 327, 80);
    TVellComponent* home2 = maker.Add(QStringLiteral("Button"), {24, 600}, QStringLiteral("Home"));
    TDemoMaker::LinkTo(home2, home);
    maker.Close();
    maker.Open(home);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: plotvane-make-demo <Demo.vd>\n";
        return 2;
    }
    const QString target = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    try {
        LanguageManager().LoadDefaultLanguage();
        RegisterInteractions();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        TProjectManager manager;
        manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TNoBackups>(); });
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtMobile;
        params.FDefaultPageSize = QSize(375, 667);
        params.FBackgroundColor = 0xFFFFFFFF;
        if (!manager.CreateNew(nullptr, nullptr, params))
            throw std::runtime_error("cannot make a new project");
        TVellDocument& document = *manager.VellDocument();
        document.ProjectParam().ID = DemoProjectID;
        document.ProjectParam().Title = QStringLiteral("Demo");
        TDemoMaker maker(document.ProjectParam().Params);
        MakePages(document, maker);
        maker.Worker().Session().SavePageComsData(false);
        document.MainModule()->SetTitle(QStringLiteral("Demo"));
        // The whole archive as a save of every page writes it, through a
        // temporary file.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + target.toStdString());
        document.Write(file, true, false);
        if (!file.commit())
            throw std::runtime_error("cannot write " + target.toStdString());
        if (!TProjectManager::ValidateFileFormat(target))
            throw std::runtime_error("the written file is no project");
    } catch (const std::exception& error) {
        err << "plotvane-make-demo: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
