#pragma once
// Names the open project (or page) before it is uploaded as a template or
// an example project: a title, one of the service's categories of that kind
// and a description. It makes no request itself.
#include "ui/controls/UDialogForm.h"
#include "model/document/UTemplatePackage.h"
#include "model/templates/UTemplateTypes.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTemplateManager;

class TFrm_TemplateUpload : public TFrm_Dialog {
public:
    explicit TFrm_TemplateUpload(TTemplateManager& catalogue, QWidget* parent = nullptr);

    void SetTemplateType(TVellTemplateType type);
    // Title and description trimmed, and the chosen category's id ("-1"
    // when the service lists no category of that kind).
    TTemplateUploadOptions Options() const;

    QLineEdit* Edt_Title = nullptr;
    QComboBox* Cmb_Type = nullptr;
    QPlainTextEdit* Mem_Description = nullptr;
    QPushButton* Btn_Upload = nullptr;
    QPushButton* Btn_Cancel = nullptr;

private:
    TTemplateManager& FCatalogue;
    TVellTemplateType FTemplateType = TVellTemplateType::ttProjectTemplate;
};
