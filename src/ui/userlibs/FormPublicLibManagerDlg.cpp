/*
 * Shows the published libraries as a column of rows that arrives asynchronously. The constructor
 * lays out an empty list, the first show sends the request, and the answer either fills the column
 * or swaps the scroll area for a centred text. Lay_PublicLibs holds what is hidden during the
 * request, while the spinner is its sibling on the client area and so stays visible. The rows
 * switch the one shared shade through a callback. Callbacks check a QPointer first, since the
 * dialog may be destroyed before an answer or a row calls back.
 */
#include "ui/userlibs/FormPublicLibManagerDlg.h"

#include "base/texts/UMessageID.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/UProgressIndicator.h"
#include "ui/userlibs/FramePublicLibItem.h"
#include "ui/userlibs/UUserLibBusyShade.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TFrm_PublicLibManagerDlg::TFrm_PublicLibManagerDlg(TVellUserLibManager& manager, QWidget* parent)
    : TFrm_Dialog(parent), FManager(manager)
{
    setObjectName(QStringLiteral("Frm_PublicLibManagerDlg"));
    auto* outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(20, 20, 20, 0);
    Lay_PublicLibs = new QWidget(ClientArea());
    Lay_PublicLibs->setObjectName(QStringLiteral("Lay_PublicLibs"));
    outer->addWidget(Lay_PublicLibs);
    auto* column = new QVBoxLayout(Lay_PublicLibs);
    column->setContentsMargins(0, 0, 0, 0);
    Lay_Listbox = new QWidget(Lay_PublicLibs);
    auto* listColumn = new QVBoxLayout(Lay_Listbox);
    listColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Lay_Listbox);
    ScrollBox_Download = new QScrollArea(Lay_Listbox);
    ScrollBox_Download->setObjectName(QStringLiteral("ScrollBox_Download"));
    ScrollBox_Download->setWidgetResizable(true);
    ScrollBox_Download->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox_Download->setStyleSheet(QStringLiteral("QScrollArea { border: 1px solid #999999; background: white; }"));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("Lay_Rows"));
    list->setStyleSheet(QStringLiteral("#Lay_Rows { background: white; }"));
    FColumn = new QVBoxLayout(list);
    FColumn->setContentsMargins(0, 0, 0, 0);
    FColumn->setSpacing(10);
    // The stretch stays the last entry of the column and keeps a short list packed at the top;
    // rows are inserted in front of it.
    FColumn->addStretch(1);
    ScrollBox_Download->setWidget(list);
    Lab_NoLibs = new QLabel(Lay_Listbox);
    Lab_NoLibs->setObjectName(QStringLiteral("Lab_NoLibs"));
    Lab_NoLibs->setAlignment(Qt::AlignCenter);
    Lab_NoLibs->hide();
    listColumn->addWidget(ScrollBox_Download, 1);
    listColumn->addWidget(Lab_NoLibs, 1);
    Rect_SyncHint = new TUserLibBusyShade(*Lay_Listbox);
    Ani_Process = new TActivityIndicator(ClientArea());
    Ani_Process->setObjectName(QStringLiteral("Ani_Process"));
    Ani_Process->hide();
    DoCreateInitia({TDialogButtonType::BtCancel}, {TDialogShortKeyType::StEscape}, false);
    SetTitle(MessageText(TVellMessageID::msgUserLibSubscribe));
    if (ButtonCancel())
        ButtonCancel()->setText(MessageText(TVellMessageID::msgClose));
    SetClientSize(550, 605);
}

void TFrm_PublicLibManagerDlg::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // Qt sends a show event again after a hide. LoadPublicLibs appends without clearing FRows, so
    // a second run would list the libraries twice.
    if (FShown)
        return;
    FShown = true;
    LoadPublicLibs();
}

void TFrm_PublicLibManagerDlg::resizeEvent(QResizeEvent* event)
{
    TFrm_Dialog::resizeEvent(event);
    // The spinner is in no layout, so it is centred by hand at each resize.
    Ani_Process->move((ClientArea()->width() - TActivityIndicator::Side) / 2, (ClientArea()->height() - TActivityIndicator::Side) / 2);
}

void TFrm_PublicLibManagerDlg::LoadPublicLibs()
{
    FLoading = true;
    Lay_PublicLibs->hide();
    Ani_Process->show();
    Ani_Process->raise();
    Ani_Process->SetSpinning(true);
    QPointer<TFrm_PublicLibManagerDlg> alive(this);
    FManager.UserLibSync().GetAllPublicLibInfo([alive](int code, const QString&, const QList<TVellUserLibSync::TPublicLib>& libs) {
        if (!alive)
            return;
        TFrm_PublicLibManagerDlg& self = *alive;
        self.FLoading = false;
        self.Ani_Process->SetSpinning(false);
        self.Ani_Process->hide();
        self.Lay_PublicLibs->show();
        // The spinner is gone and Lay_PublicLibs is back by now, so a failure too leaves a
        // readable dialog instead of an empty one.
        if (code != 0)
            return self.ShowNoLibs(MessageText(TVellMessageID::msgUserLibGetPublicLibsFailed));
        for (const TVellUserLibSync::TPublicLib& lib : libs) {
            auto* row = new TFrame_PublicLibItem(self.FManager, lib);
            row->setObjectName(QStringLiteral("PublicItem_%1").arg(self.FRows.size()));
            row->ShowShade = [alive](bool on) {
                if (alive)
                    alive->Rect_SyncHint->SetOn(on);
            };
            // count() - 1 is the index of the stretch: with two rows the count is 3, and the new
            // row goes in at 2, behind both. The insertion also makes the row a child of the list
            // widget; FRows merely points to it.
            self.FColumn->insertWidget(self.FColumn->count() - 1, row);
            self.FRows.push_back(row);
        }
        if (self.FRows.empty())
            self.ShowNoLibs(MessageText(TVellMessageID::msgUserLibNoLibs));
    });
}

// Nothing here brings the scroll area back, which fits a dialog that loads once.
void TFrm_PublicLibManagerDlg::ShowNoLibs(const QString& text)
{
    ScrollBox_Download->hide();
    Lab_NoLibs->setText(text);
    Lab_NoLibs->show();
}
