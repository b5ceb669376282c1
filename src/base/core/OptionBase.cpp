/*
 * Loads, repairs and saves a settings document held as one JSON object. Opening passes the file's
 * bytes through the subclass's decoding, then the conversion to UTF-8, then the parser; saving
 * goes the other way and ends in an atomic replacement of the file. When any reading step raises,
 * Open moves the file aside and falls back to the default text, so FData holds an object on either
 * path.
 */
#include "base/core/OptionBase.h"
#include "base/core/NestingLimits.h"
#include "base/core/CheckedJsonParse.h"

#include "base/core/FileUtils.h"
#include "base/core/Logger.h"
#include "platform/rtl/TSafeFile.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace {


} // namespace

rapidjson::Document ParseSettingsObject(const QByteArray& text)
{
    rapidjson::Document document;
    // Runs before the parser, so that a text nested too deeply is refused before it can use up the
    // stack.
    CheckJsonNesting(text.constData(), size_t(text.size()));
    const rapidjson::ParseResult parsed = ParseJsonChecked(document, text.constData(), size_t(text.size()));
    if (parsed.IsError())
        throw EJsonError(QStringLiteral("Invalid JSON at offset %1: %2")
                             .arg(parsed.Offset())
                             .arg(QString::fromUtf8(rapidjson::GetParseError_En(parsed.Code()))));
    // Texts such as "[1]" or "5" are valid JSON and get past the parser, but have no members to
    // look up.
    if (!document.IsObject())
        throw EJsonError(QStringLiteral("The settings are not a JSON object"));
    return document;
}

QString KeepFileAside(const QString& fileName)
{
    const QString base = fileName + QStringLiteral(".bad-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    // A second file kept within the same second gets "-2", a third "-3".
    for (int n = 2; QFile::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    // QFile::rename does not overwrite, so a target that appears after the loop makes it fail and
    // the result empty.
    return QFile::rename(fileName, target) ? target : QString();
}

QByteArray SettingsTextToUtf8(const QByteArray& bytes)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    // The decoder drops the mark itself; marked UTF-8 goes on below, where its three bytes are cut
    // off.
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        const QString text = decoder.decode(bytes);
        return text.toUtf8();
    }
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the text count as an error instead of being
    // held back for a next call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError() is only meaningful after
    // this line. A lone Latin-1 byte E9 before a quote sets it, and the text is then converted,
    // giving C3 A9.
    const QString decoded = utf8.decode(text);
    return utf8.hasError() ? QString::fromLatin1(text).toUtf8() : text;
}

void SaveFileAtomically(const QString& fileName, const QByteArray& bytes, bool ownerOnly)
{
    ForceFileDirectory(fileName);
    Rtl::TSafeWriteOptions options;
    if (ownerOnly)
        options.Permissions = QFile::ReadOwner | QFile::WriteOwner;
    QString error;
    if (!Rtl::WriteFileSafely(fileName, bytes, &error, options))
        throw EKarvexError(error);
}

QByteArray JsonToIndentedText(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    value.Accept(writer);
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

TAppOptionBase::TAppOptionBase()
{
    // A new rapidjson document is null, and looking up members in it would assert; this makes
    // Data() usable before Open.
    FData.SetObject();
}

void TAppOptionBase::ResetToDefaults()
{
    try {
        FData = ParseSettingsObject(GetDefaultText().toUtf8());
    } catch (const EPlainError& e) {
        TLogger::GetInstance()->Error(QStringLiteral("The default settings of %1 are no JSON object: %2")
                                          .arg(GetFileName(), e.Message()));
        FData.SetObject();
    }
}

void TAppOptionBase::LoadDefaults()
{
    ResetToDefaults();
    // The result is dropped: if saving fails, the defaults still stand in memory and Save has
    // logged the reason.
    Save();
}

void TAppOptionBase::ReadFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKarvexError(file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so without this test a partly read file
    // would go on to the parser.
    if (file.error() != QFileDevice::NoError)
        throw EKarvexError(file.errorString());
    // FData is assigned only once every step has succeeded; a raise leaves the old document in
    // place.
    FData = ParseSettingsObject(SettingsTextToUtf8(DecodeFileContent(bytes)));
}

void TAppOptionBase::Open()
{
    FLoadError.clear();
    const QString fileName = GetFileName();
    if (!QFile::exists(fileName)) {
        LoadDefaults();
        return;
    }
    try {
        ReadFile(fileName);
        return;
    } catch (const EPlainError& e) {
        FLoadError = e.Message();
    }
    const QString aside = KeepFileAside(fileName);
    if (aside.isEmpty()) {
        // Writing the defaults now would destroy the only copy.
        TLogger::GetInstance()->Error(QStringLiteral("The settings file %1 cannot be read (%2) nor kept aside; "
                                                     "the defaults are used and the file is left as it is.")
                                          .arg(fileName, FLoadError));
        // Changes only the document in memory, unlike LoadDefaults, which also saves.
        ResetToDefaults();
        return;
    }
    TLogger::GetInstance()->Error(QStringLiteral("The settings file %1 cannot be read (%2); it was kept as %3 "
                                                 "and the defaults are used.")
                                      .arg(fileName, FLoadError, aside));
    // The rename has freed the file name, so saving the defaults overwrites nothing. FLoadError
    // stays set for LoadError().
    LoadDefaults();
}

bool TAppOptionBase::Save()
{
    const QString fileName = GetFileName();
    try {
        // Encoding is inside the try too, so a subclass that refuses with an EPlainError gives
        // false like a failed write.
        SaveFileAtomically(fileName, EncodeFileContent(JsonToIndentedText(FData)), IsPrivateFile());
        return true;
    } catch (const EPlainError& e) {
        TLogger::GetInstance()->Error(
            QStringLiteral("The settings file %1 cannot be saved: %2").arg(fileName, e.Message()));
        return false;
    }
}
