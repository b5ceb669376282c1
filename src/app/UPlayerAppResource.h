#pragma once
// The payload reader of the program itself: a Linux player carries its
// project after the program's own bytes. Whatever is wrong with that payload
// is logged, and the program starts as a normal editor.
#include "app/UStandalonePlayer.h"

class TPlayerAppResource : public IExportAppResource {
public:
    // The running program and the program's preview folder by default.
    explicit TPlayerAppResource(QString executable = {}, QString previewRoot = {});
    bool GetIsPreview() override;
    void ResotreSource(TAppRestoreParams& params) override;
    static void Register();

private:
    QString FExecutable;
    QString FPreviewRoot;
};
