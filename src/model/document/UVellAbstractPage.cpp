/*
 * Moves a page's content between its entry in the document's data store and a parsed document in
 * memory. LoadPage parses the entry and then removes it from the store, so RecyclePage refuses to
 * drop the content until the store has an entry again. The thumbnail is fetched separately, with
 * its own loaded flag, and its entry is also removed once decoded. AssignNodeData copies through
 * the same on-demand getters and so can load the source page.
 */
#include "model/document/UVellAbstractPage.h"

#include "base/core/Error.h"
#include "base/utils/UGraphicUtils.h"
#include "model/document/UVellDocumentPageDataManagement.h"

#include <QBuffer>

#include <cassert>

namespace {
const int ThumbSize = 160;

// Serialises the content into memory, so that AssignNodeData can parse the bytes into a second
// document that shares no nodes with the first.
QByteArray PageContentBytes(TVellAbstractPageDocument& content)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    content.SaveToStream(buffer);
    return buffer.data();
}
} // namespace

TVellAbstractPage::TVellAbstractPage(TVellAbstractNode* parent, const QString& id) : TVellAbstractNode(parent, id) {}

TVellAbstractPage::~TVellAbstractPage() = default;

TVellAbstractPageDocument* TVellAbstractPage::AbstractPageDocument()
{
    // LoadPage sets the content before FIsLoaded, so both are tested: a call made between those
    // two steps gets the content instead of starting another load.
    if (!FIsLoaded && !FAbstractPageDocument) {
        LoadPage();
    }
    return FAbstractPageDocument.get();
}

void TVellAbstractPage::RecordLoaded(bool loaded)
{
    IVellNodeDocument* doc = Document();
    if (!IsRecordedAsLoaded() || !doc) {
        return;
    }
    IDocumentPageDataManagement* management = doc->PageDataManagement();
    TLoadPageDataScope scope(management);
    if (management) {
        loaded ? management->AddLoadedPage(this) : management->RemoveLoadedPage(this);
    }
}

void TVellAbstractPage::LoadPage()
{
    if (FIsLoaded) {
        return;
    }
    IVellNodeDocument* doc = Document();
    assert(doc && "only a page in a tree has stored content");
    IDocumentDataStore& store = doc->DataStore();
    const QString path = GetPath();
    // Without an entry the page starts from CreateNew, which sets FIsLoaded through
    // ApplyNewContentDefaults; restoring image paths and PageContentRead are skipped on this path.
    if (!store.IsExist(path)) {
        CreateNew();
        RecordLoaded(true);
        return;
    }
    QByteArray bytes = store.LoadResource(path);
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        std::unique_ptr<TVellAbstractPageDocument> content = NewContentDocument();
        content->LoadFromStream(buffer); // on failure the stored bytes stay
        content->SetID(ID());
        store.RemoveResource(path);
        FAbstractPageDocument = std::move(content);
    }
    // Must follow the assignment above: with the member still empty, a call to
    // AbstractPageDocument from here would enter LoadPage again and find the entry gone.
    doc->RestorePageImagePaths(this);
    FIsLoaded = true;
    RecordLoaded(true);
    doc->PageContentRead(this, bytes);
}

void TVellAbstractPage::RecyclePage()
{
    if (!FIsLoaded) {
        return;
    }
    IVellNodeDocument* doc = Document();
    // The content may go only when the store can supply it again; a new page that was never saved
    // raises here and stays loaded.
    if (!doc || !doc->DataStore().IsExist(GetPath())) {
        throw EKarvexError(QStringLiteral("You must before save page data to data store."));
    }
    FAbstractPageDocument.reset();
    SetModifiedFlag(false);
    FIsLoaded = false;
    RecordLoaded(false);
}

void TVellAbstractPage::ApplyNewContentDefaults()
{
    std::unique_ptr<TVellAbstractPageDocument> content = NewContentDocument();
    content->SetPageVersion(QStringLiteral("5.0"));
    content->SetMinAllowVersion(QStringLiteral("5.0"));
    content->SetID(ID());
    FAbstractPageDocument = std::move(content);
    SetModifiedFlag(true);
    FIsLoaded = true;
    FIsLoadedThumb = true;
    IVellNodeDocument* doc = Document();
    if (doc && doc->IsTeamProject()) {
        ApplyNewTeamNodeData();
    }
}

void TVellAbstractPage::CreateNew()
{
    ApplyNewContentDefaults();
}

void TVellAbstractPage::SaveToStream(QIODevice& stream)
{
    if (FIsLoaded && FAbstractPageDocument) {
        FAbstractPageDocument->SaveToStream(stream);
        return;
    }
    IVellNodeDocument* doc = Document();
    if (!doc) {
        return;
    }
    // An unloaded page is copied byte for byte from the store, without parsing it or changing its
    // loaded state.
    stream.seek(0);
    stream.write(doc->DataStore().LoadResource(GetPath()));
}

QString TVellAbstractPage::GetThumbPath() const
{
    return "9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E/" + ID() + ".png";
}

void TVellAbstractPage::LoadThumb()
{
    if (FIsLoadedThumb) {
        return;
    }
    // Set before the attempt, so a missing or damaged entry is not tried again on each call to
    // Thumb.
    FIsLoadedThumb = true;
    IVellNodeDocument* doc = Document();
    if (!doc) {
        return;
    }
    try {
        IDocumentDataStore& store = doc->DataStore();
        const QString path = GetThumbPath();
        if (store.IsExist(path)) {
            const QByteArray bytes = store.LoadResource(path);
            FThumb = QImage::fromData(bytes);
            // Bytes that do not decode give a null image; their entry stays in the store, while a
            // decoded one is removed.
            FThumbUnreadable = FThumb.isNull();
            if (!FThumbUnreadable)
                store.RemoveResource(path);
        }
    } catch (...) {
        FThumb = QImage();
        FThumbUnreadable = true;
    }
}

QImage TVellAbstractPage::Thumb()
{
    LoadThumb();
    return FThumb;
}

void TVellAbstractPage::SetThumb(const QImage& value)
{
    // FIsLoadedThumb is left alone here, so a stored thumbnail that was not loaded yet is still
    // read by the next Thumb call.
    if (value.isNull()) {
        FThumb = QImage();
        return;
    }
    FThumb = value.size() == QSize(ThumbSize, ThumbSize) ? value
                                                          : FitBitmapThumbnail(value, QSize(ThumbSize, ThumbSize));
    // The stored one is replaced: neither read over this one later nor
    // written back in its place at the next save.
    FIsLoadedThumb = true;
    FThumbUnreadable = false;
    IVellNodeDocument* doc = Document();
    if (!doc || doc->CanUpdate()) {
        // IsNeedMakeThumb compares this code with RandomCode; a document that cannot be updated
        // keeps the code it had.
        FThumbCode = RandomCode();
    }
}

bool TVellAbstractPage::IsNeedMakeThumb()
{
    return Thumb().isNull() || FThumbCode != RandomCode();
}

void TVellAbstractPage::SetIsLoadToWorker(bool value)
{
    assert(FIsLoaded);
    FIsLoadToWorker = value;
    IVellNodeDocument* doc = Document();
    IDocumentPageDataManagement* management = doc ? doc->PageDataManagement() : nullptr;
    if (!management || !IsRecordedAsLoaded()) {
        return;
    }
    TLoadPageDataScope scope(management);
    value ? management->RemoveLoadedPage(this) : management->AddLoadedPage(this);
}

void TVellAbstractPage::AssignNodeData(const TVellAbstractNode& other)
{
    TVellAbstractNode::AssignNodeData(other);
    // Thumb and AbstractPageDocument load on demand and are not const, hence the cast. The caller
    // must pass a TVellAbstractPage, because static_cast does not check the type.
    auto& source = const_cast<TVellAbstractPage&>(static_cast<const TVellAbstractPage&>(other));
    if (!source.Thumb().isNull()) {
        FThumb = source.FThumb.copy();
    }
    if (TVellAbstractPageDocument* sourceContent = source.AbstractPageDocument()) {
        QByteArray bytes = PageContentBytes(*sourceContent);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        std::unique_ptr<TVellAbstractPageDocument> content = NewContentDocument();
        content->LoadFromStream(buffer);
        FAbstractPageDocument = std::move(content);
    }
    FIsLoaded = true;
    FIsLoadedThumb = true;
    FImageList.Clear();
    FImageList.AddRange(source.FImageList);
}
