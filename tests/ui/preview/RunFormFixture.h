#pragma once
// A web prototype with a sign-up form, run in a real work area: page
// "Form" holds a name, a password and an age field, a field that links to
// page "Other", a field whose click moves a badge, a notes area, a field
// under a lid, a field grouped with its caption, labels with remarks (one inside a
// group that has the remark), a markup note and some filler; page "Hidden"
// has only hidden texts. Each page is stored as the editor writes it.
#include "model/interactions/RunTimePage.h"
#include "PreviewPageXml.h"

#include "base/options/UOptionSectionsEditor.h"
#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"
#include "platform/widgethost/TControlHost.h"
#include "common/ModifiedMarkAccess.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "ui/preview/UTextInputManager.h"
#include "ui/preview/UVellPreviewController.h"

#include <QApplication>
#include <QBuffer>
#include <QTest>

#include <memory>

namespace RunFormTest {

class TRunForm : public ::testing::Test {
protected:
    RunTimeTest::TRegistration Registration;
    Rtl::TManualClockScope clock;
    TPreviewData options;
    TMemoryDocument Doc;
    TVellPage* Form = nullptr;
    TVellPage* Other = nullptr;
    TVellPage* Hidden = nullptr;
    std::unique_ptr<TVellPageWorker> W;
    std::unique_ptr<TVellPageWorkContainer> Area;
    std::unique_ptr<TVellPreviewController> Ctrl;
    QStringList Toasts;
    QStringList Clipboard;

    TRunForm()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = QSize(800, 600);
        W = std::make_unique<TVellPageWorker>(params);
        Form = Doc.AddPage(Doc.MainModule(), "Form");
        Other = Doc.AddPage(Doc.MainModule(), "Other");
        Hidden = Doc.AddPage(Doc.MainModule(), "Hidden");
        for (TVellPage* page : {Form, Other, Hidden})
            PreviewTest::WritePage(page, QSize(800, 600), PreviewTest::Filler());
        BuildForm();
        BuildHidden();
        // Each page once more, so that it is stored as the editor writes it.
        for (TVellPage* page : {Form, Hidden}) {
            EXPECT_TRUE(W->Session().LoadPage(page, false, false));
            W->Session().SavePageComsData(true);
        }
        EXPECT_TRUE(W->Session().LoadPage(Form, false, false));
        Area = std::make_unique<TVellPageWorkContainer>();
        Area->resize(900, 700);
        Area->SetWorker(W.get());
        Area->show();
        QApplication::processEvents();
        // Painting fits the link areas to their components: the page is
        // stored as shown, as the run's start stores it.
        W->Session().SavePageComsData(true);
        for (TVellPage* page : {Form, Other, Hidden}) {
            SetModifiedMark(page, false);
            SetSpecialModifiedMark(page, false);
        }
    }
    ~TRunForm() override
    {
        Ctrl.reset();
        TTextInputManager::FreeSelf();
        Area->SetWorker(nullptr);
        Area.reset();
        W.reset();
        GetInteractiveManager().Reset();
    }

    TVellRootGroup& Root() const { return *W->RootGroup(); }
    TVellComponent* Add(const char* kind, const char* alias, QRectF bounds)
    {
        TVellComponent* com = Root().CreateNewCom(QLatin1String(kind), bounds.topLeft(), false, QLatin1String(alias));
        com->SetSize(bounds.size());
        return com;
    }
    TVellTextInput* Field(const char* alias, QRectF bounds, const QString& text,
                          TEditInputModel model = TEditInputModel::emText)
    {
        auto* field = dynamic_cast<TVellTextInput*>(Add("TextInput", alias, bounds));
        field->SetMultiLineText(text);
        field->SetInputModel(model);
        return field;
    }

    void BuildForm()
    {
        EXPECT_TRUE(W->Session().LoadPage(Form, false, false));
        Field("Name", {20, 20, 200, 30}, QStringLiteral("Ann"))->SetPlaceHolder(QStringLiteral("Your name"));
        Field("Secret", {20, 70, 200, 30}, QStringLiteral("pw"), TEditInputModel::emPassword);
        Field("Age", {20, 120, 200, 30}, QStringLiteral("42"), TEditInputModel::emNumber);
        TVellTextInput* go = Field("Go", {20, 170, 200, 30}, QStringLiteral("to other"));
        go->Links()->SetTarget(0, Other->ID(), Other->Title());
        TVellComponent* badge = Add("Shape", "Badge", {600, 20, 60, 30});
        TVellTextInput* act = Field("Act", {20, 220, 200, 30}, QStringLiteral("acts"));
        auto& entries = dynamic_cast<TInteractiveEntries&>(*act->InteractiveEntries());
        TInteractiveRecord record;
        entries.Entry(0)->CreateNewTarget(QStringLiteral("atClick"), badge->ID(), record, true);
        record.Target.get()->CommandItems.Add(
                RunTimeTest::MakeCommand(InteractiveCommands::Move, {{"ByX", 50}, {"AniDuration", 0}}));
        dynamic_cast<TVellTextComponent*>(Add("TextArea", "Notes", {300, 20, 200, 100}))
                ->SetMultiLineText(QStringLiteral("first\nsecond"));
        Field("Under", {300, 200, 200, 30}, QStringLiteral("under"));
        Add("Shape", "Lid", {350, 190, 60, 50});
        // A field grouped with its caption is reached through the group.
        TVellComponent* caption = Add("Label", "Caption", {300, 260, 80, 30});
        TVellComponent* inside = Field("Inside", {390, 260, 120, 30}, QStringLiteral("inside"));
        W->GroupItem({caption, inside}, false, QStringLiteral("Labelled"));
        Add("Label", "Tip", {600, 100, 120, 30})->SetRemarkText(QStringLiteral("  The tip's remark \r\n"));
        TVellComponent* a = Add("Label", "InGroupA", {600, 200, 80, 30});
        TVellComponent* b = Add("Label", "InGroupB", {600, 240, 80, 30});
        dynamic_cast<TVellTextComponent*>(a)->SetMultiLineText(QStringLiteral("alpha"));
        dynamic_cast<TVellTextComponent*>(b)->SetMultiLineText(QStringLiteral("beta"));
        TVellGroup* group = W->GroupItem({a, b}, false, QStringLiteral("Pair"));
        group->SetRemarkText(QStringLiteral("The pair"));
        TVellComponent* note = Add("Label", "Note", {600, 400, 120, 30});
        dynamic_cast<TVellTextComponent*>(note)->SetMultiLineText(QStringLiteral("a markup note"));
        note->SetIsCommentCom(true);
        Add("Shape", "After", {600, 450, 60, 30});
        W->Session().SavePageComsData(true);
    }
    void BuildHidden()
    {
        EXPECT_TRUE(W->Session().LoadPage(Hidden, false, false));
        for (const char* alias : {"H1", "H2"}) {
            auto* label = dynamic_cast<TVellTextComponent*>(Add("Label", alias, {20, 20, 100, 30}));
            label->SetMultiLineText(QStringLiteral("secret text"));
            label->SetIsShow(false);
        }
        // Filler labels have text too: the page keeps only hidden ones.
        for (TVellComponent* com : QList<TVellComponent*>(Root().Items()))
            if (com->IsShow() && dynamic_cast<TVellTextComponent*>(com))
                com->SetIsShow(false);
        W->Session().SavePageComsData(true);
    }

    void Run(TVellPage* page = nullptr)
    {
        if (page)
            EXPECT_TRUE(W->Session().LoadPage(page, false, false));
        Ctrl = std::make_unique<TVellPreviewController>(options);
        Ctrl->SetPageworkeContainer(Area.get());
        Ctrl->SetPageWorker(W.get());
        Ctrl->SetDocument(&Doc);
        Ctrl->ShowToast = [this](const QString& text) { Toasts << text; };
        Ctrl->Overlays().ShowCopiedToast = [this](const QString& text) { Toasts << text; };
        Ctrl->Overlays().SetClipboardText = [this](const QString& text) { Clipboard << text; };
        Ctrl->Start(0);
        Wait(10);
        Ctrl->ReadyContinue();
    }
    void Wait(int ms)
    {
        clock.Advance(ms);
        QApplication::processEvents();
    }
    // By alias, or by ID for the groups.
    TVellComponent* Com(const char* name) const
    {
        TVellComponent* com = Root().GetComByAlias(QLatin1String(name));
        return com ? com : Root().GetComByID(QLatin1String(name), true);
    }
    TVellTextComponent* Text(const char* alias) const { return dynamic_cast<TVellTextComponent*>(Com(alias)); }
    QWidget* Host() const { return Area->ScrollArea()->Host(); }
    // A point of a component in the page host's pixels.
    QPoint At(const char* alias, QPointF local = QPointF(30, 10)) const
    {
        return Com(alias)->LocalToAbsolute(local).toPoint();
    }
    void Press(QPoint at) { QTest::mouseClick(Host(), Qt::LeftButton, {}, at); }
    TTextInputManager& Input() const { return TTextInputManager::Instance(); }
    QByteArray PageBytes(TVellPage* page) const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        page->PageDocument()->SaveToStream(buffer);
        return buffer.data();
    }
};

} // namespace RunFormTest
