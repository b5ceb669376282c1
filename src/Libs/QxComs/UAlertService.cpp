/*
 * Hands out the installed alert service, or a dialog service created on the first request.
 */
#include "Libs/QxComs/UAlertService.h"

#include "Libs/QxComs/UDialogAlertService.h"

namespace {

IAlertService* GInstalled = nullptr;

} // namespace

IAlertService& AlertService()
{
    static TDialogAlertService dialogs;
    return GInstalled ? *GInstalled : dialogs;
}

void SetAlertService(IAlertService* service)
{
    GInstalled = service;
}
