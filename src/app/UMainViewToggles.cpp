/*
 * Two switch buttons in a bar, one for the component link marks and one for what lies around the
 * group being edited. The application options hold the state and the buttons mirror it. A click
 * runs a handler that writes the options and passes the change to the current page worker.
 * SyncWithOptions goes the other way, and AttachWorker must be called for a worker before the
 * second switch follows its group chain.
 */
#include "app/UMainViewToggles.h"

#include "base/options/UPlotvaneOptions.h"
#include "ui/editor/UPageSelection.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellWorkerParams.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

#include <utility>

namespace {

using UPlotvaneOptionsTypes::TFreezeState;

QToolButton* ToggleButton(QWidget& bar, const char* name, const QString& glyph)
{
    auto* button = new QToolButton(&bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(glyph);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(24, 22);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Any state but FsInvisible counts as shown, so light and full visibility both leave the switch
// on.
bool OutsideShown()
{
    return AppOption()->Worker()->GroupFreezeBgTransparency != TFreezeState::FsInvisible;
}

// With signals blocked, toggled does not fire, so showing a state never writes it back to the
// options.
void SetCheckedQuietly(QToolButton& button, bool checked)
{
    const QSignalBlocker quiet(&button);
    button.setChecked(checked);
}

} // namespace

TMainViewToggles::TMainViewToggles(QWidget& bar, QHBoxLayout& row, THost host) : FHost(std::move(host))
{
    Btn_ShowComLinksFlag = ToggleButton(bar, "Btn_ShowComLinksFlag", QStringLiteral("\u2691"));
    Btn_ShowEditGroupBackground = ToggleButton(bar, "Btn_ShowEditGroupBackground", QStringLiteral("\u25A3"));
    SetCheckedQuietly(*Btn_ShowComLinksFlag, AppOption()->Worker()->IsShowComLinkFlag);
    SetCheckedQuietly(*Btn_ShowEditGroupBackground, OutsideShown());
    // The button is the context object, so the connection lasts as long as the button; the lambda
    // holds this object, which must still exist whenever the button toggles.
    QObject::connect(Btn_ShowComLinksFlag, &QToolButton::toggled, Btn_ShowComLinksFlag,
                     [this](bool on) { ShowComLinksFlag(on); });
    QObject::connect(Btn_ShowEditGroupBackground, &QToolButton::toggled, Btn_ShowEditGroupBackground,
                     [this](bool on) { ShowEditGroupBackground(on); });
    row.addWidget(Btn_ShowComLinksFlag);
    row.addWidget(Btn_ShowEditGroupBackground);
}

void TMainViewToggles::ShowComLinksFlag(bool shown)
{
    // One switch drives both options, which therefore change together even when there is no worker
    // to repaint.
    TWorkerData& options = *AppOption()->Worker();
    options.IsShowComLinkFlag = shown;
    options.IsShowComInteractiveTargetFlag = shown;
    if (TVellPageWorker* worker = FHost.Worker ? FHost.Worker() : nullptr) {
        worker->RunModeState().SetIsShowComLinkFlag(shown);
        worker->Repaint();
    }
    if (!shown && FHost.HideLinkTargets)
        FHost.HideLinkTargets();
}

void TMainViewToggles::ShowEditGroupBackground(bool shown)
{
    TVellPageWorker* worker = FHost.Worker ? FHost.Worker() : nullptr;
    if (!worker) {
        // Without a worker the option stays as it was, so the button, already flipped by the
        // click, is set back to match it.
        SetCheckedQuietly(*Btn_ShowEditGroupBackground, OutsideShown());
        return;
    }
    // Shown is the half-seen look the options start with; a user who chose
    // fully visible in the options keeps it while the switch stays on.
    const TFreezeState state = !shown ? TFreezeState::FsInvisible
                                      : OutsideShown() ? AppOption()->Worker()->GroupFreezeBgTransparency
                                                       : TFreezeState::FsLightVisible;
    // Switching off overwrites the earlier choice: fully visible, then off, then on again ends at
    // FsLightVisible.
    AppOption()->Worker()->GroupFreezeBgTransparency = state;
    worker->WorkerParams().SetFreezeState(state);
}

void TMainViewToggles::SyncWithOptions()
{
    const bool marks = AppOption()->Worker()->IsShowComLinkFlag;
    // Set with signals on, so a difference runs ShowComLinksFlag and reaches the worker too; the
    // other switch only changes its look here.
    if (Btn_ShowComLinksFlag->isChecked() != marks)
        Btn_ShowComLinksFlag->setChecked(marks);
    SetCheckedQuietly(*Btn_ShowEditGroupBackground, OutsideShown());
}

void TMainViewToggles::AttachWorker(TVellPageWorker& worker)
{
    SyncWithOptions();
    FGroupChainChanged = worker.Events().GroupChainChanged.Subscribe([this, &worker] { FollowGroupChain(worker); });
    // Called directly once, so the switch is right before the first change of the chain is
    // reported.
    FollowGroupChain(worker);
}

// Outside a group nothing lies behind one: the switch has nothing to show
// or hide.
void TMainViewToggles::FollowGroupChain(TVellPageWorker& worker)
{
    Btn_ShowEditGroupBackground->setEnabled(worker.Selection().IsInsideGroup());
}
