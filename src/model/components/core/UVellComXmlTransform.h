#pragma once
// Rewrites of stored component XML that need no components: fresh ids for
// pasted, cloned and imported components (with the references between them),
// repeat ids, z-orders, and the self-contained page copies that the editing
// canvas and the page-flow view load.
#include "model/components/core/UVellTypes.h"

#include <QString>
#include <pugixml.hpp>

#include <functional>
#include <memory>

class IVellPageNode;
class IVellProjectDocument;

// New ids for every "control" in the XML text, references between them
// rewritten; zOrderStart >= 0 also renumbers the top-level controls from it
// (-1 keeps the stored z-orders). Never raises: on any error the text stays.
void RenewComIDsInXml(QString& xml, int zOrderStart);
// As RenewComIDsInXml on a node; "targetID" matches ignore letter case.
void RenewComIDsInNode(pugi::xml_node node, int zOrderStart);
// New ids for the controls below node, exact "targetID" matches only; used
// for copies of master content and included pages.
void RenewComIDsInSubtree(pugi::xml_node node);
// Ids for the master content copied below node into an instance: each
// control keeps the id the instance stored for it (the control of stored at
// the same place in document order, when of the same kind) unless that id is
// taken or given twice; the others get new ids, and references between them
// follow. Saving a page twice thus writes the same ids.
void KeepOrRenewComIDsInSubtree(pugi::xml_node node, pugi::xml_node stored,
                                const std::function<bool(const QString&)>& isTaken);
// Every "control" gets a new "repeatID". Never raises.
void RenewRepeatIDsInXml(QString& xml);
// Drops "repeatID" from controls that are neither a repeater item nor inside
// one. Never raises.
void ClearRepeatIDsOutsideRepeaterItems(QString& xml);
// "zOrder" of each child := its position, restarting inside every group.
void RenumberZOrders(pugi::xml_node controls);

// Bounds of included pages in an expanded page: how deep pages may include
// each other, and how many components all of them may bring in. A layer
// past either keeps its prompt and gets the attribute "includeLimitReached".
constexpr int MaxIncludeDepth = 16;
constexpr int MaxIncludedComs = 20000;

// The page a control's first link includes, when that link is an applied
// include-page link; else empty.
QString IncludedPageIDOf(pugi::xml_node control);

enum class TIncludeResult { Included, Refused, LimitReached };
// Copies the components of the page of pageID into the children of control
// (a layer's view port) as the page of hostPageID shows them: fresh ids, the
// pages they include expanded in turn, never a page already on the way down
// from hostPageID, so a page never shows itself through others. includedComs
// counts what all calls sharing it brought in; past MaxIncludeDepth or
// MaxIncludedComs the control gets "includeLimitReached" and nothing more.
TIncludeResult IncludePageInto(IVellProjectDocument* document, const QString& hostPageID, const QString& pageID,
                               pugi::xml_node control, int& includedComs);

// Whether the page (its root element) is a phone or tablet page taller
// than its screen that keeps a clip area: the part of the page that scrolls
// inside the screen.
bool HasScrollingClipArea(pugi::xml_node root, TVellScreenOrientation projectOrientation);
// Lays such a page out as its screen shows it: the clip area becomes a
// scroll view holding the components inside it, and what lies below it moves
// up to the screen's bottom. Other pages stay as they are.
void ConvertClipAreaToScrollView(pugi::xml_node root, TVellScreenOrientation projectOrientation);

// The page made self-contained (masters and included pages expanded), the
// whole page as the editor shows it, a tall page's clip area included: the
// HTML export shows it so. Null when it cannot be built.
std::unique_ptr<pugi::xml_document> BuildExpandedPageDocument(IVellPageNode& page);
// The page flattened for the page-flow view: only the shown panel of content
// panels, no invisible interactive components. Raises on failure.
std::unique_ptr<pugi::xml_document> BuildFlatPageDocument(IVellPageNode& page);

// ltPageLink for a name that is no value.
TVellLinkType StrToLinkType(const QString& name);

// The XML text of a document or node, indented, without declaration.
QString XmlDocumentText(const pugi::xml_node& node);
// Parses XML text into doc; false when it is not well-formed.
bool LoadXmlText(pugi::xml_document& doc, const QString& xml);
