/*
 * Fills, sizes and places the bubble of a template list. SetSource looks up the category's title
 * and passes the texts to ShowDetails, which shows the bubble, while ShowControl just moves it.
 * Callers fill first and place second, because the position depends on the height that the texts
 * give. Without a catalogue SetSource can only hide the bubble.
 */
#include "ui/templates/FrameTemplateZoomer.h"

#include "model/templates/UTemplateManager.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A Chinese interface writes its full-width colon; the others a colon and a
// blank, since most Latin fonts have no glyph for the full-width one and
// would show a box in its place.
QString Labelled(TVellMessageID label, const QString& value)
{
    const bool chinese = LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese;
    return MessageText(label) + (chinese ? QStringLiteral("\uFF1A") : QStringLiteral(": ")) + value;
}

} // namespace

TFrame_TemplateZoomer::TFrame_TemplateZoomer(TTemplateManager& catalogue, QWidget* parent)
    : TFrame_TemplateZoomer(parent)
{
    FCatalogue = &catalogue;
}

TFrame_TemplateZoomer::TFrame_TemplateZoomer(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame_TemplateZoomer"));
    // The bubble overlaps the rows it describes. Were it to take mouse events, the list under it
    // would lose the pointer and the bubble would hide itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("#Frame_TemplateZoomer { background: white; border: 1px solid #CCCCCC; border-radius: 4px; }"));
    setFixedWidth(180);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    Txt_Details = new QLabel(this);
    Txt_Details->setWordWrap(true);
    Txt_Details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Txt_Author = new QLabel(this);
    Txt_Author->setFixedHeight(24);
    column->addWidget(Txt_Details, 1);
    column->addWidget(Txt_Author);
    hide();
}

void TFrame_TemplateZoomer::ShowControl(const QRect& area, const QRect& within)
{
    adjustSize();
    QRect bounds = within;
    if (bounds.isEmpty() && parentWidget())
        bounds = parentWidget()->rect();
    int x = area.left() + (area.width() - width()) / 2;
    // The lower 30 pixels overlap the area: with its top at 100 and a bubble 60 high, y is 70 and
    // the bubble ends at 130.
    int y = area.top() + 30 - height();
    if (!bounds.isEmpty()) {
        // QRect::right() is left + width - 1, hence the + 1: in bounds 500 wide from 0, x is at
        // most 320. The inner qMax keeps the limits in order when the bubble is larger than the
        // bounds; its left and top edges then win.
        x = qBound(bounds.left(), x, qMax(bounds.left(), bounds.right() + 1 - width()));
        y = qBound(bounds.top(), y, qMax(bounds.top(), bounds.bottom() + 1 - height()));
    }
    move(x, y);
}

void TFrame_TemplateZoomer::SetSource(const TAbstractTemplate* entry)
{
    if (!entry || entry->IsEmpty || !FCatalogue) {
        HideDetails();
        return;
    }
    ShowDetails(entry->ID, FCatalogue->GetTemplateTypeTileByID(CategoryKindOf(entry->TemplateType()), entry->Category()),
                entry->Author);
}

void TFrame_TemplateZoomer::ShowDetails(const QString& id, const QString& category, const QString& author)
{
    FShownID = id;
    Txt_Details->setText(Labelled(TVellMessageID::msgTemplateCategory, category).trimmed());
    Txt_Author->setText(Labelled(TVellMessageID::msgTemplateAuthor, author));
    adjustSize();
    show();
    raise();
}

void TFrame_TemplateZoomer::HideDetails()
{
    FShownID.clear();
    hide();
}
