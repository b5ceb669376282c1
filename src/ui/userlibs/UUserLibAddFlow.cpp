/*
 * Lets one add dialog run at a time, settles on a library from its answer, and passes that library
 * and the entry's name on in an event; the component itself is not stored here.
 */
#include "ui/userlibs/UUserLibAddFlow.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/UToast.h"
#include "ui/userlibs/FormAddComToLibDlg.h"
#include "ui/userlibs/UUserLibDialogRunner.h"

bool TUserLibAddFlow::ShowAddComToMyLibDlg(TVellUserLibManager& manager, QWidget* parent, const QString& comName)
{
    static bool isOpen = false;
    if (isOpen)
        return false;
    isOpen = true;
    TFrm_AddComToLibDlg dialog(parent);
    dialog.SetUserLibGroup(manager.Group(), manager.CurrentEmail());
    dialog.SetComName(comName);
    const int result = TUserLibDialogRunner::Run(dialog);
    isOpen = false;
    if (result != mrOk)
        return false;
    // A new library is made only after the dialog was accepted, so cancelling leaves no empty one
    // behind.
    TVellUserLib* lib = dialog.IsNewLibrary() ? manager.Group().CreateLib(dialog.NewLibName(), QString())
                                              : manager.Group().FindLib(dialog.UserLibID());
    if (!lib) {
        TAlert::Ok(MessageText(TVellMessageID::msgAssetAddFavError));
        return false;
    }
    // Checked before the event, so a library already at the limit is never offered another entry.
    if (lib->GetAvailableComCount() >= TVellUserLib::MaxComponents) {
        TToast::ShowToast(MessageText(TVellMessageID::msgUserLibExceedMaxComsHint));
        return false;
    }
    TVellUserLibEvent::Dispatch(manager.Event().OnAddComToLibEvent, lib, dialog.ComName());
    return true;
}
