// A page of mixed components whose text kinds have their own texts and fonts,
// shown in the main window, left for another page and opened again: every
// component is read back from the stored page, and must come back at the
// size it had and look as it did. Text kinds measure themselves when made,
// when read and when shown; a measure skipped or taken from another text or
// font shows as a size or a picture that moved.
#include "RealWindowFixture.h"

#include "model/components/kinds/buttons/UVellComExtsCheckBox.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "ui/editor/UVellPageWorkScrollArea.h"

#include <QApplication>

#include <cmath>
#include <iterator>
#include <map>

namespace {

class MainWindowTextReloadTest : public TRealWindowTest {
protected:
    MainWindowTextReloadTest() : TRealWindowTest(QSize(1200, 800))
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        home = Tree()->GetCurrentOpenPage();
        other = document.AddPage(document.MainModule(), "Other");
        Tree()->LoadProject(true);
        Tree()->OpenPage(home);
        window->activateWindow();
        QApplication::processEvents();
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellRootGroup& Root() const { return *Worker().RootGroup(); }

    // Each component's bounds by id.
    std::map<QString, QRectF> Bounds() const
    {
        std::map<QString, QRectF> bounds;
        for (TVellComponent* com : Root().Items())
            bounds[com->ID()] = QRectF(com->Position(), com->Size());
        return bounds;
    }

    // The part of the window the page view takes, as the screen shows it.
    QImage WorkArea() const
    {
        QApplication::processEvents();
        const QWidget& viewport = *window->WorkScrollArea()->viewport();
        const QRect shown(viewport.mapTo(window.get(), QPoint(0, 0)), viewport.size());
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(shown);
    }

    void Reopen()
    {
        Tree()->OpenPage(other);
        Tree()->OpenPage(home);
        ASSERT_EQ(Worker().CurrentPage(), home);
    }

    TVellPage* home = nullptr;
    TVellPage* other = nullptr;
};

TEST_F(MainWindowTextReloadTest, TextKindsComeBackAtTheirSizeAndLookAsTheyDid)
{
    const QList<TVellComponent*> made = FillMixedPage(30);
    // Texts and fonts of their own: two labels share a text in different
    // fonts, others share a font with different texts.
    struct TTextCase {
        QString Text;
        int Size;
        TFontStyles Styles;
        QString Family;
    };
    const TTextCase cases[] = {
            {"Total", 12, {}, {}},
            {"Total", 20, {}, "DejaVu Serif"},
            {"A longer caption, with commas", 12, TFontStyle::fsBold, {}},
            {"Two\r\nlines", 16, TFontStyle::fsItalic, {}},
            {"Sans", 9, {}, "DejaVu Sans Mono"},
    };
    // Each kind takes the cases in turn.
    std::map<QString, size_t> next;
    for (TVellComponent* com : made) {
        auto* text = dynamic_cast<TVellTextComponent*>(com);
        if (!text || !(dynamic_cast<TVellLabel*>(com) || dynamic_cast<TVellCheckBox*>(com)))
            continue;
        const TTextCase& c = cases[next[com->TypeID()]++ % std::size(cases)];
        text->SetText(c.Text);
        text->SetTextSize(c.Size);
        text->SetTextFontStyles(c.Styles);
        if (!c.Family.isEmpty())
            text->SetTextFontFamily(c.Family);
    }
    ASSERT_EQ(next.size(), 2u) << "labels and check boxes on the page";
    // Whole pixels, as a stored page has them: some kinds are dropped
    // centred on the point, and a check box only ever widens to its caption,
    // so that a fractional width would come back rounded.
    for (TVellComponent* com : made)
        com->SetBounds(std::round(com->X()), std::round(com->Y()), std::ceil(com->Width()), std::ceil(com->Height()));
    Root().SelNone(true);
    const std::map<QString, QRectF> before = Bounds();
    const QImage shown = WorkArea();

    Reopen();
    Root().SelNone(true);
    for (const auto& [id, bounds] : Bounds()) {
        ASSERT_TRUE(before.count(id)) << id.toStdString();
        EXPECT_EQ(before.at(id), bounds) << Root().GetComByID(id, true)->TypeID().toStdString();
    }
    const QImage again = WorkArea();
    TestSupport::SaveImageForReview(shown, "text_kinds_before_reopening");
    TestSupport::SaveImageForReview(again, "text_kinds_after_reopening");
    EXPECT_LT(TestSupport::DifferingShare(shown, again, 8), 0.001);
}

} // namespace
