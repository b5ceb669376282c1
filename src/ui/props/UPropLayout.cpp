/*
 * Lays out one row of the property panel and keeps its parts up to date. The constructor builds
 * the title area with a caption and a hidden state button; the editor joins the row later through
 * SetEditor and lands to the right of it. Title width and state flag can then be changed at any
 * time without touching the editor.
 */
#include "ui/props/UPropLayout.h"

#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComponent.h"
#include "ui/props/UPropTitleLabel.h"

#include <QHBoxLayout>
#include <QToolButton>

TPropLayout::TPropLayout(QWidget* parent, const QString& propName) : QWidget(parent), FPropName(propName)
{
    setObjectName(QStringLiteral("PropRow_") + propName);
    setFixedHeight(propName == QLatin1String("ArrowPointShowModes") ? 44 : 22);
    FRow = new QHBoxLayout(this);
    FRow->setContentsMargins(0, 0, 0, 0);
    FRow->setSpacing(2);
    FLeftLayout = new QWidget(this);
    auto* left = new QHBoxLayout(FLeftLayout);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    FTextControl = new TPropTitleLabel(FLeftLayout);
    QFont font = FTextControl->font();
    font.setPixelSize(11);
    FTextControl->setFont(font);
    FTextControl->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    left->addWidget(FTextControl, 1);
    FStateButton = new QToolButton(FLeftLayout);
    FStateButton->setFixedWidth(18);
    FStateButton->setToolTip(MessageText(TVellMessageID::msgPropStateButtonHint));
    FStateButton->setAutoRaise(true);
    FStateButton->hide();
    left->addWidget(FStateButton);
    FRow->addWidget(FLeftLayout);
}

void TPropLayout::SetEditor(QWidget* editor)
{
    FEditor = editor;
    if (!editor)
        return;
    // Equal minimum and maximum widths mark a fixed-width editor. The stretch after it takes up
    // the spare room, which keeps it beside the title.
    const bool narrow = editor->minimumWidth() == editor->maximumWidth();
    FRow->addWidget(editor, narrow ? 0 : 1, narrow ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
    if (narrow)
        FRow->addStretch(1);
}

void TPropLayout::SetTitleWidth(int width)
{
    // The title area shows with its row unless hidden here. Showing it
    // explicitly would lay its caption out at once, for every row the panel
    // makes, although most rows stay hidden for a given selection.
    const bool hiddenHere = FLeftLayout->isHidden() && FLeftLayout->testAttribute(Qt::WA_WState_ExplicitShowHide);
    // Acts only on a real change: hidden here with width 90 shows the area, not hidden with width
    // 0 hides it. A child not yet shown also counts as hidden in Qt, hence the attribute test
    // above.
    if (hiddenHere == (width > 0))
        FLeftLayout->setVisible(width > 0);
    FLeftLayout->setFixedWidth(width);
}

void TPropLayout::RefreshStateFlag(const TVellComponent* com)
{
    // Without a component the sign is the hollow one.
    const bool hasState = com && com->States().ExistItem(FPropName);
    FStateButton->setText(hasState ? QStringLiteral("\u25C6") : QStringLiteral("\u25C7"));
}
