#pragma once
// A small prototype for run-mode tests: pages A, B and C of a phone (or web)
// project in a page worker. A links to B with a push to the left, B to C,
// C goes back with "command:back", and a fourth component of A links to a
// page that was deleted. Component "M" of B moves 100 to the right when B
// loads, so a test sees when the page's "atLoad" interactions started.
#include "model/interactions/RunTimePage.h"
#include "PreviewPageXml.h"

#include "model/document/TMemoryDocument.h"
#include "common/ModifiedMarkAccess.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractiveEntries.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace PreviewTest {

// The component moves 100 to the right in 200 ms when its page loads.
inline void AddOnLoadMove(TVellComponent& com)
{
    auto& entries = dynamic_cast<TInteractiveEntries&>(*com.InteractiveEntries());
    TInteractiveRecord record;
    entries.Entry(0)->CreateNewTarget(QStringLiteral("atLoad"), com.ID(), record, true);
    record.Target.get()->CommandItems.Add(
            RunTimeTest::MakeCommand(InteractiveCommands::Move, {{"ByX", 100}, {"AniDuration", 200}}));
}

class TPrototype {
public:
    explicit TPrototype(TVellPlatform platform, int delay = 0) : W(Params(platform))
    {
        A = Doc.AddPage(Doc.MainModule(), "A");
        B = Doc.AddPage(Doc.MainModule(), "B");
        C = Doc.AddPage(Doc.MainModule(), "C");
        const QString filler = Filler();
        Write(A, Control("ToB", 10, 10, LinkXml(B->ID(), "AmPushLeft", 300, delay)) +
                         Control("Dead", 10, 100, LinkXml(QStringLiteral("deleted-page"))) + filler);
        Write(B, Control("ToC", 10, 10, LinkXml(C->ID())) + Control("M", 150, 100) + filler);
        Write(C, Control("Back", 10, 10, LinkXml(QStringLiteral("command:back"))) + filler);
        // B's "atLoad" move, made in the worker and written into the page.
        EXPECT_TRUE(W.Session().LoadPage(B, false, false));
        AddOnLoadMove(*Com("M"));
        W.Session().SavePageComsData(true);
        EXPECT_TRUE(W.Session().LoadPage(A, false, false));
        MarkSaved();
    }
    void MarkSaved()
    {
        for (TVellPage* page : {A, B, C}) {
            SetModifiedMark(page, false);
            SetSpecialModifiedMark(page, false);
        }
    }
    bool AnyPageModified() const
    {
        for (TVellPage* page : {A, B, C})
            if (page->IsModified() || page->IsSpecialModified())
                return true;
        return false;
    }

    static TVellProjectParams Params(TVellPlatform platform)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = platform == TVellPlatform::MtWeb ? QSize(800, 600) : QSize(320, 568);
        return params;
    }
    void Write(TVellPage* page, const QString& controls)
    {
        WritePage(page, Params(W.ProjectParams().VellPlatform).FDefaultPageSize, controls);
    }
    QByteArray PageBytes(TVellPage* page)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        page->PageDocument()->SaveToStream(buffer);
        return buffer.data();
    }
    TVellComponent* Com(const char* id) const { return W.RootGroup()->GetComByID(QLatin1String(id), true); }

    RunTimeTest::TRegistration Registration;
    TMemoryDocument Doc;
    TVellPage* A = nullptr;
    TVellPage* B = nullptr;
    TVellPage* C = nullptr;
    TVellPageWorker W;
};

} // namespace PreviewTest
