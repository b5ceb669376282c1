/*
 * Collects the title, category and description of a template to be uploaded; it sends nothing
 * itself. SetTemplateType fits the caption and the categories to the type of template, the upload
 * button closes the dialog with mrOk, and Options turns the fields into the values for the upload.
 */
#include "ui/templates/FormTemplateUpload.h"

#include "model/templates/UTemplateManager.h"
#include "base/texts/UMessageID.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_TemplateUpload::TFrm_TemplateUpload(TTemplateManager& catalogue, QWidget* parent)
    : TFrm_Dialog(parent), FCatalogue(catalogue)
{
    setObjectName(QStringLiteral("Frm_TemplateUpload"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(20, 20, 20, 20);
    auto* form = new QFormLayout;
    Edt_Title = new QLineEdit(ClientArea());
    Edt_Title->setObjectName(QStringLiteral("Edt_Title"));
    Edt_Title->setMaxLength(100);
    Cmb_Type = new QComboBox(ClientArea());
    Cmb_Type->setObjectName(QStringLiteral("Cmb_Type"));
    Cmb_Type->setFixedWidth(200);
    Mem_Description = new QPlainTextEdit(ClientArea());
    Mem_Description->setObjectName(QStringLiteral("Mem_Description"));
    form->addRow(MessageText(TVellMessageID::msgTemplateName), Edt_Title);
    form->addRow(MessageText(TVellMessageID::msgTemplateCategory), Cmb_Type);
    form->addRow(MessageText(TVellMessageID::msgTemplateDescription), Mem_Description);
    column->addLayout(form, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    Btn_Upload = new QPushButton(MessageText(TVellMessageID::msgTemplateUpload), ClientArea());
    Btn_Upload->setObjectName(QStringLiteral("Btn_Upload"));
    // The box starts empty and sends no textChanged for that, so the button must begin disabled.
    // Later a title of spaces alone disables it too.
    Btn_Upload->setEnabled(false);
    Btn_Cancel = new QPushButton(MessageText(TVellMessageID::msgCancel), ClientArea());
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    bottom->addWidget(Btn_Upload);
    bottom->addWidget(Btn_Cancel);
    column->addLayout(bottom);
    connect(Edt_Title, &QLineEdit::textChanged, this,
            [this](const QString& text) { Btn_Upload->setEnabled(!text.trimmed().isEmpty()); });
    connect(Btn_Upload, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(500, 300);
    // Runs last because it fills Cmb_Type, which must exist by then.
    SetTemplateType(FTemplateType);
}

// Can be called again for another type: the categories are rebuilt and the choice goes back to the
// first, while title and description stay.
void TFrm_TemplateUpload::SetTemplateType(TVellTemplateType type)
{
    FTemplateType = type;
    SetTitle(MessageText(type == TVellTemplateType::ttSampleTemplate ? TVellMessageID::msgTemplateUploadSample
                                                                       : TVellMessageID::msgTemplateUploadTemplate));
    Cmb_Type->clear();
    for (const TTemplateTypeIDItem& item : FCatalogue.Files().CategoryList(CategoryKindOf(type)))
        Cmb_Type->addItem(item.TypeTitle);
    if (Cmb_Type->count() > 0)
        Cmb_Type->setCurrentIndex(0);
}

// The category box holds titles without IDs, so the ID is looked up by title, in the same category
// kind that filled the box, and passed on as decimal text: 12 becomes "12". Title and description
// lose the spaces at both ends.
TTemplateUploadOptions TFrm_TemplateUpload::Options() const
{
    TTemplateUploadOptions options;
    options.TemplateType = int(FTemplateType);
    options.Title = Edt_Title->text().trimmed();
    options.Description = Mem_Description->toPlainText().trimmed();
    options.Category = QString::number(FCatalogue.GetTemplateTypeIDByTitle(CategoryKindOf(FTemplateType), Cmb_Type->currentText()));
    return options;
}
