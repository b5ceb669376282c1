#include "ui/editor/FormMultiImgSelect.h"

#include "ui/controls/UToast.h"
#include "base/utils/UFileDialogService.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "ui/editor/UMultiImageStrip.h"

#include <QFileInfo>
#include <QLayout>
#include <QVBoxLayout>

TForm_MultiImgSelected::TForm_MultiImgSelected(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("Form_MultiImgSelected"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(20, 20, 20, 10);
    FStrip = new TMultiImageStrip(FList, ClientArea());
    // Room for a whole row of tiles: the dialog grows to it, whatever its
    // title and button rows take.
    FStrip->setMinimumSize(840, 200);
    column->addWidget(FStrip);
    FStrip->OnAddClick = [this] { AddImages(); };
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(880, 235);
    // The title and button rows come out of that height: the dialog grows
    // until the row of tiles has its room.
    resize(size().expandedTo(layout()->minimumSize()));
    LoadLanguageTexts();
}

void TForm_MultiImgSelected::LoadLanguageTexts()
{
    SetTitle(MessageText(TVellMessageID::msgImportImage));
}

void TForm_MultiImgSelected::SetImages(const QStringList& paths, int itemIndex)
{
    FList.SetImages(paths, itemIndex);
    FStrip->Reload();
}

void TForm_MultiImgSelected::AddImages()
{
    const QString limitNote = MessageFormat(TVellMessageID::msgComImageSliderMoreThanMaxCountPrompt,
                                            {QString::number(TMultiImageList::MaxCount)});
    if (FList.IsFull()) {
        ShowNote(limitNote);
        return;
    }
    const QStringList files =
        FileDialogService().GetOpenFileNames(QStringLiteral("Image (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)"));
    if (files.isEmpty())
        return;
    const TMultiImageList::TAddReport report = FList.AddFiles(files);
    if (!report.Unreadable.isEmpty()) {
        QStringList names;
        for (const QString& file : report.Unreadable)
            names << QFileInfo(file).fileName();
        ShowNote(MessageText(TVellMessageID::msgComImageLoadFailed) + QStringLiteral(" ") +
                 names.join(QStringLiteral(", ")));
    }
    if (report.LimitReached)
        ShowNote(limitNote);
    FStrip->Reload();
    // The new pictures are at the end: show the add tile again.
    FStrip->ScrollToEnd();
}

// Notes show over this dialog, which is the window the user looks at.
void TForm_MultiImgSelected::ShowNote(const QString& text)
{
    auto* toast = new TToast(this, text, true, 0);
    toast->show();
    toast->raise();
}
