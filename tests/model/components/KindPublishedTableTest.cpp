// What every kind publishes, and what a page of every kind stores, against
// lists written before the kinds stopped declaring their bases' properties
// again. Each list names, in its header, the commit whose build wrote it; a
// missing list fails and the test writes its candidate to
// <build>/tests/test-output/ for review.
#include "GroupTestWorker.h"
#include "KindTestSupport.h"

#include "common/TestSupport.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "platform/rtl/TPublished.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// The type ids, in table order, of the kinds whose class publishes the
// property (a base's declaration counts for the kinds that show it).
QStringList KindsPublishing(const QString& propName)
{
    QStringList kinds;
    for (const TVellComKindEntry& entry : TVellFactory::KindTable())
        if (entry.Meta && Rtl::HasPublishedProperty(*entry.Meta, propName))
            kinds << entry.TypeID;
    return kinds;
}

// The kinds are made with no language loaded, as the lists were.
struct TNoLanguage {
    TVellMessageStrs Loaded = MessageTexts;
    TNoLanguage() { MessageTexts = TVellMessageStrs(); }
    ~TNoLanguage() { MessageTexts = Loaded; }
};

// The row that shows the property, and the traits the kind declares for it
// (the list was written when the row carried them).
QString RowText(const TVellComponent& com, const QString& name)
{
    const TPropMapEntry* row = TPropMap::GetItem(name);
    if (!row)
        return QStringLiteral("no row");
    return QStringLiteral("%1 %2 state=%3 copy=%4")
        .arg(row->CategoryKey, row->PropControlClassName, PropertyTraits::IsPerState(com, name) ? "yes" : "no",
             PropertyTraits::IsStyleCopied(com, name) ? "yes" : "no");
}

// One line per kind, then one per published name (sorted): its declared
// type, its value on a fresh component, and the panel row that shows it.
QString PublishedTable()
{
    TNoLanguage noLanguage;
    TKindPage page;
    QString text;
    for (const TVellComKindEntry& kind : TVellFactory::KindTable()) {
        TVellComponent* com = page.New(kind.TypeID);
        text += kind.TypeID + QLatin1Char(' ') + kind.ClassName + QLatin1Char('\n');
        QStringList names = Rtl::PublishedPropertyNames(*com);
        names.removeDuplicates();
        names.sort();
        for (const QString& name : names)
            text += QStringLiteral("  %1 : %2 = %3 | %4\n")
                        .arg(name, Rtl::PropertyTypeName(*com, name),
                             com->GetComponentPropValue(name).toString(), RowText(*com, name));
    }
    return text;
}

// A value away from the default for the properties most kinds publish.
const struct {
    const char* Name;
    const char* Value;
} SampleValues[] = {
    {"Caption", "Sample"},     {"Color", "4294923605"},   {"BorderColor", "4278190335"},
    {"BorderVisible", "True"}, {"TextColor", "4286578688"}, {"TextSize", "17"},
    {"Text", "Sample text"},   {"IsAutoSize", "False"},    {"SelectedIndex", "1"},
    {"IsShow", "True"},        {"RemarkText", "A note"},   {"TextHAlignEnum", "2"},
};

// New components take new ids: each id is numbered in the order it first
// appears (references keep pointing at the same component); the root
// group's fixed id stays.
QString SteadyIds(QString text)
{
    static const QRegularExpression guid(
        QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
    QHash<QString, QString> numbered;
    QString out;
    qsizetype last = 0;
    for (auto it = guid.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString id = m.captured();
        if (id != RootGroupID) {
            if (!numbered.contains(id))
                numbered.insert(id, QStringLiteral("00000000-0000-0000-0000-%1").arg(numbered.size() + 1, 12, 10, QLatin1Char('0')));
            id = numbered.value(id);
        }
        out += text.mid(last, m.capturedStart() - last) + id;
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// Every kind the factory makes, with the sample values set where it
// publishes them, laid out on one page and written.
QString EveryKindPage(TKindPage& page)
{
    QList<TVellComponent*> coms;
    for (const TVellComKindEntry& kind : TVellFactory::KindTable()) {
        TVellComponent* com = page.New(kind.TypeID);
        for (const auto& sample : SampleValues)
            if (Rtl::HasPublishedProperty(*com, QString::fromLatin1(sample.Name)))
                com->SetComponentPropValue(QString::fromLatin1(sample.Name), QString::fromLatin1(sample.Value));
        coms << com;
    }
    return SteadyIds(ControlsInColumns(coms, 2400));
}

// The list below its header lines ("#" or "<!--" first).
QString WithoutHeader(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && (lines.first().startsWith(QLatin1Char('#')) || lines.first().startsWith("<!--")))
        lines.removeFirst();
    return lines.join(QLatin1Char('\n'));
}

QString Fixture(const QString& name)
{
    const QString path = TestSupport::FixturePath(QStringLiteral("components/") + name);
    return QFile::exists(path) ? WithoutHeader(QString::fromUtf8(TestSupport::ReadAll(path))) : QString();
}

void ExpectSameAsFixture(const QString& name, const QString& actual)
{
    const QString expected = Fixture(name);
    EXPECT_FALSE(expected.isEmpty()) << name.toStdString() << " is missing";
    EXPECT_EQ(expected.toStdString(), actual.toStdString());
    if (expected != actual) {
        const QString candidate = QCoreApplication::applicationDirPath() + "/test-output/" + name;
        QDir().mkpath(QFileInfo(candidate).path());
        TestSupport::WriteAll(candidate, actual.toUtf8());
        ADD_FAILURE() << "what was made is in " << candidate.toStdString();
    }
}

} // namespace

TEST(KindPublishedTable, EveryKindPublishesTheSameNamesValuesAndRows)
{
    ExpectSameAsFixture(QStringLiteral("kind_published_table.txt"), PublishedTable());
}

// "Which kinds show Color": the factory's table answers for every property
// name as the kinds published it before (names match in any letter case, as
// every lookup of a property does).
TEST(KindPublishedTable, TheKindTableTellsWhichKindsShowEachProperty)
{
    QHash<QString, QString> kindLines;
    for (const TVellComKindEntry& entry : TVellFactory::KindTable())
        if (entry.Meta)
            kindLines.insert(entry.TypeID + QLatin1Char(' ') + entry.ClassName, entry.TypeID);
    // A value may hold line breaks: a kind's line is known by its text.
    QHash<QString, QSet<QString>> showing;
    QString kind;
    for (const QString& line : Fixture(QStringLiteral("kind_published_table.txt")).split(QLatin1Char('\n'))) {
        if (kindLines.contains(line))
            kind = kindLines.value(line);
        else if (!kind.isEmpty() && line.startsWith(QStringLiteral("  ")) && line.contains(QStringLiteral(" : ")))
            showing[line.trimmed().section(QLatin1Char(' '), 0, 0)] << kind;
    }
    EXPECT_EQ(kindLines.size(), showing.value(QStringLiteral("Caption")).size()) << "every kind has a caption";
    EXPECT_GT(showing.value(QStringLiteral("Color")).size(), 40);
    for (auto it = showing.cbegin(); it != showing.cend(); ++it) {
        QSet<QString> anyCase;
        for (auto other = showing.cbegin(); other != showing.cend(); ++other)
            if (other.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                anyCase += other.value();
        QStringList expected;
        for (const TVellComKindEntry& entry : TVellFactory::KindTable())
            if (entry.Meta && anyCase.contains(entry.TypeID))
                expected << entry.TypeID;
        EXPECT_EQ(expected.join(' ').toStdString(), KindsPublishing(it.key()).join(' ').toStdString())
            << it.key().toStdString();
    }
    EXPECT_TRUE(KindsPublishing(QStringLiteral("NoSuchProperty")).isEmpty());
}

// The page is written as it was, and reading it back (the containers add
// their parts, the pop-ups go last) writes what it wrote before.
TEST(KindPublishedTable, PageOfEveryKindIsStoredAndReadBackAsBefore)
{
    TNoLanguage noLanguage;
    TKindPage page;
    ExpectSameAsFixture(QStringLiteral("every_kind_page.xml"), EveryKindPage(page));

    const QString stored = Fixture(QStringLiteral("every_kind_page.xml"));
    ASSERT_FALSE(stored.isEmpty());
    GroupTest::TFakeGroupWorker worker;
    worker.Platform = TVellPlatform::MtDesktop;
    worker.Root->SetBounds(0, 0, 4000, 2400);
    worker.Load(stored);
    pugi::xml_document saved;
    pugi::xml_node controls = saved.append_child("controls");
    worker.Root->WriteChildrenXml(controls);
    ExpectSameAsFixture(QStringLiteral("every_kind_page_saved.xml"),
                        SteadyIds(GroupTest::TFakeGroupWorker::Text(controls)));
}
