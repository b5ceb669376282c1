/*
 * Provides the frame and the closing rules that dialogs share. The constructor makes an empty
 * client area and all four standard buttons, hidden; DoCreateInitia then chooses which to show and
 * how wide they are, and may do so again later. Button clicks, short keys, accept() and reject()
 * all meet in done(), where CanClose() can refuse. Input passes WindowEvent first, which announces
 * it as form messages, and keyPressEvent sees just the keys left over.
 */
#include "ui/controls/UDialogFormBase.h"

#include "ui/controls/UDialogStyle.h"
#include "ui/controls/UFormUIFeeder.h"
#include "ui/controls/UVirtualKeys.h"
#include "ui/controls/UWindowEventTap.h"
#include "base/utils/UGlobalTypes.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TMessageManager.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kBottomRowHeight = 66;
constexpr int kBottomPadding = 18;
constexpr int kButtonGap = 10;
constexpr int kWideButton = 86;
constexpr int kNarrowButton = 66;

} // namespace

TFrmDialogBase::TFrmDialogBase(QWidget* parent)
    : QDialog(parent), FFormUIManager(std::make_unique<TFormUIManager>())
{
    FClientArea = new QWidget(this);
    FClientArea->setObjectName(QStringLiteral("ClientArea"));
    CreateButtonRow();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FClientArea, 1);
    layout->addWidget(FLay_Bottom);
    // Dialogs are sized as designed, not grown to their content's wishes.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    FTap = new TWindowEventTap(this, [this](QEvent* event) { return WindowEvent(event); });
}

TFrmDialogBase::~TFrmDialogBase() = default;

QPushButton* TFrmDialogBase::AddButton(const QString& styleName, int modalResult)
{
    auto* button = new QPushButton(FLay_Btns);
    // An auto-default button with the focus would click itself on Return; with this off, the key
    // can reach keyPressEvent and the rules there.
    button->setAutoDefault(false);
    // 66 - 2 * 18 = 30, exactly the space between the row's paddings.
    button->setFixedHeight(kBottomRowHeight - 2 * kBottomPadding);
    button->setCursor(Qt::PointingHandCursor);
    DialogStyle::SetStyleName(button, styleName);
    button->hide();
    connect(button, &QPushButton::clicked, this, [this, modalResult] { done(modalResult); });
    FLay_Btns->layout()->addWidget(button);
    return button;
}

void TFrmDialogBase::CreateButtonRow()
{
    FLay_Bottom = new QWidget(this);
    FLay_Bottom->setObjectName(QStringLiteral("Lay_Bottom"));
    FLay_Bottom->setFixedHeight(kBottomRowHeight);
    auto* row = new QHBoxLayout(FLay_Bottom);
    row->setContentsMargins(kBottomPadding, kBottomPadding, kBottomPadding, kBottomPadding);
    row->setSpacing(0);
    FBottomLeft = new QHBoxLayout;
    FBottomLeft->setSpacing(kButtonGap);
    row->addLayout(FBottomLeft);
    row->addStretch(1);
    FLay_Btns = new QWidget(FLay_Bottom);
    FLay_Btns->setObjectName(QStringLiteral("Lay_Btns"));
    auto* buttons = new QHBoxLayout(FLay_Btns);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kButtonGap);
    row->addWidget(FLay_Btns);
    // This spacer has no weight yet. ArrangeButtons finds it as the item right after the button
    // box and gives it weight to centre the buttons, so it must stay directly behind the box.
    row->addStretch(0);
    // The order of these calls is the order on screen, from left to right.
    FBtnOk = AddButton(QStringLiteral("ButtonRedstyle"), mrOk);
    FBtnYes = AddButton(QStringLiteral("ButtonRedstyle"), mrYes);
    FBtnNo = AddButton(QStringLiteral("buttonstyle"), mrNo);
    FBtnCancel = AddButton(QStringLiteral("buttonstyle"), mrCancel);
    FBtnOk->setObjectName(QStringLiteral("BtnOk"));
    FBtnYes->setObjectName(QStringLiteral("BtnYes"));
    FBtnNo->setObjectName(QStringLiteral("BtnNo"));
    FBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    UpdateButtonTexts();
}

// Also runs in each DoCreateInitia, after LoadLanguageTexts. A dialog with its own wording for a
// button therefore sets it in AfterCreateInit or later, or it is overwritten here.
void TFrmDialogBase::UpdateButtonTexts()
{
    FBtnOk->setText(MessageText(TVellMessageID::msgOK));
    FBtnYes->setText(MessageText(TVellMessageID::msgYes));
    FBtnNo->setText(MessageText(TVellMessageID::msgNo));
    FBtnCancel->setText(MessageText(TVellMessageID::msgCancel));
}

// The explicit show is needed because a change of parent hides the control. It still stays unseen
// while the row is hidden for want of buttons.
void TFrmDialogBase::AddToBottomLeft(QWidget* widget)
{
    widget->setParent(FLay_Bottom);
    FBottomLeft->addWidget(widget);
    widget->show();
}

// The order matters: ArrangeButtons reads the stored sets, and AfterCreateInit may size the window
// by whether there are buttons. The steps are virtual, so a call from a base class constructor
// would miss the overrides of the derived dialog.
void TFrmDialogBase::DoCreateInitia(TDialogButtonTypes buttonTypes, TDialogShortKeyTypes shortKeyTypes,
                                    bool buttonsAtCenter)
{
    LoadLanguageTexts();
    FButtonTypes = buttonTypes;
    FShortKeyTypes = shortKeyTypes;
    FButtonsAtCenter = buttonsAtCenter;
    FLay_Bottom->setVisible(!buttonTypes.IsEmpty());
    if (!buttonTypes.IsEmpty())
        FLay_Bottom->raise();
    ArrangeButtons();
    AfterCreateInit();
}

void TFrmDialogBase::ArrangeButtons()
{
    UpdateButtonTexts();
    const std::pair<QPushButton*, TDialogButtonType> buttons[] = {
        {FBtnOk, TDialogButtonType::BtOk},
        {FBtnYes, TDialogButtonType::BtYes},
        {FBtnNo, TDialogButtonType::BtNo},
        {FBtnCancel, TDialogButtonType::BtCancel},
    };
    // Counted before the widths are set, because a button that stands alone is wide whatever its
    // type.
    int shown = 0;
    for (const auto& entry : buttons)
        shown += FButtonTypes.Contains(entry.second) ? 1 : 0;
    int total = 0;
    for (const auto& [button, type] : buttons) {
        const bool inSet = FButtonTypes.Contains(type);
        button->setVisible(inSet);
        if (!inSet)
            continue;
        const bool narrow = (type == TDialogButtonType::BtOk || type == TDialogButtonType::BtYes);
        // OK and Yes are narrow when they share a row that is not centred. OK with Cancel gives 66
        // + 86 and a gap of 10, so 162; centred, it is 86 + 86 + 10 = 182; OK alone is 86.
        const int width = (FButtonsAtCenter || shown == 1 || !narrow) ? kWideButton : kNarrowButton;
        button->setFixedWidth(width);
        total += width;
    }
    // The gaps between buttons belong to the box, so centred buttons never
    // crowd one another.
    total += kButtonGap * std::max(0, shown - 1);
    auto* row = static_cast<QHBoxLayout*>(FLay_Bottom->layout());
    // With weight 1 on both sides the box sits in the middle, exactly so when nothing stands at
    // the left end; with 0 the first spacer takes all the room and pushes it to the right.
    row->setStretch(row->indexOf(FLay_Btns) + 1, FButtonsAtCenter ? 1 : 0);
    FLay_Btns->setFixedWidth(total);
    row->invalidate();
}

void TFrmDialogBase::SetTitle(const QString& value)
{
    FTitle = value;
    setWindowTitle(value);
}

// A refused close changes nothing: the dialog stays open, its modal loop runs on and no result is
// set.
void TFrmDialogBase::done(int result)
{
    if (!CanClose())
        return;
    QDialog::done(result);
}

void TFrmDialogBase::keyPressEvent(QKeyEvent* event)
{
    // Only keys that no control took come here.
    switch (event->key()) {
    case Qt::Key_Escape:
        if (FShortKeyTypes.Contains(TDialogShortKeyType::StEscape))
            done(mrCancel);
        // Accepted even when Escape is not among the short keys, so the key ends here without
        // closing anything.
        event->accept();
        return;
    // Return answers mrOk whichever buttons are shown, so a dialog with Yes and No that allows
    // this key must expect mrOk as well.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A disabled OK button (an input that is not acceptable yet) is not
        // to be bypassed from the keyboard.
        if (FShortKeyTypes.Contains(TDialogShortKeyType::StReturn) &&
            !(FButtonTypes.Contains(TDialogButtonType::BtOk) && !FBtnOk->isEnabled()))
            done(mrOk);
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TFrmDialogBase::closeEvent(QCloseEvent* event)
{
    if (!CanClose()) {
        event->ignore();
        return;
    }
    // For a visible dialog Qt turns this into reject(), which here means done(mrCancel), so the
    // caller gets the cancel answer.
    QDialog::closeEvent(event);
}

bool TFrmDialogBase::WindowEvent(QEvent* event)
{
    auto& messages = Rtl::TMessageManager::DefaultManager();
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys such as the arrows carry no text and are sent with a null character; of a longer
        // text just the first character is passed on.
        const QString text = key->text();
        messages.SendMessage(this, TFormKeyDownMessage(VirtualKeyFromQtKey(key->key()),
                                                       text.isEmpty() ? QChar() : text.front(),
                                                       ShiftStateFromQt(key->modifiers())));
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        messages.SendMessage(this, TFormMouseDownMessage(MouseButtonFromQt(mouse->button()),
                                                         ShiftStateFromQt(mouse->modifiers(), mouse->buttons()),
                                                         float(mouse->position().x()), float(mouse->position().y())));
    }
    // The messages above do not use up the event: the form's own manager gets it too, whatever its
    // type, and its answer is what the tap receives.
    return TFormUIFeeder::Feed(*FFormUIManager, event);
}
