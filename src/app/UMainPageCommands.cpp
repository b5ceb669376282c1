/*
 * Turns the window's named actions into edits of the one selected component, a turn of the page,
 * and two dialogs. The component commands start at SingleSelected, which yields the component
 * together with its page worker, or null, on which they stop quietly. From there a remark is
 * assigned through the worker, a fit is applied first and recorded afterwards from its old and new
 * bounds, and a picture load is left to the picker. The constructor binds the actions by name and
 * then puts the same ones in the component menu, so they must exist before this object does.
 */
#include "app/UMainPageCommands.h"

#include "app/UMainCanvasHost.h"
#include "app/UMainDialogHost.h"
#include "app/UMainCommandHost.h"
#include "app/UMainPhonePreview.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellImagePickerIntf.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/pictures/UVellComExtsCoverFlow.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/kinds/shapes/UVellComExtsComments.h"
#include "ui/controls/FormMemStrInput.h"
#include "ui/controls/QxAction.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/TAddCmd.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/helpviews/FormShortCuts.h"
#include "ui/helpviews/FormVellWechat.h"
#include "ui/helpviews/UShortCutList.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace {

QString Text(TVellMessageID id)
{
    return MessageText(id);
}

} // namespace

TMainPageCommands::TMainPageCommands(QWidget& window, IMainCanvasHost& canvas, IMainDialogHost& dialogs,
                                     IMainCommandHost& commands)
    : QObject(&window), FWindow(window), FCanvas(canvas), FDialogs(dialogs), FCommands(commands)
{
    // The member pointer lets one lambda serve the commands that take no argument; the fits need
    // one and are connected in the loop below. With this object as context, the connections end
    // when it does.
    auto bind = [this](const char* name, void (TMainPageCommands::*command)()) {
        connect(FCommands.Action(QString::fromLatin1(name)), &QAction::triggered, this, [this, command] { (this->*command)(); });
    };
    bind("Act_Remark", &TMainPageCommands::EditRemark);
    bind("Act_ImageComInsertPicture", &TMainPageCommands::InsertPicture);
    bind("Act_ChangeScreenOrint", &TMainPageCommands::ChangeOrientation);
    bind("Act_shortCuts", &TMainPageCommands::ShowShortCuts);
    bind("Act_VellWechat", &TMainPageCommands::ShowWechatAccount);
    const struct {
        const char* Name;
        TFit Fit;
    } fits[] = {{"Act_ImageComFitToWidth", TFit::Width},
                {"Act_ImageComFitToHeight", TFit::Height},
                {"Act_ImageComFitToActualSize", TFit::ActualSize}};
    for (const auto& each : fits) {
        // Copied so that the lambda holds the value itself: the table is local and gone once the
        // constructor returns, long before an action fires.
        const TFit fit = each.Fit;
        connect(FCommands.Action(QString::fromLatin1(each.Name)), &QAction::triggered, this, [this, fit] { FitPicture(fit); });
    }
    AddPictureMenu();
}

void TMainPageCommands::ShowWechatAccount()
{
    // The dialog lives on the stack, so RunDialog must have finished with it when it returns.
    TFrm_VellWechat dialog(&FWindow);
    FDialogs.RunDialog(dialog);
}

int TMainPageCommands::MaxRemarkLength()
{
    return TFrm_Input::MaxMemoLength;
}

TVellComponent* TMainPageCommands::SingleSelected(TVellPageWorker*& worker) const
{
    // Set before the checks, so it can be non-null although the result is null: callers must test
    // the component, not the worker.
    worker = FCanvas.PageWorker();
    if (!worker || !worker->CurrentPage() || !worker->ActiveGroup())
        return nullptr;
    const QList<TVellComponent*>& selection = worker->ActiveGroup()->SelItems();
    // The lock is asked about only when exactly one component is selected; with none or two the
    // call is not made.
    if (selection.size() != 1 || worker->RefuseLockedPageEdit())
        return nullptr;
    return selection.first();
}

// A sticky note's text is its remark already; another dialog in front
// holds the page still.
void TMainPageCommands::EditRemark()
{
    TVellPageWorker* worker = nullptr;
    TVellComponent* com = SingleSelected(worker);
    if (!com || dynamic_cast<TVellStickyNote*>(com) || QApplication::activeModalWidget())
        return;
    const QString text = TAlert::InputText(true, com->RemarkText(), QString(), Text(TVellMessageID::msgPropTitleRemark));
    // The returned text alone does not tell OK from cancel, so the result is read right after the
    // box closes. An empty text confirmed with OK goes on and clears the remark.
    if (TAlert::ModalResult != mrOk)
        return;
    // Kept as typed, control characters included (the page file escapes
    // them); only the length is bounded.
    const QString remark = text.left(MaxRemarkLength());
    // Compared after the cut: a text that differs from the remark only past the limit assigns
    // nothing.
    if (remark != com->RemarkText())
        worker->AssignComPropValue({com}, QStringLiteral("RemarkText"), remark);
}

// The whole fit is one step: taking it back restores position and size
// together.
void TMainPageCommands::FitPicture(TFit fit)
{
    TVellPageWorker* worker = nullptr;
    TVellComponent* com = SingleSelected(worker);
    // A null component casts to null as well, so the one test below covers no selection and a
    // component that cannot be fitted.
    auto* fitting = dynamic_cast<IImageFit*>(com);
    if (!fitting || !fitting->IsLoadImage())
        return;
    // The fit changes the component in place, so the old bounds and size limits must be taken
    // before it runs.
    const QRectF before = com->BoundsRect();
    const TSizeBoundValues bound = SizeBoundValuesOf(com);
    switch (fit) {
    case TFit::Width:
        fitting->FitToWidth();
        break;
    case TFit::Height:
        fitting->FitToHeight();
        break;
    case TFit::ActualSize:
        fitting->ActualSize();
        break;
    }
    const QRectF after = com->BoundsRect();
    auto step = std::make_unique<TPropertyCmd>();
    // The new values are already on the component; the step only notes both sides. Going from 400
    // x 300 at (10, 20) to 200 x 150 at the same place gives Width 400 to 200, Height 300 to 150,
    // and equal pairs for X and Y.
    step->AddPropValue(com, QStringLiteral("Width"), float(before.width()), float(after.width()), false, true);
    step->AddPropValue(com, QStringLiteral("Height"), float(before.height()), float(after.height()), false, true);
    step->AddPropValue(com, QStringLiteral("X"), float(before.x()), float(after.x()), false, true);
    step->AddPropValue(com, QStringLiteral("Y"), float(before.y()), float(after.y()), false, true);
    AddSizeBoundChanges(*step, com, bound);
    worker->UpdateSelection();
    // A picture that already fitted leaves no step behind.
    if (step->HasChange())
        worker->RecordEdit(std::move(step), TPageContentChangedType::CcComProperyChanged);
}

// The picture dialog records the load as one step of its own.
void TMainPageCommands::InsertPicture()
{
    TVellPageWorker* worker = nullptr;
    TVellComponent* com = SingleSelected(worker);
    if (!com || !(dynamic_cast<TVellImage*>(com) || dynamic_cast<TVellCoverFlow*>(com)))
        return;
    // Without a picker the command does nothing.
    if (IVellImagePicker* picker = VellImagePicker())
        picker->LoadImageAsEdit(*com);
}

void TMainPageCommands::ChangeOrientation()
{
    TVellPageWorker* worker = FCanvas.PageWorker();
    if (!worker || !worker->CurrentPage() || !worker->RootGroup() ||
        !TMainPhonePreview::IsPhonePlatform(worker->ProjectParams().VellPlatform))
        return;
    // Serves both the message and the turn: a portrait page holding one component shows
    // msgMainRotateToLandscape and stays portrait, an empty one becomes landscape.
    const bool portrait = worker->ScreenOrientation() == TVellScreenOrientation::MoPortrait;
    // Components laid out for one orientation would land outside the other
    // one's screen: only a blank page turns.
    if (!worker->RootGroup()->Items().isEmpty()) {
        TAlert::Ok(Text(portrait ? TVellMessageID::msgMainRotateToLandscape : TVellMessageID::msgMainRotateToPortrait));
        return;
    }
    worker->SetScreenOrientation(portrait ? TVellScreenOrientation::MoLandscape : TVellScreenOrientation::MoPortrait);
}

// The list in the user's language; each command's keys as the window's
// action holds them now.
void TMainPageCommands::ShowShortCuts()
{
    // A name with no action, or with one that is not a TAcrossAction, gets an empty key text.
    const auto keysOf = [this](const QString& name) {
        auto* across = dynamic_cast<TAcrossAction*>(FCommands.Action(name));
        return across ? TFrm_ShortCuts::KeysText(across->WinShortCut()) : QString();
    };
    TFrm_ShortCuts dialog(&FWindow);
    dialog.SetRows(TShortCutList::ReadBuiltIn(LanguageManager().CurrentLanguageID().LangKey, keysOf));
    FDialogs.RunDialog(dialog);
}

// "Fit picture" and "Import image..." in the component menu, shown for a
// component they can act on.
void TMainPageCommands::AddPictureMenu()
{
    QMenu* menu = FCommands.Menu(QStringLiteral("Pop_coms"));
    if (!menu)
        return;
    menu->addSeparator();
    FFitMenu = menu->addMenu(Text(TVellMessageID::msgComImageAutoFit));
    FFitMenu->setObjectName(QStringLiteral("Mu_Sp_ImageComFit"));
    for (const char* name : {"Act_ImageComFitToWidth", "Act_ImageComFitToHeight", "Act_ImageComFitToActualSize"})
        FFitMenu->addAction(FCommands.Action(QString::fromLatin1(name)));
    menu->addAction(FCommands.Action(QStringLiteral("Act_ImageComInsertPicture")));
    // Connected only after FFitMenu is set, which is why UpdatePictureMenu can use it without a
    // null test. The title is read again at each opening, so it follows a change of language.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdatePictureMenu(); });
}

void TMainPageCommands::UpdatePictureMenu()
{
    // Whether the entries show is the window's action pass; only the
    // submenu's own title is kept here.
    FFitMenu->setTitle(Text(TVellMessageID::msgComImageAutoFit));
}
