// How many heap blocks a component's life takes: making it, reading a
// stored element into it and freeing it, per kind, as opening a page does
// for each of its components. Every call of malloc, calloc, realloc and the
// aligned forms counts as one block, wherever it comes from (our code, Qt,
// the standard library). The floor is one block per value the element
// carries (its attributes and child elements): a component that kept each
// value it read in a block of its own would need that many. The interactions
// are registered, as the program registers them. The kinds whose text becomes
// items (menus, tab bars, lists, trees, tables) are totalled apart.
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComponent.h"
#include "model/interactions/UVellInteractionsRegistry.h"

#include <pugixml.hpp>

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

// Counted only while a measure runs, on the thread that runs it.
thread_local bool Counting = false;
thread_local long Blocks = 0;

void CountBlock()
{
    if (Counting)
        ++Blocks;
}

} // namespace

// Every allocation of the program passes here: the program's own definitions
// stand in front of the C library's for every shared library too.
extern "C" {
void* malloc(size_t size)
{
    CountBlock();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    CountBlock();
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size)
{
    CountBlock();
    return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size)
{
    CountBlock();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
    CountBlock();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size)
{
    CountBlock();
    *result = __libc_memalign(alignment, size);
    return *result ? 0 : 12; // ENOMEM
}
void free(void* block)
{
    __libc_free(block);
}
}

namespace {

// The kinds a page mostly holds, and the drawn kinds.
const char* const Kinds[] = {"Label",  "Button", "TextInput", "CheckBox", "Shape", "Circle", "Triangle",
                             "Image",  "Icon",   "Line",      "Arrow",    "__group__"};
// The kinds whose text becomes items, each item with a link and an entry of
// its own once they are made; counted apart so that their figure is not
// hidden in the common kinds'.
const char* const ItemKinds[] = {"Menu",      "MenuBar",  "Tab",   "VerticalTabBar", "List",
                                 "ComboBox",  "Tree",     "Table", "DataGrid",       "Accordion",
                                 "SiteMap",   "Tabs",     "BreadCrumbs", "RadioButtonGroup"};

struct TLife {
    long Make = 0;
    long Read = 0;
    long Free = 0;
    // Whether making and reading the component made its links.
    bool LinksMade = false;
    long Total() const { return Make + Read + Free; }
};

template <class TStep>
long CountBlocks(TStep step)
{
    Blocks = 0;
    Counting = true;
    step();
    Counting = false;
    return Blocks;
}

// The second life of each kind is the one counted: the first fills the
// caches that every component of a kind shares once filled.
TLife MeasureLife(const QString& kind, pugi::xml_node element)
{
    TLife life;
    for (int run = 0; run < 2; ++run) {
        std::unique_ptr<TVellComponent> com;
        life.Make = CountBlocks([&] { com = ComFactory().CreateComponent(kind, nullptr, nullptr, -1); });
        life.Read = CountBlocks([&] { com->SetXmlNode(element); });
        life.LinksMade = com->HasLinks();
        life.Free = CountBlocks([&] { com.reset(); });
    }
    return life;
}

int ValueCount(pugi::xml_node element)
{
    int count = 0;
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
        ++count;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        count += 1 + ValueCount(child);
    return count;
}

struct TTotals {
    long Blocks = 0;
    long Floor = 0;
};

template <size_t N>
TTotals MeasureKinds(const char* const (&kinds)[N])
{
    TTotals totals;
    for (const char* name : kinds) {
        const QString kind = QString::fromLatin1(name);
        // The element as the kind writes it, stored on its own as a page
        // holds it.
        pugi::xml_document stored;
        stored.append_copy(ComFactory().CreateComponent(kind, nullptr, nullptr, -1)->XmlNode());
        const pugi::xml_node element = stored.first_child();
        const TLife life = MeasureLife(kind, element);
        const int values = ValueCount(element);
        std::printf("%-16s %8ld %8ld %8ld %8d %6s\n", name, life.Make, life.Read, life.Free, values,
                    life.LinksMade ? "yes" : "no");
        totals.Blocks += life.Total();
        totals.Floor += values;
    }
    return totals;
}

void PrintTotals(const char* what, const TTotals& totals)
{
    std::printf("component life (blocks, %s)   %8ld   floor (one per stored value) %8ld   ratio %6.2f x\n", what, totals.Blocks,
                totals.Floor, double(totals.Blocks) / double(totals.Floor));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    // As the program runs: every component has its links and entries.
    RegisterInteractions();
    std::printf("%-16s %8s %8s %8s %8s %6s\n", "kind", "make", "read", "free", "values", "links");
    const TTotals common = MeasureKinds(Kinds);
    const TTotals items = MeasureKinds(ItemKinds);
    PrintTotals("all common kinds above", common);
    PrintTotals("all kinds with items above", items);
    return 0;
}
