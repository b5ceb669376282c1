/*
 * Fills the left panel with a search box, a list of basic component kinds and a drawer of further
 * lists, all drawn from the shared component catalogue. The constructor makes the widgets once
 * through Build(); Fill() makes the items then and again after a platform or language switch. A
 * TVellComsClassify value serves directly as an index into FLists, so the enum, ClassifyTexts and
 * the lists have to keep one order. A search result is handed to FInsert by its key.
 */
#include "app/UMainComLibrary.h"

#include "app/UComLibraryScroll.h"
#include "ui/controls/UVellDrawerGroup.h"
#include "app/UContentHeightList.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComModels.h"
#include "ui/controls/QxSearchEdit.h"
#include "ui/controls/QxTypes.h"

#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

#include <iterator>
#include <optional>
#include <utility>

namespace {

// Indexed by group number. Entry 0 belongs to the basic list, which has no drawer title, so group
// n is drawer item n - 1: msgComment is group 7 and item 6.
const TVellMessageID ClassifyTexts[] = {TVellMessageID::msgBasic,  TVellMessageID::msgInteraction, TVellMessageID::msgExtention,
                                        TVellMessageID::msgLayout, TVellMessageID::msgMobile,      TVellMessageID::msgStatic,
                                        TVellMessageID::msgChart,  TVellMessageID::msgComment};

QListWidget* ComList(QWidget* parent, const QString& name, QListWidget* list = nullptr)
{
    // A caller may pass a list of a derived class to have it set up alike; parent is then not
    // used.
    if (!list)
        list = new QListWidget(parent);
    list->setObjectName(name);
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(QSize(40, 40));
    list->setGridSize(QSize(74, 74));
    list->setWordWrap(true);
    // Has to follow setMovement(), because setting Static movement turns dragging off.
    list->setDragEnabled(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListWidget { background: white; font-size: 10px; }"
                                       "QListWidget::item:hover { background: #EAF8FA; }"));
    return list;
}

// Falls back to the type ID when the name cannot be had, so one failing kind does not stop Fill()
// or the search.
QString DisplayNameOf(TVellComModel& model)
{
    try {
        return model.GetDisplayName();
    } catch (const std::exception&) {
        return model.TypeID();
    }
}

// One kind as the search box shows it.
class TComSearchEntry : public ISearchData {
public:
    explicit TComSearchEntry(std::shared_ptr<TVellComModelManager::TSearchData> data) : FData(std::move(data)) {}
    QString GetMatchContent() const override { return FData->GetMatchContent(); }
    QString GetDisplayName() const override { return DisplayNameOf(*FData->ComModel()); }
    QString GetKey() const override { return FData->GetKey(); }
    QImage GetBitmap() const override { return FData->GetBitmap(); }

private:
    std::shared_ptr<TVellComModelManager::TSearchData> FData;
};

// The kinds the catalogue offers on the current platform, read afresh at
// every search so that a platform or language switch shows at once.
class TComSearchAdapter : public ISearchDataAdapter {
public:
    int GetCount() const override { return ComModelManager().GetCount(); }
    ISearchDataPtr GetItem(int index) const override
    {
        std::shared_ptr<TVellComModelManager::TSearchData> data = ComModelManager().GetItem(index);
        // A null entry from the catalogue is passed on as null instead of being wrapped, since
        // TComSearchEntry uses its data unchecked.
        return data ? std::make_shared<TComSearchEntry>(std::move(data)) : nullptr;
    }
};

} // namespace

TMainComLibrary::TMainComLibrary(QWidget& panel, TInsert insert) : FPanel(panel), FInsert(std::move(insert))
{
    // Build() comes first because Fill() needs the lists it makes.
    Build();
    Fill();
}

TMainComLibrary::~TMainComLibrary()
{
    // The box is a child of the panel, so the panel must still exist when the library is
    // destroyed.
    FSearch->SetAdapter(nullptr);
}

void TMainComLibrary::Build()
{
    auto* panelColumn = new QVBoxLayout(&FPanel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(0);
    FSearch = new TQxSearchEdit(&FPanel);
    FSearch->setObjectName(QStringLiteral("Edt_SearchCom"));
    FSearch->setFixedHeight(22);
    FSearch->SetPromptText(MessageText(TVellMessageID::msgSearch));
    FSearch->SetDropItemHeight(30);
    FSearch->SetAdapter(std::make_shared<TComSearchAdapter>());
    FSearch->SetOnSearchResult([this](const ISearchDataPtr& data) {
        if (data && FInsert)
            FInsert(data->GetKey());
    });
    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(6, 4, 6, 6);
    searchRow->addWidget(FSearch);
    panelColumn->addLayout(searchRow);
    // The search box stays in place while the kinds below it scroll.
    auto* body = new QWidget(&FPanel);
    body->setObjectName(QStringLiteral("Lay_ComsBody"));
    panelColumn->addWidget(body, 1);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* basic = new TContentHeightList(body);
    // Created outside ComList() so that the first list is a TContentHeightList, which the cast in
    // Fill() relies on.
    ComList(body, QStringLiteral("Lst_BasicComs"), basic);
    column->addWidget(basic);
    FDrawer = new TVellDrawerGroup(body);
    FDrawer->setObjectName(QStringLiteral("VellComDrawer"));
    FLists = {basic};
    // Starts at 1 because group 0 is the basic list; each list is appended in step with its drawer
    // item, which keeps FLists[group] right.
    for (int group = 1; group < int(std::size(ClassifyTexts)); ++group) {
        auto* list = ComList(FDrawer, QStringLiteral("Lst_Coms%1").arg(group));
        FDrawer->AddItem(MessageText(ClassifyTexts[group]), list);
        FLists.append(list);
    }
    // -1: the user closed every group.
    int& opened = AppOption()->ComClassifyOpenedIndex;
    // opened refers to the option itself, so a correction is stored as well. With seven drawer
    // items, -2 or 7 becomes 0, while -1 and 6 stay.
    if (opened < -1 || opened >= FDrawer->Count())
        opened = 0;
    FDrawer->SetOpenItemIndex(opened);
    // Connected after the stored group is opened, so restoring it does not write the option back.
    QObject::connect(FDrawer, &TVellDrawerGroup::ItemOpened, FDrawer,
                     [](int index) { AppOption()->ComClassifyOpenedIndex = index; });
    column->addWidget(FDrawer, 1);
    MakeComLibraryScroll(*body, *FDrawer);
}

// The lists keep their widgets (the window hooks their presses once); only
// their items are made again.
void TMainComLibrary::Fill()
{
    for (QListWidget* list : FLists)
        list->clear();
    for (TVellComModel* model : ComModelManager().Models()) {
        const std::optional<TVellComsClassify> group = model->ComClassify();
        // Kinds without a group are left out, and so are those whose group has no list: with eight
        // lists, the value 8 is skipped.
        if (!group || int(*group) >= FLists.size())
            continue;
        const QString name = DisplayNameOf(*model);
        // Passing the list to the constructor appends the item and gives the list ownership, so
        // clear() deletes it at the next fill.
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(model->ThumbBmp())), name, FLists[int(*group)]);
        // The type ID travels with the item because the visible name changes with the language.
        item->setData(Qt::UserRole, model->TypeID());
        item->setToolTip(name);
    }
    // Done last, when the basic list has its new items.
    static_cast<TContentHeightList*>(FLists.first())->FitHeight();
}

void TMainComLibrary::SetPlatform(UPlotvaneOptionsTypes::TVellPlatform platform)
{
    // The same platform is skipped only if the basic list has items; an empty one is filled again.
    if (platform == ComModelManager().Platforms() && FLists.first()->count() > 0)
        return;
    // Closed before the catalogue changes, so no results of the former platform stay on show.
    FSearch->CloseDropDown();
    ComModelManager().SetPlatforms(platform);
    Fill();
}

void TMainComLibrary::LanguageChanged()
{
    FSearch->CloseDropDown();
    TVellComModelManager& catalogue = ComModelManager();
    // The names are reset before the search entries are loaded and the lists filled, as both use
    // them.
    catalogue.ResetComModelDispalyName();
    // The search matches the names of the language it was made in.
    catalogue.LoadQuickSearchEntry();
    FSearch->SetPromptText(MessageText(TVellMessageID::msgSearch));
    // The second bound keeps group - 1 within the drawer's items.
    for (int group = 1; group < int(std::size(ClassifyTexts)) && group - 1 < FDrawer->Count(); ++group)
        FDrawer->SetItemTitle(group - 1, MessageText(ClassifyTexts[group]));
    Fill();
}

bool TMainComLibrary::FocusSearch()
{
    // isVisible() is also false when a parent is hidden, so a closed panel gives false and the
    // focus stays where it is.
    if (!FSearch->isVisible() || !FSearch->isEnabled())
        return false;
    FSearch->setFocus(Qt::ShortcutFocusReason);
    return true;
}
