#pragma once
// The JSON form of the serializer. The root gadget's members are the pairs of
// the top-level object (the root's node name does not appear); member names
// are matched exactly, and where a name repeats the first pair counts. The
// written text is compact, pure ASCII: every character outside 32..127 is a
// \u escape with upper-case digits, and "/" is written as "\/".
#include "base/serial/Serial.h"

#include <rapidjson/document.h>

class TJsonSerializer : public TAbstractSerializer<rapidjson::Value*> {
public:
    explicit TJsonSerializer(QMetaType rootType);

    // A scalar JSON value read as a member of the type would be; raises
    // EConvertError (or EPlainError) where reading would fail.
    static QVariant ReadScalar(const rapidjson::Value& value, const TSerialType& type);

protected:
    void ResetDocument(bool listRoot) override;
    rapidjson::Value* GetRootNode(const QString& name) override;
    int GetChildCount(rapidjson::Value* node) override;
    rapidjson::Value* GetChildByIndex(rapidjson::Value* node, int index) override;
    rapidjson::Value* GetChildByName(rapidjson::Value* node, const QString& name) override;
    rapidjson::Value* AddObjectNode(rapidjson::Value* parent, const QString& name) override;
    rapidjson::Value* AddArrayNode(rapidjson::Value* parent, const QString& name) override;
    void WriteInteger(rapidjson::Value* parent, const QString& name, bool asAttribute, qint64 value) override;
    void WriteUnsigned(rapidjson::Value* parent, const QString& name, bool asAttribute, quint64 value) override;
    void WriteFloat(rapidjson::Value* parent, const QString& name, bool asAttribute, double value) override;
    void WriteText(rapidjson::Value* parent, const QString& name, bool asAttribute, const QString& value) override;
    QVariant ReadInteger(rapidjson::Value* node, const QString& name, int index, bool asAttribute) override;
    QVariant ReadFloat(rapidjson::Value* node, const QString& name, int index, bool asAttribute) override;
    QVariant ReadText(rapidjson::Value* node, const QString& name, int index, bool asAttribute) override;
    // Raises EJsonError for text that is no JSON; the previous document is
    // kept then.
    void LoadFromStream(const QByteArray& document) override;
    QByteArray SaveToStream() override;

private:
    rapidjson::Document FRootJson;

    rapidjson::Value* Add(rapidjson::Value* parent, const QString& name, rapidjson::Value&& value);
    rapidjson::Value* ValueAt(rapidjson::Value* node, const QString& name, int index);
};
