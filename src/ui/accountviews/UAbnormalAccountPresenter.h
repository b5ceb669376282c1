#pragma once
// The message shown when the service refuses an account it has marked abnormal.
#include "ui/presenters/OldMvpFramework.h"

class IAbnormalAccountView : public OldMvp::IMVPView {
public:
    virtual void SetAlertText(const QString& alertText) = 0;
};

class TAbnormalAccountPresenter : public OldMvp::TMVPPresenter {
public:
    void SetAlertText(const QString& alertText);

protected:
    OldMvp::IMVPView* NewView(QWidget* parent) override;
};
