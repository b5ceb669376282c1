#pragma once
// The prompt after a link was dropped where nothing can take it: what
// happened, a link to the article about link points, and a tick that turns
// the prompt off at once.
#include "ui/controls/UDialogForm.h"
#include "model/interactions/UVellLinksData.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TClickLabel;

class TFrmSetLinkPrompt : public TFrm_Dialog {
public:
    // The article about link points, below the help site.
    static const QString LinkPointHelpPath;

    explicit TFrmSetLinkPrompt(const QString& infoText, QWidget* parent = nullptr);

    TVellLinkDragType LinkDragType() const { return FLinkDragType; }
    void SetLinkDragType(TVellLinkDragType value);

    QLabel* Lbl_Info = nullptr;
    QCheckBox* Chk_DonotShowAgain = nullptr;
    TClickLabel* Lbl_LinkClick = nullptr;
    QPushButton* Btn_Ok = nullptr;

protected:
    void LoadLanguageTexts() override;

private:
    QString FIntoText;
    TVellLinkDragType FLinkDragType = TVellLinkDragType::soPageLink;
};
