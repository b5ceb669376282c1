/*
 * Lists the kinds of text that can be filled in and sends a request for the chosen one. Names,
 * dates and plain text first open a pop-up inside the page, while an e-mail request goes out at
 * once. TogglePopup and ClosePopup keep FOpenPopup, so that at most one pop-up is open, and tell
 * OnChanged about each change. The choice made in a pop-up goes through FireNames, FireDate or
 * FireText, which build the parameters for FireAutoFit in the base. FIsLoaded holds these requests
 * back while the code itself is changing the controls.
 */
#include "ui/editor/FrameAutoFitText.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "ui/editor/UAutoFitCategoryItem.h"
#include "ui/editor/UAutoFitCategorySet.h"
#include "ui/editor/UAutoFitStringResourceBuilder.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

// The entries appear from top to bottom in this order, whatever the values of the enumeration.
const TAutoFitTextDataType AutoFitTextEntryOrder[] = {TAutoFitTextDataType::dtPeopleName,
                                                      TAutoFitTextDataType::dtDates, TAutoFitTextDataType::dtText,
                                                      TAutoFitTextDataType::dtEmail};

// The pop-up is a plain child frame of the page, not a window, so it is placed in the page's
// coordinates. The style names the object, which keeps the border off the widgets inside it.
QFrame* NewAutoFitPopup(QWidget* parent, const char* name)
{
    auto* popup = new QFrame(parent);
    popup->setObjectName(QString::fromLatin1(name));
    popup->setFrameShape(QFrame::StyledPanel);
    popup->setAutoFillBackground(true);
    popup->setStyleSheet(QStringLiteral("#%1 { background: #FFFFFF; border: 1px solid #C8C8C8; }")
                             .arg(QString::fromLatin1(name)));
    popup->hide();
    return popup;
}

// Gives an empty title when the category or its entry is missing, so callers need no check of
// their own.
QString EntryTitle(const TStringResourceChildCategory* child, const QVariant& key)
{
    const TStringResourceAdditionlInfo* entry = child ? child->GetItem(key) : nullptr;
    return entry ? entry->Title() : QString();
}

} // namespace

TFrame_AutoFitText::TFrame_AutoFitText(QWidget* parent, std::shared_ptr<const TAutoFitCategorySet> categories)
    : TFrame_AutoFitCategory(parent, TAutoFitType::ftText)
{
    setObjectName(QStringLiteral("Frame_AutoFitText"));
    resize(260, 340);
    CreateEntries(*categories);
    CreatePeoplePopup(*categories);
    CreateDatesPopup(*categories);
    CreateTextPopup();
    // Placing comes after both the entries and the pop-ups are made, because each pop-up takes its
    // position from its entry.
    PlacePopups();
    FIsLoaded = true;
}

void TFrame_AutoFitText::CreateEntries(const TAutoFitCategorySet& categories)
{
    const TStringResourceCategory* text = categories.TextCategory();
    int top = 1;
    for (TAutoFitTextDataType kind : AutoFitTextEntryOrder) {
        // A kind missing from the set gets no entry and leaves no gap, since top moves on only
        // after an entry is made.
        const TStringResourceChildCategory* child = text ? text->GetItem(kind) : nullptr;
        if (!child)
            continue;
        auto* item = new TAutoFitCategoryItem(this);
        item->setObjectName(QStringLiteral("Item_") + EnumToText(kind));
        item->SetText(child->Title());
        // The tag is what Entry and EntryClicked use to tell the kinds apart.
        item->SetTag(int(kind));
        item->setGeometry(0, top, width(), TAutoFitCategoryItem::ItemHeight);
        item->OnClick = [this](TAutoFitCategoryItem* sender) { EntryClicked(sender); };
        top += TAutoFitCategoryItem::ItemHeight;
        FEntries << item;
    }
}

void TFrame_AutoFitText::CreatePeoplePopup(const TAutoFitCategorySet& categories)
{
    const TStringResourceCategory* text = categories.TextCategory();
    const TStringResourceChildCategory* names = text ? text->GetItem(TAutoFitTextDataType::dtPeopleName) : nullptr;
    Callout_People = NewAutoFitPopup(this, "Callout_People");
    auto* row = new QHBoxLayout(Callout_People);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(0);
    // Each row names the member that receives the button, so one loop makes all three.
    const struct {
        QPushButton** Button;
        const char* Name;
        TAutoFitPeopleNameType Kind;
    } buttons[] = {{&Btn_Male, "Btn_Male", TAutoFitPeopleNameType::ptMale},
                   {&Btn_Female, "Btn_Female", TAutoFitPeopleNameType::ptFamale},
                   {&Btn_Both, "Btn_Both", TAutoFitPeopleNameType::ptBoth}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(EntryTitle(names, int(b.Kind)), Callout_People);
        button->setObjectName(QString::fromLatin1(b.Name));
        // Copied to a local because the click comes long after the table is gone.
        const int kind = int(b.Kind);
        connect(button, &QPushButton::clicked, this, [this, kind] {
            ClosePopup();
            FireNames(kind);
        });
        row->addWidget(button, 1);
        *b.Button = button;
    }
    Callout_People->setFixedHeight(50);
}

void TFrame_AutoFitText::CreateDatesPopup(const TAutoFitCategorySet& categories)
{
    const TStringResourceCategory* text = categories.TextCategory();
    const TStringResourceChildCategory* dates = text ? text->GetItem(TAutoFitTextDataType::dtDates) : nullptr;
    // The formats stand in the first item's text, separated by bars. Blank parts are dropped:
    // "yyyy-MM-dd | |HH:mm" gives the two formats yyyy-MM-dd and HH:mm.
    if (dates && dates->Count() > 0)
        for (const QString& format : dates->Item(0).Info().split(QLatin1Char('|')))
            if (!format.trimmed().isEmpty())
                FDateFormats << format.trimmed();
    CallOut_Dates = NewAutoFitPopup(this, "CallOut_Dates");
    auto* column = new QVBoxLayout(CallOut_Dates);
    column->setContentsMargins(0, 15, 0, 15);
    Lst_DatesFormat = new QListWidget(CallOut_Dates);
    Lst_DatesFormat->setObjectName(QStringLiteral("Lst_DatesFormat"));
    Lst_DatesFormat->setFrameShape(QFrame::NoFrame);
    Lst_DatesFormat->setStyleSheet(QStringLiteral("QListWidget::item { padding-left: 10px; }"));
    // The filter catches Return and Enter in the list, which itemClicked does not report.
    Lst_DatesFormat->installEventFilter(this);
    column->addWidget(Lst_DatesFormat);
    connect(Lst_DatesFormat, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        ClosePopup();
        FireDate(item->data(Qt::UserRole).toString());
    });
    FillDateRows();
}

// Rebuilds the rows with the present time, so the examples are current each time the entry is
// clicked.
void TFrame_AutoFitText::FillDateRows()
{
    Lst_DatesFormat->clear();
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& format : FDateFormats) {
        auto* row = new QListWidgetItem(TAutoFitStringResourceBuilder::FormatDate(now, format), Lst_DatesFormat);
        // The row shows a formatted date but keeps the format itself, which is what the request
        // needs.
        row->setData(Qt::UserRole, format);
        row->setSizeHint(QSize(0, 26));
    }
    // 26 for each row, plus the layout's margins of 15 above and below: four formats give 134.
    CallOut_Dates->setFixedHeight(int(FDateFormats.size()) * 26 + 30);
}

void TFrame_AutoFitText::CreateTextPopup()
{
    CallOut_Text = NewAutoFitPopup(this, "CallOut_Text");
    auto* grid = new QGridLayout(CallOut_Text);
    grid->setContentsMargins(12, 10, 12, 10);
    Lab_MinTextLength = new QLabel(MessageText(TVellMessageID::msgAutoFitMinTextLength), CallOut_Text);
    Lab_MaxTextLength = new QLabel(MessageText(TVellMessageID::msgAutoFitMaxTextLength), CallOut_Text);
    if (LanguageManager().CurrentLocale() == TVellLanguageLocale::mslEnglish) {
        Lab_MinTextLength->setFixedWidth(95);
        Lab_MaxTextLength->setFixedWidth(95);
    }
    const auto spin = [this](const char* name) {
        auto* box = new QSpinBox(CallOut_Text);
        box->setObjectName(QString::fromLatin1(name));
        // The range is set before the signal is connected. It lifts the box's value from 0 to 1,
        // which would otherwise count as a change by the user.
        box->setRange(1, 512);
        box->setSingleStep(20);
        connect(box, &QSpinBox::valueChanged, this, [this] { TextBoxChanged(); });
        return box;
    };
    Sb_Min = spin("Sb_Min");
    Sb_Max = spin("Sb_Max");
    Btn_FitText = new QPushButton(MessageText(TVellMessageID::msgOK), CallOut_Text);
    Btn_FitText->setObjectName(QStringLiteral("Btn_FitText"));
    // OK sends a request even when the lengths are unchanged, unlike TextBoxChanged.
    connect(Btn_FitText, &QPushButton::clicked, this, [this] {
        ClosePopup();
        FireText();
    });
    grid->addWidget(Lab_MinTextLength, 0, 0);
    grid->addWidget(Sb_Min, 0, 1);
    grid->addWidget(Lab_MaxTextLength, 1, 0);
    grid->addWidget(Sb_Max, 1, 1);
    grid->addWidget(Btn_FitText, 2, 1, Qt::AlignRight);
    CallOut_Text->setFixedHeight(110);
}

// Gives null when the set had no category of this kind; PlacePopups then skips the pop-up.
TAutoFitCategoryItem* TFrame_AutoFitText::Entry(TAutoFitTextDataType kind) const
{
    for (TAutoFitCategoryItem* item : FEntries)
        if (item->Tag() == int(kind))
            return item;
    return nullptr;
}

void TFrame_AutoFitText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The entries are placed by hand, not by a layout, so they must be told the new width.
    for (TAutoFitCategoryItem* item : FEntries)
        item->setFixedWidth(width());
    PlacePopups();
}

// A pop-up hangs below its entry, over the top of the next one.
void TFrame_AutoFitText::PlacePopups()
{
    const struct {
        QFrame* Popup;
        TAutoFitTextDataType Kind;
    } popups[] = {{Callout_People, TAutoFitTextDataType::dtPeopleName},
                  {CallOut_Dates, TAutoFitTextDataType::dtDates},
                  {CallOut_Text, TAutoFitTextDataType::dtText}};
    for (const auto& p : popups) {
        TAutoFitCategoryItem* entry = Entry(p.Kind);
        if (!p.Popup || !entry)
            continue;
        // bottom() is the last row of pixels inside the entry, so adding 1 gives its lower edge,
        // and taking off 5 lets the pop-up overlap it. For an entry at 1 that is 40 high, bottom()
        // is 40 and the pop-up starts at 36.
        p.Popup->move(10, entry->geometry().bottom() + 1 - 5);
        // Leaves 10 on either side, so a page 260 wide gives 240. The floor of 40 keeps the width
        // positive on a very narrow page.
        p.Popup->setFixedWidth(std::max(40, width() - 20));
    }
}

void TFrame_AutoFitText::EntryClicked(TAutoFitCategoryItem* item)
{
    switch (TAutoFitTextDataType(item->Tag())) {
    case TAutoFitTextDataType::dtPeopleName:
        TogglePopup(Callout_People, item);
        // TogglePopup leaves FOpenPopup null when the click closed the pop-up, and then the focus
        // stays where it is.
        if (FOpenPopup)
            Btn_Both->setFocus();
        break;
    case TAutoFitTextDataType::dtDates:
        FillDateRows();
        TogglePopup(CallOut_Dates, item);
        if (FOpenPopup) {
            Lst_DatesFormat->setFocus();
            // Refilling the list dropped its current row. Return acts on the current row, so the
            // first one is chosen when there is none.
            if (!Lst_DatesFormat->currentItem() && Lst_DatesFormat->count() > 0)
                Lst_DatesFormat->setCurrentRow(0);
        }
        break;
    case TAutoFitTextDataType::dtText:
        if (FOpenPopup != CallOut_Text) {
            // The boxes show the stored lengths without firing a request.
            FIsLoaded = false;
            // With FIsLoaded left true, the first setValue could overwrite the stored maximum.
            // With 20 and 100 stored and both boxes at 1, setting the minimum to 20 would make
            // TextBoxChanged see 1 against 100, and FireText would store 1 as the maximum.
            Sb_Min->setValue(AppOption()->AutoFitData()->MinTextLength);
            Sb_Max->setValue(AppOption()->AutoFitData()->MaxTextLength);
            FIsLoaded = true;
        }
        TogglePopup(CallOut_Text, item);
        if (FOpenPopup)
            Sb_Min->setFocus();
        break;
    case TAutoFitTextDataType::dtEmail: {
        // E-mail has nothing to choose, so a pop-up of another entry is closed and the request
        // goes out directly.
        ClosePopup();
        TAutoFitParams params;
        params.StringDataType = TAutoFitTextDataType::dtEmail;
        FireAutoFit(params);
        break;
    }
    }
}

void TFrame_AutoFitText::TogglePopup(QFrame* popup, TAutoFitCategoryItem* entry)
{
    // Must be read before ClosePopup, which clears FOpenPopup. Without it a second click on the
    // entry would open the pop-up again instead of closing it.
    const bool wasOpen = FOpenPopup == popup;
    ClosePopup();
    if (wasOpen || !entry)
        return;
    PlacePopups();
    popup->show();
    popup->raise();
    FOpenPopup = popup;
    if (OnChanged)
        OnChanged();
}

// Does nothing when no pop-up is open, so OnChanged hears of real changes. Going from one pop-up
// to another calls it twice, once for the closing and once for the opening.
void TFrame_AutoFitText::ClosePopup()
{
    if (!FOpenPopup)
        return;
    FOpenPopup->hide();
    // Cleared before OnChanged runs, so the handler finds the page with no pop-up open.
    FOpenPopup = nullptr;
    if (OnChanged)
        OnChanged();
}

void TFrame_AutoFitText::HideChild()
{
    ClosePopup();
}

bool TFrame_AutoFitText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Lst_DatesFormat && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // With no current row the key just closes the pop-up.
            QListWidgetItem* row = Lst_DatesFormat->currentItem();
            ClosePopup();
            if (row)
                FireDate(row->data(Qt::UserRole).toString());
            // The key is used up here, so neither the list nor a widget above it acts on it as
            // well.
            return true;
        }
    }
    return TFrame_AutoFitCategory::eventFilter(watched, event);
}

void TFrame_AutoFitText::FireNames(int kind)
{
    if (!FIsLoaded)
        return;
    TAutoFitParams params;
    params.StringDataType = TAutoFitTextDataType::dtPeopleName;
    // The kind is the number of a TAutoFitPeopleNameType value, the same key that found the
    // button's title.
    params.AdditionalInfo = kind;
    FireAutoFit(params);
}

void TFrame_AutoFitText::FireDate(const QString& format)
{
    if (!FIsLoaded)
        return;
    TAutoFitParams params;
    params.StringDataType = TAutoFitTextDataType::dtDates;
    params.AdditionalInfo = format;
    FireAutoFit(params);
}

void TFrame_AutoFitText::FireText()
{
    if (!FIsLoaded)
        return;
    TAutoFitData& data = *AppOption()->AutoFitData();
    // The lengths are stored before the request goes out, so they are remembered for the next
    // opening and TextBoxChanged has the new values to compare with.
    data.MinTextLength = Sb_Min->value();
    data.MaxTextLength = Sb_Max->value();
    TAutoFitParams params;
    params.StringDataType = TAutoFitTextDataType::dtText;
    params.TextLength.MinLength = data.MinTextLength;
    params.TextLength.MaxLength = data.MaxTextLength;
    FireAutoFit(params);
}

// A new length refills the selection at once.
void TFrame_AutoFitText::TextBoxChanged()
{
    if (!FIsLoaded)
        return;
    const TAutoFitData& data = *AppOption()->AutoFitData();
    // A value equal to the stored one sends nothing. One step up from a stored minimum of 1 gives
    // 21, which differs, so FireText stores it and sends a request while the pop-up stays open.
    if (Sb_Min->value() != data.MinTextLength || Sb_Max->value() != data.MaxTextLength)
        FireText();
}
