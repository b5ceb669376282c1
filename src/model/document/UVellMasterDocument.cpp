/*
 * Keeps a master's content as one pugixml tree and turns it to and from bytes. The identity and
 * version accessors work on attributes of the root element, while the content lives in the
 * "control" under "controls". CreateNew and LoadFromStream replace the whole tree, so any
 * pugi::xml_node taken from it earlier must not be used afterwards.
 */
#include "model/document/UVellMasterDocument.h"

#include "base/core/Error.h"
#include "base/utils/UXmlHelpers.h"

#include <QBuffer>
#include <QFileDevice>

namespace {

// A master is rewritten from the stream's start; what a longer earlier
// content left behind it would make the stored XML unreadable.
void CutAfterPosition(QIODevice& stream)
{
    // Saving 600 bytes over an earlier 900 leaves the position at 600, and the 300 old bytes after
    // it are cut here. A device that is neither a buffer nor a file is left as it is.
    if (auto* buffer = qobject_cast<QBuffer*>(&stream))
        buffer->buffer().truncate(buffer->pos());
    else if (auto* file = qobject_cast<QFileDevice*>(&stream))
        file->resize(file->pos());
}

} // namespace

TVellMasterDocument::TVellMasterDocument()
{
    CreateNew();
}

QString TVellMasterDocument::PageVersion() const
{
    return GetXmlAttrText(Root(), QStringLiteral("version"), QString());
}

void TVellMasterDocument::SetPageVersion(const QString& value)
{
    SetXmlAttrText(Root(), QStringLiteral("version"), value);
}

QString TVellMasterDocument::MinAllowVersion() const
{
    return GetXmlAttrText(Root(), QStringLiteral("minAllowVersion"), QString());
}

void TVellMasterDocument::SetMinAllowVersion(const QString& value)
{
    SetXmlAttrText(Root(), QStringLiteral("minAllowVersion"), value);
}

QString TVellMasterDocument::ID() const
{
    return GetXmlAttrText(Root(), QStringLiteral("ID"), QString());
}

void TVellMasterDocument::SetID(const QString& value)
{
    SetXmlAttrText(Root(), QStringLiteral("ID"), value);
}

pugi::xml_node TVellMasterDocument::ControlsData()
{
    return FindXmlChild(Root(), QStringLiteral("controls"));
}

void TVellMasterDocument::CreateNew()
{
    auto doc = std::make_unique<pugi::xml_document>();
    doc->append_child("master").append_child("controls").append_child("control");
    FXmlDocument = std::move(doc);
}

void TVellMasterDocument::LoadFromStream(QIODevice& stream)
{
    FXmlDocument = ParseDocument(ReadWholeStream(stream), QStringLiteral("master document"));
}

void TVellMasterDocument::SaveToStream(QIODevice& stream)
{
    // The text is built in full before the stream is touched. A short write raises, and then the
    // stream is not cut.
    const QByteArray bytes = DocumentBytes(*FXmlDocument);
    if (!stream.isSequential())
        stream.seek(0);
    if (stream.write(bytes) != bytes.size())
        throw EKarvexError(QStringLiteral("The master document could not be written: %1").arg(stream.errorString()));
    CutAfterPosition(stream);
}

void TVellMasterDocument::TraversalAllLink(const TVellLinkTraversalProc& proc)
{
    TraverseLinks(*FXmlDocument, proc);
}

// Unlike ControlsData, this may change the tree: a root without "controls" gains both levels, one
// with an empty "controls" gains only the "control".
pugi::xml_node TVellMasterDocument::MasterCtrlData()
{
    pugi::xml_node controls = ControlsData();
    if (!controls)
        controls = Root().append_child("controls");
    pugi::xml_node control = controls.child("control");
    if (!control)
        control = controls.append_child("control");
    return control;
}

void TVellMasterDocument::LoadFromXml(const QString& text)
{
    // The parsed text is a separate document that lives only until the end of this method, so its
    // content has to be copied into the master's own tree.
    const std::unique_ptr<pugi::xml_document> parsed = ParseDocument(text.toUtf8(), QStringLiteral("master content"));
    CopyXmlNodeContent(MasterCtrlData(), parsed->document_element());
}
