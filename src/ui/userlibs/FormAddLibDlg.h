#pragma once
// A library's name, description and thumbnail: for a new library, or, once
// a library is given, to change that one.
#include "ui/controls/UDialogForm.h"

#include <QImage>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TVellUserLib;

class TFrm_AddLibDlg : public TFrm_Dialog {
public:
    explicit TFrm_AddLibDlg(QWidget* parent = nullptr);

    // Edit mode: shows the library's name, description and thumbnail.
    void SetUserLib(const TVellUserLib& lib);

    QString LibName() const;
    QString LibDescription() const;
    bool IsThumbMotified() const { return FIsThumbMotified; }
    // The picture to store as the library's thumbnail, fitted to 150 by 150.
    const QImage& Thumb() const { return FThumb; }
    // Picks the thumbnail from a picture file; false for a file that is not
    // a picture.
    bool PickThumb(const QString& fileName);

    QLineEdit* Edt_Name = nullptr;
    QPlainTextEdit* Memo_Description = nullptr;
    QToolButton* Img_Thumb = nullptr;
    QLabel* Pop_Prompt = nullptr;

    // OK is taken only while it is enabled.

    void done(int result) override;

private:
    void CheckInput();
    void ShowThumb();

    QString FLibName;
    QString FLibDescription;
    bool FIsThumbMotified = false;
    QImage FThumb;
};
