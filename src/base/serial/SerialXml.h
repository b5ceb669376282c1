#pragma once
// The XML form of the serializer: the root gadget is the document element,
// named by its "kxRoot" attribute or its class name; every member is a child
// element holding its text (or, with "kxAttribute", an attribute of its
// parent); list items are child elements named "item". Saved documents are
// indented.
#include "base/serial/Serial.h"

#include <pugixml.hpp>

class TXmlSerializer : public TAbstractSerializer<pugi::xml_node> {
public:
    explicit TXmlSerializer(QMetaType rootType);

protected:
    void ResetDocument(bool listRoot) override;
    pugi::xml_node GetRootNode(const QString& name) override;
    int GetChildCount(pugi::xml_node node) override;
    pugi::xml_node GetChildByIndex(pugi::xml_node node, int index) override;
    pugi::xml_node GetChildByName(pugi::xml_node node, const QString& name) override;
    pugi::xml_node AddObjectNode(pugi::xml_node parent, const QString& name) override;
    pugi::xml_node AddArrayNode(pugi::xml_node parent, const QString& name) override;
    void WriteInteger(pugi::xml_node parent, const QString& name, bool asAttribute, qint64 value) override;
    void WriteUnsigned(pugi::xml_node parent, const QString& name, bool asAttribute, quint64 value) override;
    void WriteFloat(pugi::xml_node parent, const QString& name, bool asAttribute, double value) override;
    void WriteText(pugi::xml_node parent, const QString& name, bool asAttribute, const QString& value) override;
    QVariant ReadInteger(pugi::xml_node node, const QString& name, int index, bool asAttribute) override;
    QVariant ReadFloat(pugi::xml_node node, const QString& name, int index, bool asAttribute) override;
    QVariant ReadText(pugi::xml_node node, const QString& name, int index, bool asAttribute) override;
    // Raises EXmlSerializationError for text that is no XML; the previous
    // document is kept then.
    void LoadFromStream(const QByteArray& document) override;
    QByteArray SaveToStream() override;

private:
    pugi::xml_document FXmlDocument;
};
