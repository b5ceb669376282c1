#include "model/document/UVellPage.h"

#include "base/core/Logger.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"

TVellPage::TVellPage(TVellAbstractNode* parent, const QString& id) : TVellAbstractPage(parent, id)
{
    SetNodeDataType(TNodeDataType::ndtPageData);
    SetPageStatus(TVellPageStatus::psWhite);
}

void TVellPage::SetIsLastOpen(bool value)
{
    FIsLastOpen = value;
    if (value) {
        if (IVellNodeDocument* doc = Document()) {
            doc->SetLastOpenPage(this);
        }
    }
}

void TVellPage::CreateNew()
{
    ApplyNewContentDefaults();
    if (IVellNodeDocument* doc = Document()) {
        doc->InitNewPageContent(*static_cast<TVellPageDocument*>(LoadedContent()));
    }
    SetLockInfoIsMine();
}

void TVellPage::AfterUpdateData()
{
    if (IVellNodeDocument* doc = Document()) {
        doc->RefreshMasterReferenceInPage(this);
    }
}

QList<TVellMasterPage*> TVellPage::GetUsingMasters()
{
    QList<TVellMasterPage*> masters;
    IVellNodeDocument* doc = Document();
    TVellPageDocument* content = PageDocument();
    if (!doc || !content || !doc->MasterModule()) {
        return masters;
    }
    for (const QString& id : content->GetAllRefMasterID()) {
        auto* master = dynamic_cast<TVellMasterPage*>(doc->MasterModule()->FindNodeByID(id));
        if (master) {
            masters.append(master);
        } else {
            TLogger::GetInstance()->Warn(QStringLiteral("Page %1 places master %2, which does not exist.").arg(ID(), id));
        }
    }
    return masters;
}

std::unique_ptr<TVellAbstractPageDocument> TVellPage::NewContentDocument() const
{
    auto content = std::make_unique<TVellPageDocument>();
    content->CreateNew();
    return content;
}

std::unique_ptr<TVellAbstractNode> TVellPage::NewSameKind(TVellAbstractNode* parent, const QString& id) const
{
    return std::make_unique<TVellPage>(parent, id);
}
