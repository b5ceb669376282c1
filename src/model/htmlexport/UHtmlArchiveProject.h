#pragma once
// The pages and masters of a project archive as the component model reads a
// project, so that a page can be expanded (master instances and included
// pages filled in) the way run mode shows it, without opening the project.
#include "model/components/core/UVellProjectDocIntf.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <pugixml.hpp>

class THtmlArchiveProject : public IVellProjectDocument {
public:
    // The index names which IDs are masters; other IDs are pages.
    explicit THtmlArchiveProject(const QByteArray& index);
    ~THtmlArchiveProject() override;

    // Keeps the content of a page or master entry; content that is no XML is
    // left out (the page then expands to nothing).
    void AddContent(const QString& id, const QByteArray& xml);
    // The page made self-contained; null when it cannot be built.
    std::unique_ptr<pugi::xml_document> ExpandedPage(const QString& id);

    IVellMasterNode* FindMasterByID(const QString& id) override;
    IVellPageNode* FindPageByID(const QString& id) override;
    QString ProjectID() const override { return FProjectID; }
    TVellScreenOrientation ProjectScreenOrientation() const override { return TVellScreenOrientation(); }

private:
    class TNode;
    QHash<QString, std::shared_ptr<TNode>> FNodes;
    QHash<QString, bool> FIsMaster;
    QString FProjectID;
};
