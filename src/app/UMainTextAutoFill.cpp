/*
 * Adds a fill submenu to the component menu, offered only while the selection is a single
 * component that supports ITextAutoFill. Update sets the visibility from the selection it is
 * given, whereas Fill reads the active group's selection anew when an entry is clicked, changes
 * the component and records the change as one edit. The texts are set at construction and again at
 * each language change.
 */
#include "app/UMainTextAutoFill.h"

#include "app/UMainCanvasHost.h"
#include "app/UMainCommandHost.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UVellPageWorker.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

ITextAutoFill* SingleFillable(const QList<TVellComponent*>& selection)
{
    return selection.size() == 1 ? dynamic_cast<ITextAutoFill*>(selection.first()) : nullptr;
}

} // namespace

TMainTextAutoFill::TMainTextAutoFill(QWidget& window, IMainCanvasHost& canvas, IMainCommandHost& commands)
    : QObject(&window), FCanvas(canvas)
{
    QMenu* comMenu = commands.Menu(QStringLiteral("Pop_coms"));
    // Without the component menu the window becomes the parent: the submenu is still needed, since
    // Update and ApplyTexts use its actions unchecked.
    Mu_AutoFill = new QMenu(comMenu ? static_cast<QWidget*>(comMenu) : &window);
    Mu_AutoFill->setObjectName(QStringLiteral("Mu_AutoFill"));
    Mu_AutoFillAgain = Mu_AutoFill->addAction(QString());
    Mu_AutoFillAgain->setObjectName(QStringLiteral("Mu_AutoFillAgain"));
    Mu_AutoFIllClear = Mu_AutoFill->addAction(QString());
    Mu_AutoFIllClear->setObjectName(QStringLiteral("Mu_AutoFIllClear"));
    connect(Mu_AutoFillAgain, &QAction::triggered, this, [this] { Fill(false); });
    connect(Mu_AutoFIllClear, &QAction::triggered, this, [this] { Fill(true); });
    Mu_Sp_AddtoLib = new QAction(&window);
    Mu_Sp_AddtoLib->setObjectName(QStringLiteral("Mu_Sp_AddtoLib"));
    Mu_Sp_AddtoLib->setSeparator(true);
    if (comMenu) {
        QAction* addToLib = commands.Action(QStringLiteral("Act_AddComToUserlib"));
        // Both go before the library action, giving submenu, separator, library action. If that
        // action is null, Qt appends them at the end.
        comMenu->insertMenu(addToLib, Mu_AutoFill);
        comMenu->insertAction(addToLib, Mu_Sp_AddtoLib);
    }
    // The empty selection hides the entries until a selection is reported.
    Update({});
    ApplyTexts();
    FLanguageSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
            [this](const TLanguageChangedMessage&) { ApplyTexts(); });
}

TMainTextAutoFill::~TMainTextAutoFill()
{
    // The subscribed function holds this object's pointer, so it must not outlive the object.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FLanguageSubscription);
}

void TMainTextAutoFill::Update(const QList<TVellComponent*>& selection)
{
    const bool offered = SingleFillable(selection);
    // The entries follow too: a menu built from the component menu's
    // entries (the curve adjuster's) sees them and not the submenu.
    for (QAction* action : {Mu_AutoFill->menuAction(), Mu_AutoFillAgain, Mu_AutoFIllClear, Mu_Sp_AddtoLib})
        action->setVisible(offered);
}

void TMainTextAutoFill::Fill(bool clear)
{
    TVellPageWorker* worker = FCanvas.PageWorker();
    TVellGroup* group = worker && worker->CurrentPage() ? worker->ActiveGroup() : nullptr;
    ITextAutoFill* fill = group ? SingleFillable(group->SelItems()) : nullptr;
    // A page the user may not edit refuses before anything changes.
    if (!fill || worker->RefuseLockedPageEdit())
        return;
    TVellComponent* com = group->SelItems().first();
    // The names and old values are read before the fill changes them; before[i] belongs to
    // names[i], and the loop below relies on that order.
    const QStringList names = fill->FillChangedPropNames();
    QVariantList before;
    for (const QString& name : names)
        before << com->GetComponentPropValue(name);
    if (clear)
        fill->ClearFill();
    else
        fill->AutoFill();
    auto step = std::make_unique<TPropertyCmd>();
    for (qsizetype i = 0; i < names.size(); ++i)
        step->AddPropValue(com, names[i], before[i], com->GetComponentPropValue(names[i]), false, true);
    com->Repaint();
    // A step without entries is dropped after the repaint: no notice is sent and no edit recorded.
    // The test must precede RecordEdit, which takes the step over.
    if (step->Count() == 0)
        return;
    worker->NotifyPropertiesChange(com, names);
    worker->RecordEdit(std::move(step), TPageContentChangedType::CcContentPropChanged);
}

void TMainTextAutoFill::ApplyTexts()
{
    Mu_AutoFill->setTitle(MessageText(TVellMessageID::msgAutoFill));
    Mu_AutoFillAgain->setText(MessageText(TVellMessageID::msgFillAlign));
    Mu_AutoFIllClear->setText(MessageText(TVellMessageID::msgClear));
}
