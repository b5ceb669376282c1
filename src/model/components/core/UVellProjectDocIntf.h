#pragma once
// What the component model reads of the open project document: pages,
// masters and the project parameters. Implemented by the document model.
#include "model/components/core/UVellTypes.h"

#include <QString>
#include <pugixml.hpp>

class IVellProjectDocument;

// A page of the project (its content document is loaded on demand).
class IVellPageNode {
public:
    virtual ~IVellPageNode() = default;
    virtual QString ID() const = 0;
    // The root element "vellup" of the page's content document; empty when
    // the content cannot be loaded.
    virtual pugi::xml_node PageRoot() = 0;
    // The project the page belongs to.
    virtual IVellProjectDocument* Document() = 0;
};

// A master page: its content lies in the "groupChildrenDescriptors" of the
// first child of its controls element.
class IVellMasterNode {
public:
    virtual ~IVellMasterNode() = default;
    virtual pugi::xml_node ControlsData() = 0;
};

class IVellProjectDocument {
public:
    virtual ~IVellProjectDocument() = default;
    // Null when there is no master of that id.
    virtual IVellMasterNode* FindMasterByID(const QString& id) = 0;
    // Null when absent, not a page, or (in a team project) when the page or
    // one of its parents is marked deleted.
    virtual IVellPageNode* FindPageByID(const QString& id) = 0;
    // The project parameters' id and screen orientation.
    virtual QString ProjectID() const = 0;
    virtual TVellScreenOrientation ProjectScreenOrientation() const = 0;
};
