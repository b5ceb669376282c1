#pragma once
// The content document of a master: root "master" with the identity and
// version attributes of a page and one "control" inside "controls" that
// holds the master's content.
#include "model/document/UVellAbstractPageDocument.h"

class TVellMasterDocument : public TVellAbstractPageDocument {
public:
    // Starts as a new empty master.
    TVellMasterDocument();
    static std::unique_ptr<TVellMasterDocument> Create() { return std::make_unique<TVellMasterDocument>(); }

    QString PageVersion() const override;
    void SetPageVersion(const QString& value) override;
    QString MinAllowVersion() const override;
    void SetMinAllowVersion(const QString& value) override;
    QString ID() const override;
    void SetID(const QString& value) override;

    pugi::xml_node ControlsData() override;
    pugi::xml_node RootNode() const { return FXmlDocument->document_element(); }
    void CreateNew() override;
    // Parses the whole stream from its start.
    void LoadFromStream(QIODevice& stream) override;
    // Writes from the stream's start.
    void SaveToStream(QIODevice& stream) override;
    void TraversalAllLink(const TVellLinkTraversalProc& proc) override;

    // The first "control" of "controls", added (with "controls") when
    // missing.
    pugi::xml_node MasterCtrlData();
    // Makes the master's content the root element of an XML text: its
    // attributes and children, under the element name "control". Text
    // that is not well-formed XML raises EKarvexError before anything
    // changes.
    void LoadFromXml(const QString& text);

private:
    pugi::xml_node Root() const { return FXmlDocument->document_element(); }

    std::unique_ptr<pugi::xml_document> FXmlDocument;
};
