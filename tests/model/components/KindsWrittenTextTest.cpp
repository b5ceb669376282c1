#include "KindSamples.h"
#include "KindTestSupport.h"

#include "base/texts/UMessageID.h"
#include "common/TestSupport.h"
#include "model/components/core/UVellComFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// Ids are made anew with every component: they are set aside.
void BlankIds(pugi::xml_node node)
{
    for (const char* name : {"controlID", "masterID"})
        if (pugi::xml_attribute id = node.attribute(name))
            id.set_value("");
    for (pugi::xml_node child : node.children())
        BlankIds(child);
}

std::string WrittenText(const QList<TVellComponent*>& coms)
{
    std::string text;
    for (TVellComponent* com : coms) {
        pugi::xml_document doc;
        com->ComPropertyToXML(doc.append_child("control"));
        BlankIds(doc);
        text += XmlText(doc.first_child()) + "\n";
    }
    return text;
}

} // namespace

// Saved pages must not change from one version to the next: every kind as it
// is made, and the samples of every family with their properties set away
// from the defaults, are written as they were when the fixture was made.
TEST(KindsWrittenText, EveryKindWritesWhatItWroteBefore)
{
    // Default texts come from the language, which other tests fill as they
    // need: the kinds are made with none loaded, as the fixture was.
    const TVellMessageStrs loaded = MessageTexts;
    MessageTexts = TVellMessageStrs();
    struct TRestore {
        const TVellMessageStrs& Texts;
        ~TRestore() { MessageTexts = Texts; }
    } restore{loaded};
    TKindPage page;
    QList<TVellComponent*> coms;
    for (const TVellComKindEntry& kind : TVellFactory::KindTable())
        coms << page.New(kind.TypeID);
    coms += BuildAllKinds(page);

    const std::string written = WrittenText(coms);
    const QString fixture = TestSupport::FixturePath(QStringLiteral("components/kinds_written.xml"));
    const std::string expected =
        QFile::exists(fixture) ? TestSupport::ReadAll(fixture).toStdString() : std::string("<no fixture>");
    EXPECT_EQ(expected, written);
    if (expected != written) {
        const QString candidate = QCoreApplication::applicationDirPath() + "/test-output/kinds_written.xml";
        QDir().mkpath(QFileInfo(candidate).path());
        TestSupport::WriteAll(candidate, QByteArray::fromStdString(written));
        ADD_FAILURE() << "what was written is in " << candidate.toStdString();
    }
}
