#pragma once
// Asks where the stand-alone player package goes.
#include "ui/controls/UDialogForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

struct TExportAppOptions {
    QString FilePath;
    bool IsAfterOpenFloder = false;
};

class TFrmExportApp : public TFrm_Dialog {
public:
    explicit TFrmExportApp(QWidget* parent = nullptr);

    // The project's name decides the package's name, which may already exist.
    QString PackageName;
    // Asks whether an existing package may be replaced (a Yes/No box by default).
    std::function<bool(const QString& text)> ConfirmReplace;

    TExportAppOptions GetExportAppOptions() const;
    QLineEdit* FolderEdit() const { return Edt_Folder; }

protected:
    void done(int result) override;

private:
    void UpdateOK();

    QLineEdit* Edt_Folder = nullptr;
    QPushButton* Btn_Browse = nullptr;
    QCheckBox* Chk_OpenFolder = nullptr;
};
