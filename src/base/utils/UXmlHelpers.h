#pragma once
// Typed access to attributes and child-element texts of XML nodes, with a
// default for what is missing or unreadable. Every own XML file goes through
// these, so the value forms are part of the file formats:
//   Boolean  "True"/"False"; read in any case, or as a number (0 is false)
//   integers decimal
//   floats   FloatToTextInvariant, "." as separator in every locale
// A "child" is the first child element with exactly that name.
#include <QString>
#include <cstdint>
#include <pugixml.hpp>

// Whether a stored (UTF-8) name equals the text, as FindXmlChild compares.
bool XmlNameEquals(const char* utf8, QStringView name);

// An empty (null) node when there is none.
pugi::xml_node FindXmlChild(pugi::xml_node node, const QString& name);
// The same for a name written in the source (ASCII): looked for by pugixml
// itself, without a comparison with a text for every child.
pugi::xml_node FindXmlChild(pugi::xml_node node, const char* name);
bool HasXmlChild(pugi::xml_node node, const QString& name);

// A present attribute gives its value even when empty; only a missing one
// gives the default.
QString GetXmlAttrText(pugi::xml_node node, const QString& name, const QString& defaultValue);
bool GetXmlAttrBool(pugi::xml_node node, const QString& name, bool defaultValue);
int32_t GetXmlAttrInt(pugi::xml_node node, const QString& name, int32_t defaultValue);
int64_t GetXmlAttrInt64(pugi::xml_node node, const QString& name, int64_t defaultValue);
float GetXmlAttrFloat(pugi::xml_node node, const QString& name, float defaultValue);
// The same under a name written in the source (ASCII); a whole number is
// read from its stored bytes.
float GetXmlAttrFloat(pugi::xml_node node, const char* name, float defaultValue);

// A present child gives its text content even when empty.
QString GetXmlChildText(pugi::xml_node node, const QString& name, const QString& defaultValue);
bool GetXmlChildBool(pugi::xml_node node, const QString& name, bool defaultValue);
int32_t GetXmlChildInt(pugi::xml_node node, const QString& name, int32_t defaultValue);
int64_t GetXmlChildInt64(pugi::xml_node node, const QString& name, int64_t defaultValue);

void SetXmlAttrText(pugi::xml_node node, const QString& name, const QString& value);
// The same under a name already in UTF-8, such as one written in the source:
// written for every component, it is not converted on each call.
void SetXmlAttrText(pugi::xml_node node, const char* name, const QString& value);
// Appends the attribute without looking for one of that name: for elements
// being written anew.
void AppendXmlAttrText(pugi::xml_node node, const char* name, const QString& value);
void SetXmlAttrBool(pugi::xml_node node, const QString& name, bool value);
void SetXmlAttrBool(pugi::xml_node node, const char* name, bool value);
void SetXmlAttrInt(pugi::xml_node node, const QString& name, int32_t value);
void SetXmlAttrInt64(pugi::xml_node node, const QString& name, int64_t value);
void SetXmlAttrFloat(pugi::xml_node node, const QString& name, float value);

// Replaces the whole text content of the first child of that name, appending
// the child as the last one when there is none.
void SetXmlChildText(pugi::xml_node node, const QString& name, const QString& value);
// The same with name and text already in UTF-8.
void SetXmlChildUtf8(pugi::xml_node node, const char* name, const char* value);
void SetXmlChildBool(pugi::xml_node node, const QString& name, bool value);
void SetXmlChildInt(pugi::xml_node node, const QString& name, int32_t value);
void SetXmlChildInt64(pugi::xml_node node, const QString& name, int64_t value);

// Removes every attribute and child node; the node keeps its name and place.
void ClearXmlNode(pugi::xml_node node);
// Makes the node's attributes (in order) and children (deep copies) those of
// source. source may live in another document, or inside node itself.
void CopyXmlNodeContent(pugi::xml_node node, pugi::xml_node source);

// The value forms, for callers that read XML texts by other ways.
QString XmlBoolText(bool value);
bool XmlTextToBool(const QString& text, bool defaultValue);
int64_t XmlTextToInt64(const QString& text, int64_t defaultValue);
int32_t XmlTextToInt(const QString& text, int32_t defaultValue);
float XmlTextToFloat(const QString& text, float defaultValue);
// The concatenated text of every text and CDATA node under the node.
QString XmlTextContent(pugi::xml_node node);
