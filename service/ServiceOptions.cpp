/*
 * Walks the argument list once, from left to right, and fills a TServiceOptions that starts with
 * its defaults. Each number passes through ReadNumber and its own range check before it is
 * narrowed to the field's type. The first problem ends the walk with a message in error and no
 * options. Only the data folder is mandatory, and that is checked after the walk; files, folders
 * and IDs are taken as text without a look at whether they exist.
 */
#include "ServiceOptions.h"

namespace PlvService {

namespace {

// Takes decimal digits up to maximum, inclusive. Empty text, a minus sign, other characters and
// overflow all fail the conversion, so callers need to test only their lower bound.
bool ReadNumber(const QString& text, qulonglong maximum, qulonglong& value)
{
    bool ok = false;
    value = text.toULongLong(&ok);
    return ok && value <= maximum;
}

} // namespace

std::optional<TServiceOptions> TServiceOptions::Parse(const QStringList& arguments, QString& error)
{
    TServiceOptions options;
    // An option given twice keeps its last value, as each branch simply overwrites the field.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& name = arguments.at(i);
        // Handled before the check for a following value because this flag takes none; it may thus
        // stand last on the line.
        if (name == QLatin1String("--list-pending-templates")) {
            options.ListPendingTemplates = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("missing value after %1").arg(name);
            return std::nullopt;
        }
        // Steps past the value so that the loop goes on at the next name. The word is taken as the
        // value even if it begins with "--".
        const QString value = arguments.at(++i);
        qulonglong number = 0;
        if (name == QLatin1String("--data")) {
            options.DataFolder = value;
        } else if (name == QLatin1String("--port")) {
            // 0 passes and keeps its meaning of any free port; 65536 is refused.
            if (!ReadNumber(value, 65535, number)) {
                error = QStringLiteral("bad port: %1").arg(value);
                return std::nullopt;
            }
            options.Port = int(number);
        } else if (name == QLatin1String("--secret-file")) {
            options.SecretFile = value;
        } else if (name == QLatin1String("--max-body")) {
            // From 1 byte to 1 GiB (1073741824), both included.
            if (!ReadNumber(value, 1024ull * 1024 * 1024, number) || number == 0) {
                error = QStringLiteral("bad body limit: %1").arg(value);
                return std::nullopt;
            }
            options.MaxBodyBytes = std::size_t(number);
        } else if (name == QLatin1String("--request-deadline")) {
            // At most one hour, 3600000 ms, which fits an int; the other times in milliseconds
            // share this ceiling. Zero is refused, as it would leave a request no time at all.
            if (!ReadNumber(value, 3600ull * 1000, number) || number == 0) {
                error = QStringLiteral("bad request deadline: %1").arg(value);
                return std::nullopt;
            }
            options.RequestDeadlineMs = int(number);
        } else if (name == QLatin1String("--min-upload-rate")) {
            // The ceiling 1 << 40 (1 TiB) stays far inside qint64, so the cast below cannot change
            // the number.
            if (!ReadNumber(value, 1ull << 40, number) || number == 0) {
                error = QStringLiteral("bad upload rate: %1").arg(value);
                return std::nullopt;
            }
            options.MinUploadRate = qint64(number);
        } else if (name == QLatin1String("--upload-quota")) {
            // Zero is accepted here, unlike for the body limit and the upload rate.
            if (!ReadNumber(value, 1ull << 40, number)) {
                error = QStringLiteral("bad upload quota: %1").arg(value);
                return std::nullopt;
            }
            options.UploadQuotaBytes = qint64(number);
        } else if (name == QLatin1String("--inflate-memory")) {
            // At least 1 MiB: 1048576 passes, 1048575 is refused.
            if (!ReadNumber(value, 1ull << 40, number) || number < 1024 * 1024) {
                error = QStringLiteral("bad unpacking memory: %1").arg(value);
                return std::nullopt;
            }
            options.InflateMemoryBytes = qint64(number);
        } else if (name == QLatin1String("--inflate-wait")) {
            // Zero is a valid wait, so only the upper bound is checked.
            if (!ReadNumber(value, 3600ull * 1000, number)) {
                error = QStringLiteral("bad unpacking wait: %1").arg(value);
                return std::nullopt;
            }
            options.InflateWaitMs = int(number);
        } else if (name == QLatin1String("--link-files")) {
            // From 1 MiB to 16 TiB (1 << 44), a higher ceiling than the other byte limits have.
            if (!ReadNumber(value, 1ull << 44, number) || number < 1024 * 1024) {
                error = QStringLiteral("bad room for download links: %1").arg(value);
                return std::nullopt;
            }
            options.LinkFilesBytes = qint64(number);
        } else if (name == QLatin1String("--sync-links")) {
            // From 1 to 1048576 links, so the number fits an int.
            if (!ReadNumber(value, 1u << 20, number) || number < 1) {
                error = QStringLiteral("bad number of sync links: %1").arg(value);
                return std::nullopt;
            }
            options.SyncLinks = int(number);
        } else if (name == QLatin1String("--mark-abnormal")) {
            // A non-empty value here selects a one-off task instead of serving; the text is not
            // checked as an address.
            options.MarkAbnormalEmail = value;
        } else if (name == QLatin1String("--approve-template")) {
            options.ApproveTemplateID = value;
        } else if (name == QLatin1String("--photos")) {
            options.PhotosFolder = value;
        } else if (name == QLatin1String("--release-key")) {
            options.ReleaseKeyFile = value;
        } else if (name == QLatin1String("--import-templates")) {
            options.ImportTemplatesFolder = value;
        } else if (name == QLatin1String("--export-tool")) {
            options.ExportTool = value;
        } else if (name == QLatin1String("--export-timeout")) {
            if (!ReadNumber(value, 3600ull * 1000, number) || number == 0) {
                error = QStringLiteral("bad export timeout: %1").arg(value);
                return std::nullopt;
            }
            options.ExportTimeoutMs = int(number);
        } else if (name == QLatin1String("--export-memory")) {
            // The floor is 64 MiB, 67108864 bytes. The default of -1 can only be had by leaving
            // the option out, because ReadNumber refuses negative text.
            if (!ReadNumber(value, 1ull << 40, number) || number < 64ull * 1024 * 1024) {
                error = QStringLiteral("bad export memory limit: %1").arg(value);
                return std::nullopt;
            }
            options.ExportMemoryBytes = qint64(number);
        } else if (name == QLatin1String("--preview-wait")) {
            // Zero is let through, since it means that a request does not wait for the preview.
            if (!ReadNumber(value, 3600ull * 1000, number)) {
                error = QStringLiteral("bad preview wait: %1").arg(value);
                return std::nullopt;
            }
            options.PreviewWaitMs = int(number);
        } else if (name == QLatin1String("--first-byte-deadline")) {
            if (!ReadNumber(value, 3600ull * 1000, number) || number == 0) {
                error = QStringLiteral("bad first-byte deadline: %1").arg(value);
                return std::nullopt;
            }
            options.FirstByteDeadlineMs = int(number);
        } else {
            // An unknown name is noticed only after its value was read, so an unknown last word is
            // reported as a missing value instead.
            error = QStringLiteral("unknown option: %1").arg(name);
            return std::nullopt;
        }
    }
    // Checked after the loop, so --data may stand anywhere on the line. The one-off tasks need it
    // too, and an empty value counts as missing.
    if (options.DataFolder.isEmpty()) {
        error = QStringLiteral("--data is required");
        return std::nullopt;
    }
    return options;
}

// Only returns the text; printing is up to the caller. The list is kept by hand, so a new option
// in Parse needs an entry here as well.
QString TServiceOptions::Usage()
{
    return QStringLiteral(
        "usage: plotvane-service --data DIR [--port N] [--secret-file PATH] [--max-body BYTES]\n"
        "                        [--request-deadline MS] [--upload-quota BYTES] [--photos DIR]\n"
        "                        [--export-tool PATH] [--export-timeout MS] [--export-memory BYTES]\n"
        "                        [--preview-wait MS] [--min-upload-rate BYTES] [--release-key PEM]\n"
        "                        [--first-byte-deadline MS] [--inflate-memory BYTES] [--inflate-wait MS]\n"
        "                        [--link-files BYTES] [--sync-links N]\n"
        "       plotvane-service --data DIR --mark-abnormal EMAIL\n"
        "       plotvane-service --data DIR --list-pending-templates\n"
        "       plotvane-service --data DIR --approve-template ID\n"
        "       plotvane-service --data DIR --import-templates FOLDER");
}

} // namespace PlvService
