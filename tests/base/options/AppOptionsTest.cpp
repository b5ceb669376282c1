/*
 * Checks the saving, loading, resetting and one-time building of the program options, together
 * with the small key maps they hold. The helpers walk the options through Qt's property system:
 * PartsOf finds the root and its sections, ForEachProperty visits their fields, and
 * ChangeEverything and Differences build on it, so a newly declared property joins the round-trip
 * and reset tests without new code. Most tests work on files in temporary folders, and some catch
 * log messages with TLogRecorder. The accessor tests use the process-wide object and the files in
 * the data root instead, which their fixture clears before and after each test.
 */
#include "base/options/UPlotvaneOptions.h"

#include "base/core/Appender.h"
#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "common/LogAppenders.h"
#include "base/core/LoggingEvent.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptionsFile.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QMetaProperty>
#include <functional>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtest/gtest.h>

namespace {

using namespace TestSupport;
using namespace UPlotvaneOptionsTypes;

// ---- helpers ------------------------------------------------------------------------

// The document with its member order and number texts kept, but no layout.
QByteArray Canonical(const QByteArray& json)
{
    rapidjson::Document document;
    // With this flag numbers become strings that hold their source text, so 1 and 1.0 stay
    // different here although they are equal as numbers.
    document.Parse<rapidjson::kParseNumbersAsStringsFlag>(json.constData(), size_t(json.size()));
    EXPECT_FALSE(document.HasParseError()) << json.left(200).toStdString();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

// One object of the options: the root or a section, with its JSON key.
struct TOptionPart {
    QString Key; // "" for the root
    // Meta has to describe the class found at Object, because properties are read and written
    // through that untyped address with no check.
    const QMetaObject* Meta;
    // Borrowed from the TAppOption given to PartsOf, so a part must not outlive it.
    void* Object;
};

// Puts the root first, then one part for each own property of TAppOption whose type is a pointer
// to a gadget. The key is the property's name, such as "Proxy", while the file spells that section
// "proxy".
QList<TOptionPart> PartsOf(TAppOption& option)
{
    QList<TOptionPart> parts{{QString(), &TAppOption::staticMetaObject, &option}};
    const QMetaObject& meta = TAppOption::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        if (!p.metaType().flags().testFlag(QMetaType::PointerToGadget))
            continue;
        // The variant holds a pointer, so constData gives the address of that pointer and one more
        // dereference gives the section. Reading it as TAppBase* works only while TAppBase lies at
        // the very start of the section class.
        auto* section = *static_cast<TAppBase* const*>(p.readOnGadget(&option).constData());
        // The dynamic_cast to void* gives the address of the complete object, which is the address
        // that reads and writes through its meta-object need.
        parts.append({QString::fromLatin1(p.name()), section->metaObject(), dynamic_cast<void*>(section)});
    }
    return parts;
}

// A value of the property other than value.
QVariant ChangedValue(const QMetaProperty& p, const QVariant& value)
{
    // Takes the enumerator after the current one and wraps at the end: with three keys, index 2
    // leads to (2 + 1) % 3 = 0. A value that matches no key leaves index at keyCount, and the
    // remainder still keeps the result in range. An enum with a single key would come back
    // unchanged.
    if (p.isEnumType()) {
        const QMetaEnum e = p.enumerator();
        const int current = *static_cast<const int*>(value.constData());
        int index = 0;
        while (index < e.keyCount() && e.value(index) != current)
            ++index;
        // The variant is made with the enum's own type, so that the property accepts it without a
        // conversion. Its storage is then written as an int, which needs an enum of that size.
        QVariant result(p.metaType());
        *static_cast<int*>(result.data()) = e.value((index + 1) % e.keyCount());
        return result;
    }
    switch (p.metaType().id()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::Int:
        return value.toInt() + 7;
    case QMetaType::UInt:
        // Exclusive or with a nonzero number changes any value and cannot overflow. This one flips
        // at least one bit in each of the four bytes, so a colour changes in all its channels.
        return value.toUInt() ^ 0x01020304u;
    case QMetaType::Float:
        // 0.25 has an exact binary form, as do the 1.5 and -2.25 used for QPointF, so the step
        // itself adds no rounding that could upset the comparison after a reload.
        return value.toFloat() + 0.25f;
    case QMetaType::QString:
        // The suffix holds a character outside ASCII and a quotation mark, so the round trip also
        // covers UTF-8 and JSON escaping. The property name makes the texts differ from field to
        // field, which would show two swapped fields.
        return value.toString() + QString::fromUtf8("/x\xC3\xBC\"") + QLatin1String(p.name());
    case QMetaType::QSize:
        return value.toSize() + QSize(3, 4);
    case QMetaType::QPoint:
        return value.toPoint() + QPoint(-5, 6);
    case QMetaType::QPointF:
        return value.toPointF() + QPointF(1.5, -2.25);
    default:
        break;
    }
    // The container types get fixed new contents, not additions to the old ones, so they count as
    // changed only while no default holds the same entries.
    if (p.metaType() == QMetaType::fromType<TMapEntity>()) {
        TMapEntity map;
        map.Push(QStringLiteral("k1"), QStringLiteral("v1"));
        map.Push(QStringLiteral("k2"), QStringLiteral("v2"));
        return QVariant::fromValue(map);
    }
    if (p.metaType() == QMetaType::fromType<TMapBoolean>()) {
        TMapBoolean map;
        // The pushed value has to be false: TMapBoolean answers true for an unknown key and keeps
        // no pair for true, so pushing true would leave the map empty.
        map.Push(QStringLiteral("cat"), false);
        return QVariant::fromValue(map);
    }
    if (p.metaType() == QMetaType::fromType<QList<TProjectLastOpenPageBean>>()) {
        const QList<TProjectLastOpenPageBean> pages{{QStringLiteral("P1"), QStringLiteral("G1")},
                                                    {QStringLiteral("P2"), QStringLiteral("G2")}};
        return QVariant::fromValue(pages);
    }
    // A property of a type not handled above fails the test here. Otherwise it would keep its
    // value unnoticed, and the tests would prove nothing about it.
    ADD_FAILURE() << "no change known for " << p.typeName();
    return value;
}

using TPropertyVisitor = std::function<void(const TOptionPart&, const QMetaProperty&)>;

// Every plain (non-section) property of every part, own ones only.
void ForEachProperty(TAppOption& option, const TPropertyVisitor& visit)
{
    for (const TOptionPart& part : PartsOf(option)) {
        // Starting at propertyOffset leaves out inherited properties. The section pointers are
        // skipped because PartsOf already lists each section as a part of its own.
        for (int i = part.Meta->propertyOffset(); i < part.Meta->propertyCount(); ++i) {
            const QMetaProperty p = part.Meta->property(i);
            if (!p.metaType().flags().testFlag(QMetaType::PointerToGadget))
                visit(part, p);
        }
    }
}

bool IsProxyPassword(const TOptionPart& part, const QMetaProperty& p)
{
    return part.Key == QLatin1String("Proxy") && qstrcmp(p.name(), "ProxyPassword") == 0;
}

// The property's value; the proxy password's property is its stored form,
// which is new cipher text at every read, so the password itself is taken.
QVariant ValueOf(const TOptionPart& part, const QMetaProperty& p)
{
    const QVariant value = p.readOnGadget(part.Object);
    // Without the decoding, two objects with the same password would be reported as different.
    return IsProxyPassword(part, p) ? QVariant(TProxyData::DecodePassword(value.toString())) : value;
}

// Changes the object in place. The proxy password is left out of the loop because its property
// carries the stored form; the member is set directly afterwards. A failed ASSERT_TRUE leaves only
// the lambda, so the remaining properties are still visited.
void ChangeEverything(TAppOption& option)
{
    ForEachProperty(option, [](const TOptionPart& part, const QMetaProperty& p) {
        if (IsProxyPassword(part, p))
            return;
        ASSERT_TRUE(p.writeOnGadget(part.Object, ChangedValue(p, p.readOnGadget(part.Object))))
            << part.Key.toStdString() << "/" << p.name();
    });
    option.Proxy()->ProxyPassword = QStringLiteral("changed password");
}

// Takes its own copy because sort works in place. With both sides sorted, the order in which
// properties are declared plays no part in a comparison.
std::string Joined(QStringList names)
{
    names.sort();
    return names.join(QStringLiteral(", ")).toStdString();
}

// Gives "NetworkMode" for a field of the root and "Worker/GridSize" for one of a section. The
// lists of expected fields below use the same spelling.
QString PathOf(const TOptionPart& part, const QMetaProperty& p)
{
    return part.Key.isEmpty() ? QString::fromLatin1(p.name()) : part.Key + QLatin1Char('/') + QLatin1String(p.name());
}

// The paths of the properties whose values differ between the two objects,
// sorted and joined so that a failure reads well.
std::string Differences(TAppOption& a, TAppOption& b)
{
    // The values of b are gathered by path first and a is then walked against them. Both are
    // TAppOption objects, so the two walks give the same paths.
    QHash<QString, QVariant> values;
    ForEachProperty(b, [&](const TOptionPart& part, const QMetaProperty& p) {
        values.insert(PathOf(part, p), ValueOf(part, p));
    });
    QStringList differences;
    ForEachProperty(a, [&](const TOptionPart& part, const QMetaProperty& p) {
        // A path that is not in the table yields an invalid QVariant, which differs from any real
        // value and so is reported, not passed over.
        if (ValueOf(part, p) != values.value(PathOf(part, p)))
            differences.append(PathOf(part, p));
    });
    return Joined(differences);
}

class TRecordingAppender : public TAppender {
public:
    QStringList Messages;

protected:
    void DoAppend(const TLoggingEvent& event) override { Messages << event.Msg(); }
};

// Records what the root logger writes while it lives.
class TLogRecorder {
public:
    // The appender is shared with the logger, while FAppender keeps it readable here. The name
    // matters because the destructor removes the appender by that name.
    TLogRecorder()
        : FAppender(std::make_shared<TRecordingAppender>())
    {
        FAppender->SetName(QStringLiteral("AppOptionsTestRecorder"));
        TLogger::GetInstance()->AddAppender(FAppender);
    }
    // Without the removal the root logger would go on writing into this appender during later
    // tests.
    ~TLogRecorder() { TestSupport::RemoveRootLogAppender(FAppender->GetName()); }
    QString All() const { return FAppender->Messages.join(QLatin1Char('\n')); }

private:
    std::shared_ptr<TRecordingAppender> FAppender;
};

// Every call writes into a new folder, so neither an earlier text nor a copy set aside by an
// earlier load can affect the result.
std::unique_ptr<TAppOption> LoadText(const QByteArray& json)
{
    const QString file = NewTempFolder() + QStringLiteral("/options2.vko");
    WriteAll(file, json);
    return LoadAppOptionFile(file);
}

// Returns bare file names, so callers put the folder in front before they read one.
QStringList AsideFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("options2.vko.bad-*")}, QDir::Files);
}

// ---- the file form --------------------------------------------------------------------

TEST(AppOptionsTest, FreshDefaultsWriteThePinnedFile)
{
    const QString file = NewTempFolder() + QStringLiteral("/options2.vko");
    ASSERT_TRUE(TAppOption().SaveToFile(file));
    const QByteArray written = ReadAll(file);
    // Compares with the fixture after dropping layout only, so a changed member order or number
    // text still fails.
    EXPECT_EQ(Canonical(written), Canonical(ReadAll(FixturePath(QStringLiteral("options/fresh-options2.vko")))));
    // The raw bytes are checked as well, because Canonical would hide spaces or line breaks in the
    // written file.
    EXPECT_TRUE(written.startsWith("{\"Version\":\"1.0\",\"OpenProjectFilename\":\"\",\"NetworkMode\":0,"));
    EXPECT_TRUE(written.contains(",\"worker\":{\"ImportImageMethod\":0,"));
    EXPECT_FALSE(written.contains("IsShowShellFrame"));
}

TEST(AppOptionsTest, EveryFieldOfEverySectionRoundTripsThroughTheFile)
{
    TAppOption changed;
    ChangeEverything(changed);
    changed.ComponentSkinType = TVellComponentSkinType::McWireframe; // forced on every load
    const QString file = NewTempFolder() + QStringLiteral("/options2.vko");
    ASSERT_TRUE(changed.SaveToFile(file));

    const auto loaded = LoadAppOptionFile(file);
    TAppOption fresh;
    QStringList expected;
    // Starts from the path of every property and takes out the two exceptions, so a new property
    // is expected to survive the file without being listed here.
    ForEachProperty(fresh, [&](const TOptionPart& part, const QMetaProperty& p) { expected.append(PathOf(part, p)); });
    expected.removeOne(QStringLiteral("ComponentSkinType"));
    expected.removeOne(QStringLiteral("Worker/IsShowShellFrame")); // never stored
    // This guards the comparison below: a field that ChangeEverything left at its default would
    // match there even if it were missing from the file.
    EXPECT_EQ(Differences(*loaded, fresh), Joined(expected)) << "every stored field left its default";
    // IsShowShellFrame was changed before the save but is not in the file, so the loaded object
    // has its default again and it is the one difference left.
    EXPECT_EQ(Differences(*loaded, changed), "Worker/IsShowShellFrame");
}

TEST(AppOptionsTest, ProxyPasswordIsNeverStoredInClear)
{
    TAppOption option;
    option.Proxy()->ProxyPassword = QStringLiteral("pa55-word");
    const QString file = NewTempFolder() + QStringLiteral("/options2.vko");
    ASSERT_TRUE(option.SaveToFile(file));
    const QByteArray bytes = ReadAll(file);
    // Looks for a part of the password, so a partly readable text would fail too.
    EXPECT_FALSE(bytes.contains("pa55"));
    EXPECT_EQ(LoadAppOptionFile(file)->Proxy()->ProxyPassword, QStringLiteral("pa55-word"));

    // A text that was never encrypted (an older file's password, hexadecimal
    // digits or not) is the password; an encrypted one that does not hold
    // (another install's key, a changed digit) is dropped, never misread.
    const QString cipher = QString::fromLatin1(bytes).section(QStringLiteral("\"ProxyPassword\":\""), 1).section('"', 0, 0);
    // Stopping here also protects the lines below: an empty text would fail this check, and
    // damaged.back() needs at least one character.
    ASSERT_TRUE(cipher.startsWith(QStringLiteral("50565831"))) << cipher.toStdString();
    QString damaged = cipher;
    // Swaps the last digit for a different one, 0 for 1 and anything else for 0. The length and
    // the leading mark stay as they were, so the text still looks encrypted.
    damaged[damaged.size() - 1] = damaged.back() == u'0' ? u'1' : u'0';
    const struct {
        QString Stored;
        QString Read;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("0A1B2C3D4E5F"), QStringLiteral("0A1B2C3D4E5F")},
        {damaged, QString()},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Stored.toStdString());
        const auto loaded = LoadText("{\"proxy\":{\"ProxyUsername\":\"me\",\"ProxyPassword\":\"" + each.Stored.toLatin1() + "\"}}");
        // The user name shows that dropping the password leaves the rest of its section as read.
        EXPECT_EQ(loaded->Proxy()->ProxyUsername, QStringLiteral("me"));
        EXPECT_EQ(loaded->Proxy()->ProxyPassword, each.Read);
    }
}

// ---- reset rules ------------------------------------------------------------------------

// The fields that RestoreDefaultOption leaves alone: "never" ones for both
// calls, "init" ones too for a restore; sections that it does not touch at
// all are listed whole.
const QStringList kNever = {
    QStringLiteral("OpenProjectFilename"),
    QStringLiteral("NetworkMode"),
    QStringLiteral("CreatePageWithLinkTitle"),
    QStringLiteral("PropertyWindowEmbedHeight"),
    QStringLiteral("Proxy/ProxyType"),
    QStringLiteral("Proxy/ProxyPort"),
    QStringLiteral("Proxy/ProxyIpAdress"),
    QStringLiteral("Proxy/ProxyUsername"),
    QStringLiteral("Proxy/ProxyPassword"),
    QStringLiteral("Project/LastOpenPages"),
    QStringLiteral("Project/LastChoosedPlatform"),
    QStringLiteral("Project/MobileDefaultSize"),
    QStringLiteral("Project/PadDefaultSize"),
    QStringLiteral("Project/WebDefaultSize"),
    QStringLiteral("Project/CustomDefaultSize"),
    QStringLiteral("Assets/LastCustomComLibName"),
    QStringLiteral("Assets/CustomComLibSortType"),
    QStringLiteral("Assets/LastTemplateLibName"),
    QStringLiteral("Assets/TemplateLibSortType"),
    QStringLiteral("Assets/LastImageLibName"),
    QStringLiteral("Assets/ImageLibSortType"),
    QStringLiteral("Worker/LastLinkAnimateType"),
    QStringLiteral("Worker/InteractiveEventType"),
    QStringLiteral("Worker/InteractiveCmdName"),
    QStringLiteral("Worker/PropPanelCategoryExpandState"),
    QStringLiteral("Preview/IsCorrectDisplayLinkArea"),
    QStringLiteral("Preview/ControllerQuickToolBarPos"),
    QStringLiteral("Cloud/NoShowUpgradePolicy"),
    QStringLiteral("MainView/ProjectSpliterPosition"),
    QStringLiteral("MainView/LibsPanelExpandState"),
    QStringLiteral("MainView/OutlinePanelHeightRadio"),
    QStringLiteral("MainView/OutlinePanelExpandState"),
    QStringLiteral("MainView/OutlinePanelUseDefaultHeight"),
    QStringLiteral("AutoFitData/MaxTextLength"),
    QStringLiteral("AutoFitData/MinTextLength"),
    QStringLiteral("AutoFitData/FitType"),
    QStringLiteral("MindMap/BackgroundColor"),
    QStringLiteral("MindMap/Theme"),
    QStringLiteral("MindMap/IsNodeGradient"),
    QStringLiteral("Template/PageCategoryID"),
};
// opInitialize resets these and opRestoreDefault keeps them, which is why the second case of the
// test below expects kNever + kInitOnly. A new property that either call is to keep has to be
// entered in one of the two lists, or that test reports it.
const QStringList kInitOnly = {
    QStringLiteral("IsShowImportOldFavorites"), QStringLiteral("IsShowBrenkoAD"), QStringLiteral("IsShowAD"),
    QStringLiteral("IsShowHostingAD"), QStringLiteral("IsShowTeamAD"), QStringLiteral("IsShowTeam2AD"),
    QStringLiteral("IsShowSummer2017AD"), QStringLiteral("IsShowUX2017AD"), QStringLiteral("ComponentSkinType"),
    QStringLiteral("ComClassifyOpenedIndex"), QStringLiteral("IsUserLibMakeOldLibsCompatible"),
    QStringLiteral("UserLibAddComLibGuid"), QStringLiteral("UserLibOpenedIndex"), QStringLiteral("CropSize"),
    QStringLiteral("IsShowTeamADInfo"), QStringLiteral("Project/IsFirstCreateProject"),
};

// Changing every field first makes the check work both ways: a field wrongly kept turns up as an
// extra difference, and a field wrongly reset is missing from the list.
TEST(AppOptionsTest, RestoreKeepsExactlyTheNeverAndInitFields)
{
    struct TCase {
        TAppBase::TOptions Options;
        QStringList Kept;
    };
    const TCase cases[] = {{TOptions::opInitialize, kNever}, {TOptions::opRestoreDefault, kNever + kInitOnly}};
    for (const TCase& c : cases) {
        TAppOption option;
        ChangeEverything(option);
        // Set to an outdated number by hand so that the return to "1.0" can be seen; both kinds of
        // reset have to bring it about.
        option.Version = QStringLiteral("0.9");
        option.RestoreDefaultOption(c.Options);
        TAppOption fresh;
        EXPECT_EQ(Differences(option, fresh), Joined(c.Kept)) << int(c.Options);
        EXPECT_EQ(option.Version, QStringLiteral("1.0"));
        EXPECT_TRUE(option.Cloud()->NoShowTips.isEmpty());
    }
}

// ---- loading ----------------------------------------------------------------------------

TEST(AppOptionsTest, MissingFileGivesDefaultsAndWritesNothing)
{
    const QString folder = NewTempFolder();
    const auto option = LoadAppOptionFile(folder + QStringLiteral("/options2.vko"));
    TAppOption fresh;
    EXPECT_EQ(Differences(*option, fresh), "");
    // A missing file is not treated like an unreadable one, for which the next test expects the
    // defaults to be written during the load.
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST(AppOptionsTest, UnreadableFileIsKeptAsideAndReplacedByTheDefaults)
{
    // Two of these are valid JSON, an array and a plain string, so parsing alone is not enough:
    // the root must be an object. The others are free text, an empty file and an object cut off in
    // the middle.
    const QByteArray bad[] = {"not json at all", "[{\"Version\":\"1.0\"}]", "", "{\"NetworkMode\":", "\"text\""};
    for (const QByteArray& bytes : bad) {
        const QString folder = NewTempFolder();
        const QString file = folder + QStringLiteral("/options2.vko");
        WriteAll(file, bytes);
        TLogRecorder log;
        const auto option = LoadAppOptionFile(file);
        TAppOption fresh;
        EXPECT_EQ(Differences(*option, fresh), "") << bytes.toStdString();
        const QStringList aside = AsideFiles(folder);
        // Has to stop the test on a mismatch, because aside.first() below needs an entry.
        ASSERT_EQ(aside.size(), 1) << bytes.toStdString();
        EXPECT_EQ(ReadAll(folder + QLatin1Char('/') + aside.first()), bytes);
        EXPECT_EQ(
            Canonical(ReadAll(file)), Canonical(ReadAll(FixturePath(QStringLiteral("options/fresh-options2.vko")))));
        // The log has to name the copy, so that a user can find the old settings again.
        EXPECT_TRUE(log.All().contains(aside.first())) << log.All().toStdString();
    }
}

TEST(AppOptionsTest, PairsCountOnlyByExactNameInTheirOwnSection)
{
    // IsShowGrid is false by default, so false means that the pair was ignored. Here it stands in
    // the root and not in its section; the next line shows that the same pair counts inside
    // "worker".
    EXPECT_FALSE(LoadText(R"({"Version":"1.0","IsShowGrid":"True"})")->Worker()->IsShowGrid);
    EXPECT_TRUE(LoadText(R"({"worker":{"IsShowGrid":"True"}})")->Worker()->IsShowGrid);
    // Names are matched by letter case, both for the field here and for the section in the line
    // after.
    EXPECT_FALSE(LoadText(R"({"worker":{"isShowGrid":"True"}})")->Worker()->IsShowGrid);
    EXPECT_FALSE(LoadText(R"({"Worker":{"IsShowGrid":"True"}})")->Worker()->IsShowGrid);
    // When a name is repeated the first pair wins, so the result is 1 and not 2.
    EXPECT_EQ(LoadText(R"({"NetworkMode":1,"NetworkMode":2})")->NetworkMode, 1);
    // The skin type in the file has no effect, because loading sets McWireframe whatever is
    // stored.
    EXPECT_EQ(LoadText(R"({"ComponentSkinType":"McSketch","NetworkMode":3})")->ComponentSkinType,
              TVellComponentSkinType::McWireframe);
}

TEST(AppOptionsTest, ABadValueFallsBackForItsFieldOnly)
{
    const QString folder = NewTempFolder();
    const QString file = folder + QStringLiteral("/options2.vko");
    // The raw string needs the delimiter "json", because the point value near its end contains a
    // closing parenthesis followed by a quotation mark, which would end a plain raw string.
    WriteAll(file, R"json({
        "NetworkMode": "abc", "LeftPanelExpandWidth": 300, "CropSize": "junk", "UserLibOpenedIndex": 1e3,
        "worker": {"GridSize": 99999999999, "GridLineColor": -5, "IsShowGrid": "yes", "RulerMode": "rmPercent",
                   "PageworkerShellMode": "True", "IsSnapToGrid": "true", "InteractiveEventType": {"Key": "k"},
                   "PropPanelCategoryExpandState": [{"Key": "a", "Value": "False"}, 7, {"Key": "b", "Value": "maybe"}]},
        "print": {"ZoomScale": "50", "MarginLeft": "wide"},
        "project": {"LastOpenPages": [{"ProjectID": "p", "PageID": "q"}, "stray"]},
        "cloud": "not an object",
        "mobile": {"DragBlockPoint": "(1.5,2)"}
    })json");
    TLogRecorder log;
    const auto o = LoadAppOptionFile(file);
    EXPECT_EQ(o->NetworkMode, 0);
    EXPECT_EQ(o->LeftPanelExpandWidth, 300);
    EXPECT_EQ(o->CropSize, QSize(100, 100));
    // 1e3 is a valid JSON number but is not accepted for this integer field, so the default 0
    // stays.
    EXPECT_EQ(o->UserLibOpenedIndex, 0);
    // 99999999999 does not fit into 32 bits. The field falls back to its default 10 and is not cut
    // down to some other number.
    EXPECT_EQ(o->Worker()->GridSize, 10);
    EXPECT_EQ(o->Worker()->GridLineColor, 0xFF41C7D6u);
    EXPECT_FALSE(o->Worker()->IsShowGrid);
    EXPECT_EQ(o->Worker()->RulerMode, TVellRulerMode::rmPercent);
    EXPECT_EQ(o->Worker()->PageworkerShellMode, TShellOS::SoIOS);
    EXPECT_TRUE(o->Worker()->IsSnapToGrid) << "Booleans are read without regard to letter case";
    EXPECT_TRUE(o->Worker()->InteractiveEventType.isEmpty());
    // The stray 7 is dropped, while the pairs "a" and "b" both stay, the second one although
    // "maybe" is no Boolean.
    ASSERT_EQ(o->Worker()->PropPanelCategoryExpandState.size(), 2);
    EXPECT_FALSE(o->Worker()->PropPanelCategoryExpandState.Get(QStringLiteral("a")));
    // A number given as text is accepted when it can be read, so "50" gives 50, while "wide"
    // leaves the margin at its default 1.0.
    EXPECT_EQ(o->Print()->ZoomScale, 50);
    EXPECT_EQ(o->Print()->MarginLeft, 1.0f);
    ASSERT_EQ(o->Project()->LastOpenPages.size(), 1);
    EXPECT_EQ(o->Project()->LastOpenPages.first().PageID, QStringLiteral("q"));
    // A section that is not an object is passed over as a whole and keeps its defaults.
    EXPECT_TRUE(o->Cloud()->ShowContributorsTips);
    EXPECT_EQ(o->Mobile()->DragBlockPoint, QPointF(1.5, 2));
    EXPECT_TRUE(AsideFiles(folder).isEmpty()) << "a readable file is not set aside for a bad value";
    // The log uses the section name as the file spells it, "worker", and not the "Worker" that
    // PathOf would give.
    EXPECT_TRUE(log.All().contains(QStringLiteral("worker/GridSize")));
}

TEST(AppOptionsTest, SaveFailureIsLoggedAndReported)
{
    const QString folder = NewTempFolder();
    // An ordinary file stands where the path needs a folder, so the save fails whatever rights the
    // user running the test has.
    WriteAll(folder + QStringLiteral("/blocker"), "x");
    TLogRecorder log;
    EXPECT_FALSE(TAppOption().SaveToFile(folder + QStringLiteral("/blocker/options2.vko")));
    EXPECT_TRUE(log.All().contains(QStringLiteral("cannot be saved")));
}

// ---- the accessor and the streams --------------------------------------------------------

class AppOptionAccessorTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    // The object has to go as well as the files, since AppOption keeps handing out the one it
    // built. The older options.vko is removed because it would be migrated when options2.vko is
    // missing.
    static void Clean()
    {
        FreeAppOption();
        QFile::remove(AppOptionFileName());
        QFile::remove(GetDataFolder() + QStringLiteral("/options.vko"));
    }
};

TEST_F(AppOptionAccessorTest, BuildsOnceFromTheDataRootAndSavesThere)
{
    EXPECT_EQ(AppOptionFileName(), GetDataFolder() + QStringLiteral("/options2.vko"));
    TAppOption* option = AppOption();
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(AppOption(), option);
    // Building the options from a missing file writes nothing; the file comes into being with
    // Save.
    EXPECT_FALSE(QFile::exists(AppOptionFileName()));
    option->Worker()->GridSize = 25;
    ASSERT_TRUE(option->Save());
    // Freeing makes the next AppOption call read the file again, so the 25 below comes from the
    // disk and not from memory. The default would be 10.
    FreeAppOption();
    EXPECT_EQ(AppOption()->Worker()->GridSize, 25);
}

// An options file of an older version holds the proxy password as the user
// typed it: requests through the proxy go on with it, and the next save of
// the options stores it encrypted, never again in clear.
TEST_F(AppOptionAccessorTest, AnOlderFilesClearProxyPasswordIsKeptAndStoredEncryptedAtTheNextSave)
{
    const QByteArray older = ReadAll(FixturePath(QStringLiteral("options/older-clear-proxy-password-options2.vko")));
    // Makes sure that the fixture really holds the password in clear, without which the checks
    // after the save would prove nothing.
    ASSERT_TRUE(older.contains("\"ProxyPassword\": \"Tr0ub4dor&3\""));
    WriteAll(AppOptionFileName(), older);
    EXPECT_EQ(AppOption()->Proxy()->ProxyPassword, QStringLiteral("Tr0ub4dor&3"));
    EXPECT_EQ(AppOption()->Proxy()->ProxyUsername, QStringLiteral("alice"));
    EXPECT_EQ(AppOption()->Proxy()->ProxyPort, 3128);

    // Saves without changing a field first, so the stored form of the password changes merely
    // because the file is written again.
    ASSERT_TRUE(AppOption()->Save());
    EXPECT_FALSE(ReadAll(AppOptionFileName()).contains("Tr0ub4dor")) << "stored encrypted";
    FreeAppOption();
    EXPECT_EQ(AppOption()->Proxy()->ProxyPassword, QStringLiteral("Tr0ub4dor&3")) << "and read back";
}

TEST_F(AppOptionAccessorTest, MigratesTheOldFileOnFirstUse)
{
    // The fixture has removed options2.vko, so only the old file is there. Its single "app" object
    // uses names with a small first letter, and its values end up in different places: networkMode
    // in the root, isShowRuler in the Worker section.
    WriteAll(GetDataFolder() + QStringLiteral("/options.vko"), R"({"app":{"networkMode":2,"isShowRuler":true}})");
    EXPECT_EQ(AppOption()->NetworkMode, 2);
    EXPECT_TRUE(AppOption()->Worker()->IsShowRuler);
}

// ---- the maps -----------------------------------------------------------------------------

TEST(OptionMapsTest, EntityGetsTheFirstAndPushesToEveryPairOfAKey)
{
    TMapEntity map;
    // append goes past Push, which is how one key can come to have two pairs.
    map.append({QStringLiteral("k"), QStringLiteral("1")});
    map.append({QStringLiteral("K"), QStringLiteral("other case")});
    map.append({QStringLiteral("k"), QStringLiteral("2")});
    EXPECT_EQ(map.Get(QStringLiteral("k")), QStringLiteral("1"));
    EXPECT_EQ(map.Get(QStringLiteral("none")), QString());
    // Replaces the value in both pairs of "k" and leaves "K" alone, because keys are matched by
    // letter case. Only an unknown key, like "new" below, adds a pair, which takes the size from 3
    // to 4.
    map.Push(QStringLiteral("k"), QStringLiteral("3"));
    EXPECT_EQ(map.at(0).Value, QStringLiteral("3"));
    EXPECT_EQ(map.at(1).Value, QStringLiteral("other case"));
    EXPECT_EQ(map.at(2).Value, QStringLiteral("3"));
    map.Push(QStringLiteral("new"), QStringLiteral("4"));
    EXPECT_EQ(map.size(), 4);
}

TEST(OptionMapsTest, BooleanMapStoresOnlyDeparturesFromItsDefault)
{
    TMapBoolean map;
    // A key without a pair counts as true.
    EXPECT_TRUE(map.Get(QStringLiteral("k")));
    map.Push(QStringLiteral("k"), false);
    map.Push(QStringLiteral("k"), false);
    ASSERT_EQ(map.size(), 1);
    EXPECT_FALSE(map.Get(QStringLiteral("k")));
    map.append({QStringLiteral("k"), false}); // a repeated key, as a hand-edited file may hold
    // Going back to the default removes every pair of the key. If only the first were removed, the
    // appended one would still answer false.
    map.Push(QStringLiteral("k"), true);
    EXPECT_TRUE(map.isEmpty());
    EXPECT_TRUE(map.Get(QStringLiteral("k")));
}

TEST(OptionMapsTest, RestoringTheDefaultsForgetsTheHiddenCloudTips)
{
    TAppOption option;
    // The reference is used again after the restore, so the section must be reset in place and not
    // replaced by a new object.
    TCloudData& cloud = *option.Cloud();
    cloud.NoShowTips.Push(QStringLiteral("P1"), QStringLiteral("P1"));
    // Shows that the tip was really stored, so that the empty map at the end is the work of the
    // restore.
    ASSERT_FALSE(cloud.NoShowTips.Get(QStringLiteral("P1")).isEmpty());
    option.RestoreDefaultOption(TOptions::opRestoreDefault);
    EXPECT_TRUE(cloud.NoShowTips.isEmpty());
}

} // namespace
