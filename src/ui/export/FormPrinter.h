#pragma once
// The print dialog: printer and paper, orientation or automatic turning,
// centring, zoom, picture scale, what to print, margins and copies, with a
// preview of the sheet that follows every change.
#include "ui/controls/UDialogForm.h"

#include <QImage>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TPrintOption;
class TVellCacheManager;
class TVellPage;
class TVellPageCache;
class TVellPageWorker;
class TVellPrinter;

// Draws the sheet, its printable area (dashed) and the picture where it
// will print.
class TPrintPreview : public QWidget {
public:
    TPrintPreview(QWidget* parent, const TPrintOption& option, QSize sheetPixels, double dpi);
    void SetBitmap(const QImage& bitmap) { FBitmap = bitmap; update(); }
    void SetSheet(QSize sheetPixels) { FSheet = sheetPixels; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture, turned as it prints, shrunk to the device pixels it
    // covers; kept until the picture or that size changes.
    const QImage& ShownBitmap(QSize pixels);

    const TPrintOption& FPrintOption;
    QSize FSheet;
    double FDpi;
    QImage FBitmap;
    QImage FShown;
    qint64 FShownKey = 0;
    bool FShownTurned = false;
};

class TPrintForm : public TFrm_Dialog {
public:
    TPrintForm(QWidget* parent, TVellPageWorker* pageWorker, TVellPrinter& printer);
    ~TPrintForm() override;

    // The picture printing uses for a page: opaque, content only, comments
    // included, the effective area only.
    static std::unique_ptr<TVellPageCache> FindPicture(TVellCacheManager& cache, TVellPage& page, float scale);

    QComboBox* cmb_Printer = nullptr;
    QComboBox* cmb_PaperSize = nullptr;
    QRadioButton* Rad_Portrait = nullptr;
    QRadioButton* Rad_Landscape = nullptr;
    QCheckBox* chb_AutoRotate = nullptr;
    QCheckBox* chk_Align = nullptr;
    QSpinBox* SpinBox_Scale = nullptr;
    QRadioButton* RadioBtn_OneScale = nullptr;
    QRadioButton* RadioBtn_TwoScale = nullptr;
    QRadioButton* RadioBtn_ThreeScale = nullptr;
    QRadioButton* Rad_Scope_Project = nullptr;
    QRadioButton* Rad_Scope_Page = nullptr;
    QLineEdit* edt_Left = nullptr;
    QLineEdit* edt_Top = nullptr;
    QLineEdit* edt_Right = nullptr;
    QLineEdit* edt_Bottom = nullptr;
    QLineEdit* edt_Copies = nullptr;
    QLabel* lab_Count = nullptr;
    TPrintPreview* FPrintPreview = nullptr;

    // OK stores the choices in the options; refused while a print runs.
    void done(int result) override;

protected:
    void LoadLanguageTexts() override;

private:
    void BuildControls();
    void LoadOptions();
    void RefreshPreview();
    void ApplyMargin(QLineEdit* edit, float& margin);
    void ApplyCopies();
    void ApplyAutoRotate(bool on);
    QSize SheetPixels() const;

    TVellPageWorker* FPageWorker;
    TVellPrinter& FPrinter;
    TPrintOption& FPrintOption;
    QImage FBitmap;
    bool FLoading = false;
    QLabel* FLabels[12] = {};
};
