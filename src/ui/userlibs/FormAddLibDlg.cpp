/*
 * Runs one dialog for creating a library and for editing one. The constructor sets up creation;
 * SetUserLib, called afterwards, fills in an existing library and remembers its name and
 * description. On OK, done compares the input with these and with the flag that PickThumb sets.
 * The picture is held in FThumb, already scaled to its final size, and the button just shows it.
 */
#include "ui/userlibs/FormAddLibDlg.h"

#include "base/core/TextCoding.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UFileDialogService.h"
#include "model/userlibs/UVellUserLib.h"
#include "model/userlibs/UVellUserLibGroup.h"
#include "ui/userlibs/UUserLibNameCheck.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int ThumbSide = 150;
constexpr int MaxDescription = 200;

// Fits a picture of any shape into the square without distorting it and leaves the rest
// transparent: 300 by 200 becomes 150 by 100, drawn 25 pixels from the top. Smaller pictures are
// enlarged.
QImage Squared(const QImage& picture)
{
    QImage square(ThumbSide, ThumbSide, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    const QImage fitted = picture.scaled(ThumbSide, ThumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted on when it is returned.
    QPainter(&square).drawImage((ThumbSide - fitted.width()) / 2, (ThumbSide - fitted.height()) / 2, fitted);
    return square;
}

} // namespace

TFrm_AddLibDlg::TFrm_AddLibDlg(QWidget* parent) : TFrm_Dialog(parent), FThumb(Squared(TVellUserLibGroup::DefaultThumb()))
{
    setObjectName(QStringLiteral("Frm_AddLibDlg"));
    auto* form = new QFormLayout(ClientArea());
    Edt_Name = new QLineEdit(ClientArea());
    Edt_Name->setObjectName(QStringLiteral("Edt_Name"));
    Edt_Name->setMaxLength(50);
    // The form shares the dialog's fixed height with the picture and the
    // description; the one-line box keeps room for its text.
    Edt_Name->setMinimumHeight(28);
    Pop_Prompt = TUserLibNameCheck::MakeHint(ClientArea());
    Memo_Description = new QPlainTextEdit(ClientArea());
    Memo_Description->setObjectName(QStringLiteral("Memo_Description"));
    Memo_Description->setFixedHeight(70);
    Img_Thumb = new QToolButton(ClientArea());
    Img_Thumb->setObjectName(QStringLiteral("Img_Thumb"));
    Img_Thumb->setCursor(Qt::PointingHandCursor);
    // Shown at half its size, 75 pixels, in a button of 87 that leaves a margin for the frame.
    Img_Thumb->setIconSize(QSize(ThumbSide / 2, ThumbSide / 2));
    Img_Thumb->setFixedSize(ThumbSide / 2 + 12, ThumbSide / 2 + 12);
    form->addRow(MessageText(TVellMessageID::msgUserLibName), Edt_Name);
    form->addRow(QString(), Pop_Prompt);
    form->addRow(MessageText(TVellMessageID::msgPropGroupIdDescription), Memo_Description);
    form->addRow(MessageText(TVellMessageID::msgUserLibThumbnail), Img_Thumb);
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetTitle(MessageText(TVellMessageID::msgUserLibNewLibrary));
    if (ButtonOK())
        ButtonOK()->setText(MessageText(TVellMessageID::msgUserLibCreate));
    SetClientSize(600, 330);
    connect(Edt_Name, &QLineEdit::textChanged, this, [this] { CheckInput(); });
    // QPlainTextEdit has no length limit of its own, so longer text is cut here. setPlainText
    // sends textChanged again, but that round finds 200 characters, not more, and stops: 230
    // pasted into an empty box become the first 200.
    connect(Memo_Description, &QPlainTextEdit::textChanged, this, [this] {
        if (Memo_Description->toPlainText().size() > MaxDescription)
            Memo_Description->setPlainText(Memo_Description->toPlainText().left(MaxDescription));
    });
    connect(Img_Thumb, &QToolButton::clicked, this, [this] {
        PickThumb(FileDialogService().GetOpenFileName(QStringLiteral("%1 (*.png *.jpg *.jpeg)")
                                                          .arg(MessageText(TVellMessageID::msgComTitleImage))));
    });
    ShowThumb();
    CheckInput();
}

void TFrm_AddLibDlg::SetUserLib(const TVellUserLib& lib)
{
    // Trimmed in the same way as LibName and LibDescription do it, because done compares the two;
    // otherwise blanks around a stored text would count as a change.
    FLibName = TrimControls(lib.Info.Name);
    FLibDescription = TrimControls(lib.Info.Description);
    Edt_Name->setText(FLibName);
    Memo_Description->setPlainText(FLibDescription);
    const QImage thumb(lib.GetThumbFile());
    // A thumbnail that cannot be read leaves the picture as it was. Loading one does not set
    // FIsThumbMotified, as the user has changed nothing.
    if (!thumb.isNull())
        FThumb = Squared(thumb);
    SetTitle(MessageText(TVellMessageID::msgEdit));
    if (ButtonOK())
        ButtonOK()->setText(MessageText(TVellMessageID::msgOK));
    ShowThumb();
    // setText sends no signal when the text stays the same, so the check does not depend on it.
    CheckInput();
}

QString TFrm_AddLibDlg::LibName() const
{
    return TrimControls(Edt_Name->text());
}

QString TFrm_AddLibDlg::LibDescription() const
{
    return TrimControls(Memo_Description->toPlainText());
}

// Returns false for an empty name or a file that is no readable picture; the old picture and the
// flag then stay as they are.
bool TFrm_AddLibDlg::PickThumb(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QImage picture(fileName);
    if (picture.isNull())
        return false;
    FThumb = Squared(picture);
    // Picking counts as a change even when the same picture is chosen again, since the images are
    // not compared.
    FIsThumbMotified = true;
    ShowThumb();
    return true;
}

void TFrm_AddLibDlg::ShowThumb()
{
    Img_Thumb->setIcon(QIcon(QPixmap::fromImage(FThumb)));
}

void TFrm_AddLibDlg::CheckInput()
{
    const bool valid = TUserLibNameCheck::IsValid(Edt_Name->text());
    // The hint waits until something has been typed; an empty name just keeps OK off.
    TUserLibNameCheck::ShowHint(Pop_Prompt, !valid && !LibName().isEmpty());
    if (ButtonOK())
        ButtonOK()->setEnabled(valid);
}

// OK without a change counts as Cancel, so callers write nothing.
void TFrm_AddLibDlg::done(int result)
{
    if (result == mrOk) {
        // Tested before the comparison, so an invalid name keeps the dialog open instead of
        // closing it as a Cancel.
        if (ButtonOK() && !ButtonOK()->isEnabled())
            return;
        if (LibName() == FLibName && LibDescription() == FLibDescription && !FIsThumbMotified)
            result = mrCancel;
    }
    TFrm_Dialog::done(result);
}
