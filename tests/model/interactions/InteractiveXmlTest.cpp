/*
 * Checks how a set of interactive entries is read from XML and written back. Text goes in through
 * Import, which parses it and gives the root element to ImportXml, and comes out through Export,
 * which lets ExportXml fill a new element and prints it, so a test can compare whole text or look
 * at the tree in between. The cases cover a fixture's round trip, the type codes of parameter
 * values, defaults, title encoding, and what is dropped on reading or writing. Each test builds
 * its own entries, so none depends on another having run.
 */
#include "common/TestSupport.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "common/CommandParams.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The two-space indent belongs to what the fixture test compares: another indent here fails that
// test even when the export itself is unchanged.
QString Print(pugi::xml_node node)
{
    std::ostringstream text;
    node.print(text, "  ");
    return QString::fromStdString(text.str());
}

// Reads an "interactiveData" element given as text.
void Import(TInteractiveEntries& entries, const QString& xml)
{
    pugi::xml_document document;
    // A failed assertion returns from Import only, not from the calling test, so the caller goes
    // on with its entries as they were.
    ASSERT_TRUE(document.load_string(xml.toUtf8().constData()));
    entries.ImportXml(document.document_element(), QStringLiteral("COM-1"));
}

// The default ID is the one Import passes, so a read followed by a write concerns the same
// component.
QString Export(const TInteractiveEntries& entries, const QString& comID = QStringLiteral("COM-1"))
{
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("interactiveData");
    entries.ExportXml(node, comID);
    return Print(node);
}

QString EntryXml(const QString& events)
{
    return QStringLiteral("<interactiveData><entry><area coords=\"(0,0,10,10)\"/><events>%1</events></entry>"
                          "</interactiveData>")
        .arg(events);
}

// Takes the first item at every level without checking that there is one, so the caller needs a
// tree with at least one entry, event, behaviour, target, command and parameter.
TInteractiveCommandParam& OnlyParam(const TInteractiveEntries& entries)
{
    return *entries.Items.At(0)->Data->EventItems.At(0)->BehaviourItems.At(0)->TargetItems.At(0)
                ->CommandItems.At(0)->Params.At(0);
}

} // namespace

TEST(InteractiveXmlTest, FixtureRoundTripsByteForByte)
{
    const QByteArray fixture = TestSupport::ReadAll(TestSupport::FixturePath("interactions/interactive-data.xml"));
    TInteractiveEntries entries;
    Import(entries, QString::fromUtf8(fixture));
    ASSERT_EQ(entries.Count(), 2);
    // Compared as UTF-8 bytes, so attribute order, indentation and line ends count as much as the
    // values.
    EXPECT_EQ(Export(entries).toUtf8(), fixture);
}

TEST(InteractiveXmlTest, FixtureReadsIntoTheTree)
{
    TInteractiveEntries entries;
    Import(entries, QString::fromUtf8(TestSupport::ReadAll(
                        TestSupport::FixturePath("interactions/interactive-data.xml"))));
    const TInteractiveEntry& entry = *entries.Items.At(0);
    EXPECT_EQ(entry.Title, "Main area");
    EXPECT_EQ(entry.Data->Title, "Buttons & panels");
    EXPECT_EQ(entry.Area.Coords, QRectF(QPointF(0, 0), QPointF(120.5, 40)));
    const TInteractiveTarget& panel = *entry.FindTarget("atClick", "PANEL-1");
    const TInteractiveCommand& move = *panel.CommandItems.FindByName("Move");
    EXPECT_EQ(move.Descrition, "Slide in: 50%");
    EXPECT_EQ(move.Params.Find("ByX")->Description, "pixels + more");
    EXPECT_EQ(move.GetValue("AniDuration").metaType().id(), QMetaType::Int);
    EXPECT_EQ(move.GetValue("ByX").metaType().id(), QMetaType::Double);
    EXPECT_EQ(move.GetValue("AniAutoReverse").metaType().id(), QMetaType::Bool);
    // 4294901760 exceeds 2147483647, the largest signed 32-bit integer, so the colour comes back
    // as a 64-bit one. QVariant compares numbers by value across integer types, so the type needs
    // a check of its own.
    const QVariant color = TestSupport::CommandParam(panel.CommandItems, "Set Color", "ToValue");
    EXPECT_EQ(color.metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(color, QVariant::fromValue(quint32(4294901760u)));
    EXPECT_TRUE(panel.IsAutoRecovery);
    EXPECT_EQ(panel.Master, nullptr);
    EXPECT_EQ(entries.Items.At(1)->Area.Shape, TVellLinkAreaShape::StPath);
    // An entry that fails IsValidEntry is still read, and the round trip above shows that it is
    // written too.
    EXPECT_FALSE(entries.Items.At(1)->IsValidEntry());
}

TEST(InteractiveXmlTest, ParameterKindsGetTheirTypeCodes)
{
    // Text and VarType are the attributes expected in the export. ReadBack is the value after
    // reading, whose type may differ from the one that went in.
    struct TCase {
        QVariant Value;
        const char* Text;
        const char* VarType;
        QVariant ReadBack;
    };
    // Small integers share code 3 and return as 32-bit: quint8 200 becomes qint32 200. A quint32
    // gets code 20 and returns as 64-bit, since 4294901760 would not fit. The float 0.1f is
    // written as "0.1" and read as the double 0.1, not as the float's widened value 0.10000000149.
    // An empty variant cannot be told from an empty string once written.
    const TCase cases[] = {
        {QVariant::fromValue(quint8(200)), "200", "3", QVariant(qint32(200))},
        {QVariant::fromValue(qint16(-5)), "-5", "3", QVariant(qint32(-5))},
        {QVariant::fromValue(quint32(4294901760u)), "4294901760", "20", QVariant(qint64(4294901760LL))},
        {QVariant(qint64(-7)), "-7", "20", QVariant(qint64(-7))},
        {QVariant(true), "True", "11", QVariant(true)},
        {QVariant(0.1f), "0.1", "4", QVariant(0.1)}, // the shortest text of the float
        {QVariant(2.5), "2.5", "4", QVariant(2.5)},
        {QVariant(QStringLiteral("a b")), "a b", "256", QVariant(QStringLiteral("a b"))},
        {QVariant(), "", "256", QVariant(QString())},
    };
    for (const TCase& c : cases) {
        TInteractiveEntries entries;
        TInteractiveEntry& entry = entries.AddNewEntry(QRectF(0, 0, 10, 10));
        TInteractiveRecord record;
        entry.CreateNewTarget("atClick", "T", record, true);
        record.Target->CommandItems.AssignParam("Move", "P", QString(), c.Value);

        const QString xml = Export(entries);
        EXPECT_TRUE(xml.contains(QStringLiteral("value=\"%1\" varType=\"%2\"").arg(c.Text, c.VarType)))
            << qPrintable(xml);
        TInteractiveEntries read;
        Import(read, xml);
        ASSERT_EQ(read.Count(), 1) << c.Text;
        EXPECT_EQ(OnlyParam(read).Value, c.ReadBack) << c.Text;
        // Needed beside the value check, because a 32-bit 200 and a 64-bit 200 compare equal.
        EXPECT_EQ(OnlyParam(read).Value.metaType(), c.ReadBack.metaType()) << c.Text;
    }
}

TEST(InteractiveXmlTest, AnUnreadableValueDropsOnlyItsEntry)
{
    // Code 3 stands for an integer, which "12.5" is not. The failure sits deep in the entry, yet
    // the whole entry goes, while its next sibling is still read.
    const QString badEntry = QStringLiteral(
        "<entry title=\"bad\"><area coords=\"(0,0,5,5)\"/><events><event><behaviour><target targetID=\"X\">"
        "<command name=\"Move\"><param name=\"ByX\" value=\"12.5\" varType=\"3\"/></command>"
        "</target></behaviour></event></events></entry>");
    const QString goodEntry = QStringLiteral(
        "<entry title=\"good\"><area coords=\"(0,0,5,5)\"/><events><event><behaviour><target targetID=\"Y\"/>"
        "</behaviour></event></events></entry>");
    TInteractiveEntries entries;
    entries.AddNewEntry(QRectF(0, 0, 1, 1));
    Import(entries, "<interactiveData>" + badEntry + goodEntry + "</interactiveData>");
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.Items.At(0)->Title, "good");
}

TEST(InteractiveXmlTest, MissingAttributesTakeTheirDefaults)
{
    TInteractiveEntries entries;
    // "parallel" is not a spelling the reader knows, so it falls back to sequence just as a
    // missing execMode does. The second behaviour has no targets and is kept all the same; only
    // the event without behaviours goes.
    Import(entries, EntryXml("<event><behaviour execMode=\"parallel\"><target targetID=\"T\"/></behaviour>"
                             "<behaviour/></event>"
                             "<event eventType=\"atLoad\"/>"));
    const TInteractiveEntry& entry = *entries.Items.At(0);
    // The event without behaviours is dropped.
    ASSERT_EQ(entry.Data->EventItems.Count(), 1);
    const TInteractiveEvent& event = *entry.Data->EventItems.At(0);
    EXPECT_EQ(event.EventType, "atClick");
    EXPECT_FALSE(event.IsChecked);
    ASSERT_EQ(event.BehaviourItems.Count(), 2);
    EXPECT_EQ(event.BehaviourItems.At(0)->ExecMode, TInteractiveExecuteMode::emSequence);
    EXPECT_EQ(event.BehaviourItems.At(1)->ExecMode, TInteractiveExecuteMode::emSequence);
    EXPECT_EQ(event.BehaviourItems.At(0)->TargetItems.At(0)->ExecMode, TInteractiveExecuteMode::emSequence);
}

TEST(InteractiveXmlTest, TitlesAreUrlEncoded)
{
    TInteractiveEntries entries;
    // A space is written as "+", so a real plus has to become %2B or it would come back as a
    // space.
    entries.AddNewEntry(QRectF(0, 0, 1, 1)).Title = "a b&c:d%e+f";
    EXPECT_TRUE(Export(entries).contains("title=\"a+b%26c%3Ad%25e%2Bf\""));

    // "%ZZ" is no valid escape and stays as plain text.
    Import(entries, "<interactiveData><entry title=\"x+y\"/><entry title=\"%ZZ\"/></interactiveData>");
    EXPECT_EQ(entries.Items.At(0)->Title, "x y");
    EXPECT_EQ(entries.Items.At(1)->Title, "%ZZ");
}

TEST(InteractiveXmlTest, EventsWithoutBehavioursAreNotWritten)
{
    TInteractiveEntries entries;
    TInteractiveEntry& entry = entries.AddNewEntry(QRectF(0, 0, 10, 10));
    TInteractiveRecord record;
    entry.CreateNewTarget("atClick", "T", record, false);
    record.Event->BehaviourItems.Clear();

    const QString xml = Export(entries);
    // The space after "event" keeps the search from matching the "events" element, which is still
    // written.
    EXPECT_FALSE(xml.contains("<event "));
    EXPECT_TRUE(xml.contains("<events title=\"\" />"));
    EXPECT_TRUE(entry.IsValidEntry()); // in memory the empty event still counts
}

TEST(InteractiveXmlTest, ReadingReplacesTheEntries)
{
    TInteractiveEntries entries;
    entries.AddNewEntry(QRectF(0, 0, 1, 1));
    entries.AddNewEntry(QRectF(0, 0, 1, 1));
    // The coordinates break off after two numbers. That gives an empty area but keeps the entry
    // and its ID, unlike an unreadable parameter value, which costs the entry.
    Import(entries, "<interactiveData><entry><area ID=\"A\" coords=\"(1,2\"/></entry></interactiveData>");
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.Items.At(0)->Area.ID, "A");
    EXPECT_TRUE(entries.Items.At(0)->Area.IsEmptyRect());
}
