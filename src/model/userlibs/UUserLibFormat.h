#pragma once
// The small rules of the library files: how times, flags and folder names
// are written, which names read from a library may become paths, and how an
// XML file is read and replaced. Everything read from a library folder or a
// package is untrusted, so every name that becomes a path passes here first.
#include <QDateTime>
#include <QImage>
#include <QString>

#include <pugixml.hpp>

class TUserLibFormat {
public:
    // "yyyy-MM-dd hh:mm:ss", with one trailing blank unless the time is
    // exactly midnight (older readers expect it); reading ignores the blank
    // and gives now for a text that does not parse.
    static QString TimeText(const QDateTime& time);
    static QDateTime ParseTime(const QString& text);

    static const char* BoolText(bool value) { return value ? "True" : "False"; }
    static bool ParseBool(const pugi::xml_attribute& attribute);
    static QString Attr(const pugi::xml_node& node, const char* name);
    static QString DecodedAttr(const pugi::xml_node& node, const char* name);
    static void SetAttr(pugi::xml_node node, const char* name, const QString& value);
    static void SetEncodedAttr(pugi::xml_node node, const char* name, const QString& value);

    // The group folder of an account: the e-mail in URL-safe Base64 without
    // line breaks, so the name never holds "/" nor a line break.
    static QString GroupFolderName(const QString& email);

    // A library or component id: letters, digits, "-" and "_", 1 to 64
    // characters. Ids name folders and files, so nothing else may pass.
    static bool IsSafeId(const QString& id);
    // A stored image reference: "images\" or "images/", a safe id, a dot and
    // an extension of up to 8 letters or digits.
    static bool IsSafeImageRef(const QString& ref);
    // A library's display name as the user may give it: not blank, at most
    // MaxNameLength characters, no control characters, no "/", "\" or "..".
    static bool IsValidLibName(const QString& name);
    static constexpr int MaxNameLength = 100;

    // Reads an XML file; false for a missing file, one that does not parse
    // or one nested deeper than a page may be (MaxXmlNesting).
    static bool LoadXml(const QString& path, pugi::xml_document& doc);
    static bool LoadXmlText(const QByteArray& bytes, pugi::xml_document& doc);
    static QByteArray PngBytes(const QImage& image);
    static QByteArray XmlBytes(const pugi::xml_document& doc);
    // Replaces the file through a temporary file and a rename.
    static bool SaveXml(const pugi::xml_document& doc, const QString& path);
};
