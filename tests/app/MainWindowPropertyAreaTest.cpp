// The property area of a freshly started window, before any language change
// was announced: a component inserted into a new project shows its editors.
#include "RealWindowFixture.h"

#include "ui/controls/TQXSpeedButton.h"
#include "ui/controls/TQxSpinBox.h"
#include "base/core/Logger.h"
#include "common/LogAppenders.h"
#include "base/core/LoggingEvent.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellAutoFiller.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellPropertyTypes.h"
#include "model/components/kinds/devices/UVellComExtsDeviceShells.h"
#include "model/components/kinds/texts/UVellComExtsTipSearchAlert.h"
#include "platform/rtl/TPublished.h"
#include "ui/editor/TComponentCommandBase.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellWorkerParams.h"
#include "ui/props/FramePageProperty.h"
#include "ui/props/UIconEnumGroup.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UPropTitleLabel.h"
#include "ui/props/UQxAccordionItem.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "common/QtPrinters.h"

#include "MainWindowProbe.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <pugixml.hpp>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// What reaches the main log while it lives.
class TLogLines {
public:
    TLogLines()
    {
        FAppender->SetName(QStringLiteral("property-area-test"));
        TLogger::GetInstance()->AddAppender(FAppender);
    }
    ~TLogLines() { TestSupport::RemoveRootLogAppender(QStringLiteral("property-area-test")); }
    const QStringList& Lines() const { return FAppender->Lines; }

private:
    class TAppenderToList : public TAppender {
    public:
        QStringList Lines;

    protected:
        void DoAppend(const TLoggingEvent& event) override { Lines << event.Msg(); }
    };
    std::shared_ptr<TAppenderToList> FAppender = std::make_shared<TAppenderToList>();
};

using UPlotvaneOptionsTypes::TVellComPropPanelType;

class MainWindowPropertyAreaTest : public TRealWindowTest {
protected:
    MainWindowPropertyAreaTest() : TRealWindowTest(QSize(1100, 700))
    {
        savedTab = AppOption()->Properties()->ComPropertiesShow;
        AppOption()->Properties()->ComPropertiesShow = TVellComPropPanelType::PtProperty;
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        button = window->InsertComAtContentPoint("Button", QPointF(40, 40));
        QCoreApplication::processEvents();
    }
    ~MainWindowPropertyAreaTest() override { AppOption()->Properties()->ComPropertiesShow = savedTab; }

    TVellPropPanelContainer& Props() const { return *TMainWindowProbe::PropWindow(*window); }
    TPropLayout* Row(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : Props().PropPanels())
            if (TPropLayout* row = panel->FindRow(propName))
                return row;
        return nullptr;
    }
    bool Shown(const QWidget* widget) const { return widget && widget->isVisibleTo(window.get()); }
    // The property object behind a row of the panel that shows it.
    TVellPropObject* PropObject(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : Props().PropPanels())
            if (panel->FindRow(propName))
                if (TVellPropObject* object = panel->Builder().FindPropObject(propName))
                    return object;
        return nullptr;
    }
    QString YShown() const
    {
        auto* box = dynamic_cast<TQxSpinBox*>(Row(QStringLiteral("Y"))->Editor());
        return box ? box->findChild<QLineEdit*>()->text() : QStringLiteral("(no box)");
    }
    void TypeY(const QString& text) const
    {
        auto* box = dynamic_cast<TQxSpinBox*>(Row(QStringLiteral("Y"))->Editor());
        ASSERT_NE(box, nullptr);
        box->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void ClickOn(const TVellComponent& com, Qt::KeyboardModifiers keys = {}) const
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, keys, FormPointOfCom(com, QPointF(8, 8)));
        QCoreApplication::processEvents();
    }
    // A kind as the library drops it, alone on the page and chosen.
    TVellComponent* DropAlone(const QString& typeID)
    {
        TVellGroup& root = *window->PageWorker()->ActiveGroup();
        root.SelAll();
        window->PageWorker()->UpdateSelection();
        window->Action(QStringLiteral("Act_DeleteCom"))->trigger();
        TVellComponent* com = window->InsertComAtContentPoint(typeID, QPointF(40, 40));
        QCoreApplication::processEvents();
        return com;
    }

    TVellComPropPanelType savedTab{};
    TVellComponent* button = nullptr;
};

TEST_F(MainWindowPropertyAreaTest, AnInsertedButtonShowsPositionSizeAndTheBasicSection)
{
    ASSERT_NE(button, nullptr);
    ASSERT_NE(TMainWindowProbe::PropWindow(*window), nullptr);
    ASSERT_FALSE(Props().PagePropertyFrame()->isVisibleTo(&Props()));
    EXPECT_EQ(Props().ComPropChildPanel(), TVellComPropPanelType::PtProperty);

    for (const char* name : {"X", "Y", "Width", "Height"}) {
        SCOPED_TRACE(name);
        TPropLayout* row = Row(QString::fromLatin1(name));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(Shown(row));
        auto* box = dynamic_cast<TQxSpinBox*>(row->Editor());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Value(), button->GetComponentPropValue(QString::fromLatin1(name)).toFloat());
    }

    const TQxAccordionItem* basic =
        Props().CommonPanel()->FindItem(QString::fromLatin1(MessageIdName(TVellMessageID::msgPropGroupIdBase)));
    ASSERT_NE(basic, nullptr);
    EXPECT_TRUE(Shown(basic));
    EXPECT_EQ(basic->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)->text(), QStringLiteral("Basic"));
    TPropLayout* caption = Row(QStringLiteral("Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(Shown(caption));
    EXPECT_TRUE(basic->isAncestorOf(caption));
    // That row holds the component's name; the words on the button ("OK",
    // as the canvas shows them) are the Text row's: the titles say which.
    EXPECT_EQ(caption->TextControl()->text(), QStringLiteral("Name"));
    auto* name = qobject_cast<QLineEdit*>(caption->Editor());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Button"));
    TPropLayout* text = Row(QStringLiteral("MultilineText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(Shown(text));
    EXPECT_EQ(text->TextControl()->text(), QStringLiteral("Text"));
    EXPECT_EQ(button->GetComponentPropValue(QStringLiteral("MultilineText")).toString(), QStringLiteral("OK"));
}

} // namespace

// On a page of mixed kinds, each kind's rows fit the common panel's column:
// a long choice in a combo box (Radio Button's state) must not push the
// value column past the panel's edge.
TEST_F(MainWindowPropertyAreaTest, EveryKindsRowsFitThePanelsWidth)
{
    const QList<TVellComponent*> page = FillMixedPage(10);
    TVellPropPanelBase* common = Props().CommonPanel();
    ASSERT_NE(common, nullptr);
    const auto* scroll = dynamic_cast<QScrollArea*>(common->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    for (TVellComponent* com : page) {
        SCOPED_TRACE(com->TypeID().toStdString());
        window->PageWorker()->ActiveGroup()->SelOneItem(com);
        QCoreApplication::processEvents();
        const int edge = scroll->viewport()->width();
        EXPECT_LE(common->width(), edge);
        for (TPropLayout* row : common->Rows()) {
            if (!Shown(row) || !row->Editor())
                continue;
            const QRect editor(row->Editor()->mapTo(common, QPoint(0, 0)), row->Editor()->size());
            EXPECT_LE(editor.right(), edge) << row->objectName().toStdString();
        }
    }
}

// A group has few properties: its rows stack at their own height from the
// top instead of spreading over the panel.
TEST_F(MainWindowPropertyAreaTest, AGroupsRowsStackAtTheirOwnHeight)
{
    TVellComponent* second = window->InsertComAtContentPoint("Button", QPointF(40, 140));
    TVellGroup& root = *window->PageWorker()->ActiveGroup();
    root.SelNone(false);
    root.AddToSelection(button);
    root.AddToSelection(second);
    window->PageWorker()->UpdateSelection();
    window->Action(QStringLiteral("Act_Group"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(root.SelItems().size(), 1);
    QList<int> tops;
    for (TPropLayout* row : Props().CommonPanel()->Rows())
        if (Shown(row) && row->parentWidget() == Row(QStringLiteral("Caption"))->parentWidget())
            tops << row->mapTo(window.get(), QPoint(0, 0)).y();
    ASSERT_GE(tops.size(), 3) << "caption, visible and opacity";
    std::sort(tops.begin(), tops.end());
    for (int i = 1; i < tops.size(); ++i)
        EXPECT_LE(tops[i] - tops[i - 1], 30) << "rows " << i - 1 << " and " << i;
}

// Every kind of the factory's table, dropped and chosen: each property it
// publishes that the panel has a row for gets its editor filled, and
// filling them logs no mismatch.
TEST_F(MainWindowPropertyAreaTest, EveryKindShowsEveryPropertyItMaps)
{
    TLogLines log;
    QStringList notDropped;
    int checkedRows = 0;
    for (const TVellComKindEntry& kind : TVellFactory::KindTable()) {
        // A master's instance is placed from the masters panel, never
        // dropped alone from the library.
        if (kind.TypeID == QLatin1String("Master"))
            continue;
        SCOPED_TRACE(kind.TypeID.toStdString());
        TVellComponent* com = DropAlone(kind.TypeID);
        if (!com) {
            notDropped << kind.TypeID;
            continue;
        }
        QStringList names = Rtl::PublishedPropertyNames(*com);
        names.removeDuplicates();
        for (const QString& name : std::as_const(names)) {
            TVellPropObject* object = PropObject(name);
            if (!object || !TPropMap::GetItem(name))
                continue;
            ++checkedRows;
            EXPECT_NE(object->PropControl(), nullptr) << name.toStdString();
        }
        // Rows a kind hides by its own rules aside, the picture rows show.
        for (const char* name : {"TooltipDirection", "KeyBoardDirection", "PointyDirection", "ScreenDirection",
                                 "PhoneStatus", "AvatarTypeEnum"})
            if (names.contains(QLatin1String(name)))
                EXPECT_FALSE(Row(QLatin1String(name))->isHidden()) << name;
    }
    EXPECT_GT(checkedRows, 500);
    EXPECT_TRUE(log.Lines().filter(QStringLiteral("do not match")).isEmpty()) << log.Lines().join('\n').toStdString();
    EXPECT_TRUE(log.Lines().filter(QStringLiteral("TQxSpeedButtnGroup")).isEmpty()) << log.Lines().join('\n').toStdString();
    EXPECT_TRUE(notDropped.isEmpty()) << notDropped.join(',').toStdString();
}

// The pictures of a direction row: one per direction, the device's own
// chosen, and a click on the other turns the device as an undoable edit.
TEST_F(MainWindowPropertyAreaTest, ADevicesDirectionIsChosenByItsPicture)
{
    TVellComponent* phone = DropAlone(QStringLiteral("IPhone2"));
    ASSERT_NE(phone, nullptr);
    const QSizeF upright(phone->Width(), phone->Height());
    TPropLayout* row = Row(QStringLiteral("ScreenDirection"));
    ASSERT_NE(row, nullptr);
    auto* group = dynamic_cast<TIconEnumGroup*>(row->Editor());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Items().size(), 2u);
    for (TQXSpeedButton* button : group->Items())
        EXPECT_FALSE(button->Bitmap().isNull());
    EXPECT_EQ(group->ValueText(), QStringLiteral("SmVert"));

    QTest::mouseClick(group->Items().front(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(phone->GetComponentPropValue(QStringLiteral("ScreenDirection")).toString(), QStringLiteral("SmHori"));
    EXPECT_EQ(QSizeF(phone->Width(), phone->Height()), upright.transposed());
    EXPECT_EQ(group->ValueText(), QStringLiteral("SmHori"));

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(phone->GetComponentPropValue(QStringLiteral("ScreenDirection")).toString(), QStringLiteral("SmVert"));
    EXPECT_EQ(QSizeF(phone->Width(), phone->Height()), upright);
}

// An alert's button choice names its buttons by their own words.
TEST_F(MainWindowPropertyAreaTest, AnAlertsButtonChoiceShowsTheButtonsWords)
{
    auto* alert = dynamic_cast<TVellAlert*>(DropAlone(QStringLiteral("Alert")));
    ASSERT_NE(alert, nullptr);
    TPropLayout* row = Row(QStringLiteral("BtnSelection"));
    ASSERT_NE(row, nullptr);
    auto* box = dynamic_cast<QComboBox*>(row->Editor());
    ASSERT_NE(box, nullptr);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    const QString yes = alert->GetButtonSelectionText(TVellYesAndNo::MBYes);
    const QString no = alert->GetButtonSelectionText(TVellYesAndNo::MBNo);
    EXPECT_FALSE(yes.isEmpty());
    EXPECT_FALSE(no.isEmpty());
    EXPECT_EQ(items, QStringList({QStringLiteral("None"), yes, no}));
}

// A text table's rows that depend on a switch are greyed while it is off:
// the interlace colour, and the header's colours and height; a click on the
// switch changes them at once. The table as painted is written with its
// columns' shares and its rows' rectangles.
TEST_F(MainWindowPropertyAreaTest, ATextTablesDependentRowsFollowTheirSwitches)
{
    TVellComponent* grid = DropAlone(QStringLiteral("DataGrid"));
    ASSERT_NE(grid, nullptr);
    const struct {
        const char* Switch;
        QStringList Rows;
    } cases[] = {{"IsInterlace", {"InterlaceColor"}},
                 {"IsShowHead", {"HeaderColor", "HeaderTextColor", "DataGridHeaderHeight"}}};
    const auto enabled = [this](const QString& name) {
        TPropLayout* row = Row(name);
        EXPECT_NE(row, nullptr) << name.toStdString();
        return row && row->Editor() && row->Editor()->isEnabled();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Switch);
        TPropLayout* row = Row(QLatin1String(c.Switch));
        ASSERT_NE(row, nullptr);
        auto* box = qobject_cast<QCheckBox*>(row->Editor());
        if (!box)
            box = row->Editor()->findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isChecked());
        for (const QString& name : c.Rows)
            EXPECT_TRUE(enabled(name)) << name.toStdString();
        QTest::mouseClick(box, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid->GetComponentPropValue(QLatin1String(c.Switch)).toBool());
        for (const QString& name : c.Rows)
            EXPECT_FALSE(enabled(name)) << name.toStdString();
        QTest::mouseClick(box, Qt::LeftButton);
        QCoreApplication::processEvents();
        for (const QString& name : c.Rows)
            EXPECT_TRUE(enabled(name)) << name.toStdString();
    }

    window->grab();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(TComponentCommandBase::ComElementXml(*grid).toUtf8().constData()));
    const pugi::xml_node control = doc.first_child();
    const QString ratio = QString::fromUtf8(control.child("columnRatio").text().get());
    const QString rects = QString::fromUtf8(control.child("itemRect").text().get());
    EXPECT_TRUE(ratio.startsWith(u'{') && ratio.endsWith(u'}') && ratio.count(u',') >= 1) << ratio.toStdString();
    EXPECT_TRUE(rects.startsWith(QStringLiteral("[{\"left\":0,\"top\":0,"))) << rects.toStdString();
}

// Two buttons at Y 62 and 162, chosen with a click and a Shift+click, grouped
// with Ctrl+G and ungrouped from the group's menu: the panel's Y shows what
// the canvas setting asks for several components (blank for values that
// differ, the top of the whole when they move as one), at once after each
// step and however often its rows are shown again; never the Y box's lower
// limit as if it were their place.
TEST_F(MainWindowPropertyAreaTest, UngroupedComponentsShowTheirOwnPlaceAtOnce)
{
    using UPlotvaneOptionsTypes::TMultiComAdjustBoundMode;
    TVellWorkerParams& params = window->PageWorker()->WorkerParams();
    // The setting is the program's: put back however the test ends.
    const std::shared_ptr<void> restore(nullptr, [&params, saved = params.MultiComAdjustBoundMode()](void*) {
        params.SetMultiComAdjustBoundMode(saved);
    });
    TVellComponent* second = window->InsertComAtContentPoint("Button", QPointF(40, 240));
    ASSERT_NE(second, nullptr);
    ClickOn(*button);
    TypeY(QStringLiteral("62"));
    ClickOn(*second);
    TypeY(QStringLiteral("162"));
    ASSERT_EQ(button->Y(), 62);
    ASSERT_EQ(second->Y(), 162);
    TVellGroup& root = *window->PageWorker()->ActiveGroup();
    QStringList menus;
    window->SetPopupRunner([&](QMenu& menu, const QPoint&) {
        menus << menu.objectName();
        for (QAction* entry : menu.actions())
            if (entry == window->Action(QStringLiteral("Act_Group")) && entry->isEnabled())
                entry->trigger();
    });

    // From nothing chosen: a click on a component of a larger choice keeps
    // that choice.
    auto chooseBoth = [&] {
        root.SelNone(false);
        window->PageWorker()->UpdateSelection();
        ClickOn(*button);
        ClickOn(*second, Qt::ShiftModifier);
    };
    const struct {
        TMultiComAdjustBoundMode Mode;
        QString Shown;
    } cases[] = {{TMultiComAdjustBoundMode::csmPerCom, QString()},
                 {TMultiComAdjustBoundMode::csmWhole, QStringLiteral("62")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown.isEmpty() ? "each on its own" : "as a whole");
        params.SetMultiComAdjustBoundMode(c.Mode);
        chooseBoth();
        ASSERT_EQ(root.SelItems().size(), 2);
        EXPECT_EQ(YShown(), c.Shown);

        window->activateWindow();
        QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_G, Qt::ControlModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(root.SelItems().size(), 1);
        EXPECT_EQ(YShown(), QStringLiteral("62"));

        menus.clear();
        QWidget* viewport = window->WorkScrollArea()->viewport();
        const QPoint at = viewport->mapFrom(window.get(), FormPointOfCom(*button, QPointF(8, 8)));
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &menu);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
        ASSERT_EQ(menus, QStringList({QStringLiteral("Pop_coms")}));
        ASSERT_EQ(root.SelItems().size(), 2) << "ungrouped, both chosen";
        EXPECT_EQ(button->Y(), 62);
        EXPECT_EQ(second->Y(), 162);
        EXPECT_EQ(YShown(), c.Shown);

        chooseBoth();
        ASSERT_EQ(root.SelItems().size(), 2);
        EXPECT_EQ(YShown(), c.Shown) << "chosen again";
    }
}

// The titles of a pop-up panel's and a tooltip's rows, in English: each shows
// whole where it fits its column, and a longer one ends in an ellipsis and
// shows in full as its tooltip, never cut off in the middle of a word.
TEST_F(MainWindowPropertyAreaTest, EveryTitleShowsWholeOrInFullAsItsTooltip)
{
    QStringList elided;
    for (const char* kind : {"PopupPanel", "ToolTip", "Button"}) {
        SCOPED_TRACE(kind);
        ASSERT_NE(DropAlone(QLatin1String(kind)), nullptr);
        for (TVellPropPanelBase* panel : Props().PropPanels())
            for (TPropLayout* row : panel->Rows()) {
                const TPropTitleLabel* title = row->TextControl();
                const TPropMapEntry* entry = TPropMap::GetItem(row->PropName());
                if (!Shown(row) || !Shown(title) || !entry || entry->Title.isEmpty())
                    continue;
                SCOPED_TRACE(row->PropName().toStdString());
                EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
                if (title->text() == entry->Title) {
                    EXPECT_TRUE(title->toolTip().isEmpty());
                    continue;
                }
                elided << entry->Title;
                EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
                EXPECT_TRUE(entry->Title.startsWith(title->text().chopped(1)));
                EXPECT_EQ(title->toolTip(), entry->Title);
            }
    }
    EXPECT_TRUE(elided.contains(QStringLiteral("Position beside the source"))) << elided.join('|').toStdString();
    EXPECT_TRUE(elided.contains(QStringLiteral("Delay before pop-up (ms)"))) << elided.join('|').toStdString();
}

// A Text Area as the program makes it (filled with one of the shipped sample
// paragraphs, a line far wider than the panel) and chosen with the mouse: its
// list scrolls, and every value field shows whole left of the scroll bar. The
// same holds for every kind given long texts.
TEST_F(MainWindowPropertyAreaTest, ValueFieldsShowWholeLeftOfTheScrollBar)
{
    const QStringList savedParagraphs = TVellAutoFillTexter::Paragraphs();
    const QStringList shipped =
        TVellAutoFillTexter::LoadParagraphs(TestSupport::FixturePath("../../resources/dat/paraDemo.dat"));
    ASSERT_GT(shipped.size(), 2);
    TVellAutoFillTexter::SetParagraphs({shipped[2]});
    TVellComponent* area = DropAlone(QStringLiteral("TextArea"));
    TVellAutoFillTexter::SetParagraphs(savedParagraphs);
    ASSERT_NE(area, nullptr);
    ASSERT_GT(area->GetComponentPropValue(QStringLiteral("MultilineText")).toString().size(), 100);
    window->PageWorker()->ActiveGroup()->SelNone(true);
    ClickOn(*area);
    ASSERT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{area});

    TVellPropPanelBase* common = Props().CommonPanel();
    auto* scroll = dynamic_cast<QScrollArea*>(common->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->isVisible(); }, 2000))
        << "the Text Area's rows fill more than the panel";
    // Each field's right edge, as the field draws it, is seen in the picture
    // of the property area: a field running under the scroll bar is cut.
    const QImage areaPicture = Props().grab().toImage();
    int fields = 0;
    for (TPropLayout* row : common->Rows()) {
        QWidget* editor = row->Editor();
        if (!Shown(row) || !editor)
            continue;
        SCOPED_TRACE(row->PropName().toStdString());
        const QRect inViewport(editor->mapTo(scroll->viewport(), QPoint(0, 0)), editor->size());
        EXPECT_LE(inViewport.right(), scroll->viewport()->width() - 1);
        if (inViewport.bottom() >= scroll->viewport()->height())
            continue;
        ++fields;
        const QImage own = editor->grab().toImage();
        const QPoint origin = editor->mapTo(&Props(), QPoint(0, 0));
        const int y = editor->height() / 2;
        for (int x = editor->width() - 4; x < editor->width(); ++x)
            EXPECT_EQ(areaPicture.pixel(origin + QPoint(x, y)), own.pixel(x, y)) << "column " << x;
    }
    EXPECT_GE(fields, 4);
    // The text's field shows the paragraph's beginning, cut short.
    auto* text = qobject_cast<QAbstractButton*>(Row(QStringLiteral("MultilineText"))->Editor());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("Spring arrives"))) << text->text().toStdString();
    EXPECT_TRUE(text->text().endsWith(QChar(0x2026))) << text->text().toStdString();

    const QString longLine = QStringLiteral("A remark or a text as long as a paragraph, far wider than the panel's "
                                            "value column, written on a single line without a break");
    QStringList wide;
    for (const TVellComKindEntry& kind : TVellFactory::KindTable()) {
        if (kind.TypeID == QLatin1String("Master"))
            continue;
        TVellComponent* com = DropAlone(kind.TypeID);
        if (!com)
            continue;
        for (const char* name : {"MultilineText", "RemarkText", "Caption", "ExternalURL"})
            com->TrySetComponentPropValue(QLatin1String(name), longLine);
        window->PageWorker()->ActiveGroup()->SelNone(true);
        window->PageWorker()->ActiveGroup()->SelOneItem(com);
        QCoreApplication::processEvents();
        for (TPropLayout* row : common->Rows())
            if (Shown(row) && row->Editor() &&
                row->Editor()->mapTo(scroll->viewport(), QPoint(row->Editor()->width(), 0)).x() >
                    scroll->viewport()->width())
                wide << kind.TypeID + QStringLiteral(".") + row->PropName();
    }
    EXPECT_TRUE(wide.isEmpty()) << wide.join(' ').toStdString();
}
