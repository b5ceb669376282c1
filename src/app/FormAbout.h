#pragma once
// The about box: product name, web site, support address and version.
#include "ui/controls/UDialogForm.h"

class QLabel;
class TClickLabel;

class TFrm_About : public TFrm_Dialog {
public:
    explicit TFrm_About(QWidget* parent = nullptr);

    static QString VersionText() { return QStringLiteral("3.2.8"); }

    QLabel* Lab_PlotvaneTitle = nullptr;
    TClickLabel* Lab_homepage = nullptr;
    QLabel* lab_email = nullptr;
    QLabel* Lab_qqGroup = nullptr;
    QLabel* Lab_ver = nullptr;
    QLabel* Lab_Intro = nullptr;

protected:
    void LoadLanguageTexts() override;
};
