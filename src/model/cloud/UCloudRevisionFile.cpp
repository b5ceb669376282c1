/*
 * Rewrites a project archive so that its index carries a fresh ID. The index is parsed, changed
 * and written first into a copy, the other entries follow unchanged, and the copy then takes the
 * place of the file. Commit is the last step, so an earlier failure leaves the file as it was.
 */
#include "model/cloud/UCloudRevisionFile.h"

#include "base/core/TextCoding.h"
#include "model/cloud/UCloudSyncError.h"
#include "model/document/UVellDocument.h"
#include "model/document/UZipFileEx.h"
#include "platform/rtl/TSafeFile.h"

#include <pugixml.hpp>
#include <sstream>

namespace {

[[noreturn]] void Fail(const QString& reason)
{
    throw ECloudSyncError(QStringLiteral("The downloaded revision cannot be made a project of its own: %1").arg(reason));
}

QByteArray WithNewID(const QByteArray& index)
{
    pugi::xml_document document;
    // The extra flag keeps the XML declaration, which default parsing drops, so it is saved again
    // as it was read.
    if (!document.load_buffer(index.constData(), size_t(index.size()), pugi::parse_default | pugi::parse_declaration))
        Fail(QStringLiteral("its index cannot be read"));
    pugi::xml_node root = document.document_element();
    pugi::xml_attribute id = root.attribute("ID");
    if (!id)
        id = root.append_attribute("ID");
    id.set_value(NewGUIDText().toUtf8().constData());
    std::ostringstream text;
    document.save(text, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(text.str());
}

} // namespace

void TCloudRevisionFile::MakeOwnProject(const QString& fileName)
{
    Rtl::TSafeFile copy(fileName);
    if (!copy.Open())
        Fail(copy.ErrorString());
    try {
        TZipFileEx source;
        source.Open(fileName, TZipMode::zmRead);
        const int index = source.IndexOf(TVellDocument::IndexEntryName);
        if (index < 0)
            Fail(QStringLiteral("it has no index"));
        TZipFileEx target;
        target.Open(&copy.Device(), TZipMode::zmWrite);
        // The index stays the first entry, as the program writes it.
        target.Add(WithNewID(source.Read(index)), TVellDocument::IndexEntryName, zcDeflate);
        // The index was added above and would otherwise appear twice. With the index at position 2
        // of four entries, the copy holds 2, 0, 1, 3.
        for (int i = 0; i < source.FileCount(); ++i)
            if (i != index)
                target.CopyEntry(source, i);
        target.Close();
        // The source reads the very file that Commit replaces, and on Windows an open file can
        // block that.
        source.Close();
    } catch (const ECloudSyncError&) {
        // Passed on unchanged, so that the handler below cannot put Fail's prefix in front a
        // second time.
        throw;
    } catch (const std::exception& error) {
        Fail(QString::fromUtf8(error.what()));
    }
    if (!copy.Sync() || !copy.Commit())
        Fail(copy.ErrorString());
}
