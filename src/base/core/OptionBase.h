#pragma once
// A settings document: one JSON object in a file of its own. Subclasses say
// where the file lies and what the default document is, and read and write
// the pairs of Data() directly.
//
// Opening never fails: a missing file gives the defaults, written at once; a
// file that cannot be read or parsed is first kept aside under another name
// (see KeepFileAside), so that the user's data is not lost, and then the
// defaults are written in its place. Saves replace the file atomically and
// log what went wrong instead of raising.
#include "base/core/Error.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>

#include <rapidjson/document.h>

// Renames the file to "<fileName>.bad-<yyyyMMdd-HHmmss>" (with "-2", "-3"...
// when that name is taken). Returns the new name; empty when the file could
// not be renamed.
QString KeepFileAside(const QString& fileName);

// The UTF-8 text of a settings file: a byte-order mark selects UTF-8 or
// UTF-16 (and is dropped); without one the bytes are UTF-8, or Latin-1 when
// they are not valid UTF-8 (files of older versions).
QByteArray SettingsTextToUtf8(const QByteArray& bytes);
// Parses settings text that must hold one JSON object; raises EJsonError.
rapidjson::Document ParseSettingsObject(const QByteArray& text);

// Replaces the file by bytes through a temporary file renamed over it,
// creating the folder first; with ownerOnly only the user may read the file.
// Raises EKarvexError with the reason; the old file then stays as it was.
void SaveFileAtomically(const QString& fileName, const QByteArray& bytes, bool ownerOnly = false);

// The JSON text of a value, indented by two blanks.
QByteArray JsonToIndentedText(const rapidjson::Value& value);

class TAppOptionBase {
public:
    virtual ~TAppOptionBase() = default;
    TAppOptionBase(const TAppOptionBase&) = delete;
    TAppOptionBase& operator=(const TAppOptionBase&) = delete;

    // A new option object, opened: virtual calls do not reach a subclass
    // from inside the base's constructor, so opening is a second step.
    template <class T, class... TArgs>
    static std::unique_ptr<T> Create(TArgs&&... args)
    {
        auto option = std::make_unique<T>(std::forward<TArgs>(args)...);
        option->Open();
        return option;
    }

    // Always a JSON object after Open.
    rapidjson::Document& Data() { return FData; }
    const rapidjson::Document& Data() const { return FData; }

    // Replaces the document by the defaults and saves it.
    virtual void LoadDefaults();
    virtual QString GetFileName() const = 0;
    virtual QString GetDefaultText() const = 0;
    virtual void Open();
    // False when the file could not be written (the reason is logged).
    virtual bool Save();
    // Hooks for subclasses that upgrade an older document.
    virtual bool CheckUpdate() { return false; }
    virtual void Update() {}

    // Why the last Open fell back to the defaults; empty when the file was
    // read or did not exist.
    QString LoadError() const { return FLoadError; }

protected:
    TAppOptionBase();

    // Between the file's bytes and the document's UTF-8 text. The plain form
    // passes them through; a subclass refuses a file by raising.
    virtual QByteArray DecodeFileContent(const QByteArray& bytes) const { return bytes; }
    virtual QByteArray EncodeFileContent(const QByteArray& text) const { return text; }
    // Whether the file is written readable by its owner only.
    virtual bool IsPrivateFile() const { return false; }

    rapidjson::Document FData;

private:
    QString FLoadError;

    void ResetToDefaults();
    void ReadFile(const QString& fileName);
};
