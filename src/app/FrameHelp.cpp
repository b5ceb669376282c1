/*
 * Builds a pane with a search box and links, whose clicks open web addresses through
 * Rtl::UrlOpener. The constructor creates the widgets, then subscribes to TLanguageChangedMessage
 * and calls SetTexts, which fills the links and the prompt; a language change runs SetTexts again.
 * The button and the Return key both end in Search, which passes the box's text through
 * SearchAddress. The prompt is a label of its own, shown by UpdatePrompt while the box is empty.
 */
#include "app/FrameHelp.h"

#include "base/web/TParamHeaders.h"
#include "base/web/UURLHelper.h"
#include "ui/controls/TQxlabel.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TUrlOpener.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrame_Help::TFrame_Help(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFrame_Help"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 0, 12, 12);
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label1->setFixedHeight(40);
    Label1->setStyleSheet(QStringLiteral("color: #707070; font-size: 14pt;"));
    Label1->setText(MessageText(TVellMessageID::msgHelp));
    titleRow->addWidget(Label1, 1);
    Btn_Close = new QToolButton(this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setText(QStringLiteral("\u2715"));
    Btn_Close->setAutoRaise(true);
    Btn_Close->setFixedSize(22, 22);
    Btn_Close->setCursor(Qt::PointingHandCursor);
    connect(Btn_Close, &QToolButton::clicked, this, [this] {
        if (OnClose)
            OnClose();
    });
    titleRow->addWidget(Btn_Close);
    column->addLayout(titleRow);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(0);
    Edt_Input = new QLineEdit(this);
    Edt_Input->setObjectName(QStringLiteral("Edt_Input"));
    Edt_Input->setFixedHeight(22);
    // Focus events go to the edit itself, so the pane sees them only through a filter.
    Edt_Input->installEventFilter(this);
    // The prompt sits inside the box and lets the clicks through to it.
    Lab = new QLabel(Edt_Input);
    Lab->setStyleSheet(QStringLiteral("color: silver;"));
    Lab->setAttribute(Qt::WA_TransparentForMouseEvents);
    Lab->move(6, 3);
    Btn_Search = new QPushButton(QStringLiteral("\u2315"), this);
    Btn_Search->setObjectName(QStringLiteral("Btn_Search"));
    Btn_Search->setFixedSize(22, 22);
    Btn_Search->setStyleSheet(QStringLiteral("background: #EB6840; color: white; border: none;"));
    searchRow->addWidget(Edt_Input, 1);
    searchRow->addWidget(Btn_Search);
    column->addLayout(searchRow);
    column->addSpacing(20);

    // NewLink appends to the column, so the order of these calls is the order on screen, and they
    // must come before the stretch below that keeps them at the top.
    Lab_GetSupport = NewLink();
    Lab_GetSupport->OnClick = [] { Rtl::UrlOpener().OpenUrl(TURLHelper::SupportURL); };
    Lab_Tutorial = NewLink();
    Lab_Tutorial->OnClick = [] { Rtl::UrlOpener().OpenUrl(TURLHelper::HelpURL); };
    Lab_homepage = NewLink();
    Lab_homepage->OnClick = [] { Rtl::UrlOpener().OpenUrl(TURLHelper::SiteURL); };
    Lab_homepage->hide();
    column->addStretch(1);

    connect(Btn_Search, &QPushButton::clicked, this, [this] { Search(); });
    connect(Edt_Input, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(Edt_Input, &QLineEdit::textChanged, this, [this] { UpdatePrompt(); });
    // Subscribed once the labels exist, as SetTexts uses them without a test. The id is kept for
    // the destructor.
    FMessageId = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
        [this](const TLanguageChangedMessage&) { SetTexts(); });
    SetTexts();
}

TFrame_Help::~TFrame_Help()
{
    // The subscription's lambda holds this pane's pointer, so it must not outlive the pane.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FMessageId);
}

TQxlabel* TFrame_Help::NewLink()
{
    auto* link = new TQxlabel(QString(), this);
    link->SetFontNormalColor(0xFF000000);
    link->SetIsLink(true);
    // layout() is the column the constructor installed on the pane, so that must exist before the
    // first link is made.
    layout()->addWidget(link);
    return link;
}

void TFrame_Help::SetTexts()
{
    Lab_GetSupport->setText(MessageText(TVellMessageID::msgHelpDiscussCommunity));
    Lab->setText(MessageText(TVellMessageID::msgSearch));
    // The prompt is in no layout, so nothing else fits its size to a new text.
    Lab->adjustSize();
    Lab_Tutorial->setText(MessageText(TVellMessageID::msgTutorials));
    Lab_homepage->setText(MessageText(TVellMessageID::msgHomePage));
}

QString TFrame_Help::SearchAddress(const QString& text)
{
    // Encoded, so that the words stay the query and cannot add to the address.
    return TURLHelper::HelpURL + QStringLiteral("/?s=") + URLEncode(text);
}

void TFrame_Help::Search()
{
    // Nothing is trimmed or refused: an empty box opens the address ending in "/?s=".
    Rtl::UrlOpener().OpenUrl(SearchAddress(Edt_Input->text()));
}

void TFrame_Help::UpdatePrompt()
{
    Lab->setVisible(Edt_Input->text().isEmpty());
}

bool TFrame_Help::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edt_Input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        UpdatePrompt();
    // The base result lets the event go on to the edit; returning true would keep focus changes
    // from it.
    return QWidget::eventFilter(watched, event);
}
