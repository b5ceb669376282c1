#pragma once
// A read-only view of a parsed JSON reply. Member names are looked up without
// regard to letter case and where an object repeats a name the first member
// counts. Copies share the parsed document.
#include <QString>
#include <QStringList>

#include <memory>

#include <rapidjson/document.h>

class TJsonReply {
public:
    // A null value.
    TJsonReply();
    // Raises EJsonError with the parser's message for text that is no JSON.
    static TJsonReply Parse(const QString& text);
    static TJsonReply Parse(const QByteArray& utf8);

    bool IsNull() const; // also a missing member
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsInteger() const; // a number without fraction that fits 64 bits
    bool IsBool() const;

    // Objects.
    bool Has(const QString& name) const;
    TJsonReply Member(const QString& name) const;
    TJsonReply operator[](const QString& name) const { return Member(name); }
    QStringList Names() const; // in document order
    QString S(const QString& name, const QString& def = QString()) const { return Member(name).AsString(def); }
    qint64 I(const QString& name, qint64 def = 0) const { return Member(name).AsInteger(def); }
    bool B(const QString& name, bool def = false) const { return Member(name).AsBool(def); }

    // Arrays (objects: their members' values); 0 for anything else.
    int Count() const;
    TJsonReply At(int index) const;

    // A string's text, a number as text, "true"/"false"; def otherwise.
    QString AsString(const QString& def = QString()) const;
    // An integer, a number or a text holding an integer; def otherwise.
    qint64 AsInteger(qint64 def = 0) const;
    // A Boolean, a number (non-zero), "true"/"false" in any case; def otherwise.
    bool AsBool(bool def = false) const;

    const rapidjson::Value* Value() const { return FValue; }

private:
    TJsonReply(std::shared_ptr<const rapidjson::Document> doc, const rapidjson::Value* value);
    std::shared_ptr<const rapidjson::Document> FDoc;
    const rapidjson::Value* FValue = nullptr;
};
