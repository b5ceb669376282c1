// Reading an element leaves it as it was: most kinds read the caller's
// element where it lies, so a kind whose reading added or changed anything
// there would change the page it was read from (and what a stand-in keeps
// when the read fails half-way).
#include "ContainerKindSamples.h"
#include "ExtendedKindSamples.h"
#include "ImageKindSamples.h"
#include "KindSamples.h"
#include "KindTestSupport.h"
#include "LayoutKindSamples.h"
#include "MarkKindSamples.h"
#include "MobileKindSamples.h"

#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComponent.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace KindTest;

namespace {

// The element with its attributes only: every value left at its default,
// every optional child missing.
void AppendBare(pugi::xml_node parent, pugi::xml_node element)
{
    pugi::xml_node bare = parent.append_child(element.name());
    for (pugi::xml_attribute attr : element.attributes())
        bare.append_attribute(attr.name()).set_value(attr.value());
}

// Reads each element into a fresh component of its kind and expects the
// element unchanged.
void ExpectReadLeavesAsItWas(TKindPage& page, pugi::xml_node elements)
{
    for (pugi::xml_node element : elements.children()) {
        const std::string before = XmlText(element);
        const QString typeID = QString::fromUtf8(element.attribute("controlTypeID").value());
        TVellComponent* reader = page.New(typeID);
        ASSERT_NE(reader, nullptr) << typeID.toStdString();
        reader->SetXmlNode(element);
        EXPECT_EQ(XmlText(element), before) << typeID.toStdString();
    }
}

} // namespace

TEST(ComReadInPlace, EveryKindLeavesTheElementItReadsAsItWas)
{
    TKindPage page;
    pugi::xml_document doc;
    pugi::xml_node written = doc.append_child("written");
    pugi::xml_node bare = doc.append_child("bare");
    // Every kind as made, and the samples with their values away from the
    // defaults (states, links, items, fonts).
    for (const TVellComKindEntry& kind : TVellFactory::KindTable()) {
        pugi::xml_node element = written.append_copy(page.New(kind.TypeID)->XmlNode());
        AppendBare(bare, element);
    }
    const QList<TFamilyBuilder> families = {BuildAllKinds,     BuildContainerKinds, BuildExtendedKinds,
                                            BuildImageKinds,   BuildLayoutKinds,    BuildMarkKinds,
                                            BuildMobileKinds};
    for (const TFamilyBuilder& build : families)
        for (TVellComponent* com : build(page)) {
            pugi::xml_node element = written.append_copy(com->XmlNode());
            AppendBare(bare, element);
        }
    ASSERT_GT(std::distance(written.children().begin(), written.children().end()), 100);

    ExpectReadLeavesAsItWas(page, written);
    ExpectReadLeavesAsItWas(page, bare);
}
