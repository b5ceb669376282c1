/*
 * Builds the window around the mind map and passes its controls on to the presenter. The
 * constructor creates the widgets and leaves the trash panel hidden; SetPresenter then connects
 * the theme box, export, close and zoom buttons and fills the node menu, so those do nothing
 * before it is called. Commands go from a control to FPresenter, and the presenter answers through
 * the view methods, such as SetTheme and SetScaleLable. The trash toggle is the exception:
 * ShowTrash handles it here without the presenter.
 */
#include "ui/mindmap/FrameMindMap.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "ui/mindmap/UMindMapCanvas.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using UMindMapContent::TMindMapAction;
using UMindMapTypes::TWorkerTheme;

namespace {

QString FrameText(TVellMessageID id)
{
    return MessageText(id);
}

// The parent owns the button. The fixed 32 pixels fill the bar exactly: its height of 36 less the
// layout's top and bottom margins of 2 each.
QToolButton* MakeButton(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setFixedSize(32, 32);
    return button;
}

} // namespace

TFrame_MindMap::TFrame_MindMap(QWidget* parent) : QWidget(parent)
{
    resize(800, 600);
    auto* top = new QFrame(this);
    top->setObjectName("Rect_Top");
    top->setFixedHeight(36);
    // The selector goes by the object name, so the colours stay on the bar and do not spread to
    // its child widgets. Renaming the frame without changing the selector would lose the style.
    top->setStyleSheet("#Rect_Top { background: #d9d9d9; border-bottom: 1px solid #b9b9b9; }");
    auto* bar = new QHBoxLayout(top);
    bar->setContentsMargins(10, 2, 10, 2);
    bar->addWidget(new QLabel(FrameText(TVellMessageID::msgTheme), top));
    FTheme = new QComboBox(top);
    FTheme->setObjectName("Cmb_Theme");
    // The order matters: GetTheme, SetTheme and the index handler in SetPresenter cast between the
    // row index and TWorkerTheme, so these rows must follow the order of the enum's values.
    for (TVellMessageID id : {TVellMessageID::msgColorBlue, TVellMessageID::msgColorGreen,
                              TVellMessageID::msgColorYellow, TVellMessageID::msgColorRed,
                              TVellMessageID::msgColorGrey, TVellMessageID::msgColorBlack}) {
        FTheme->addItem(FrameText(id));
    }
    bar->addWidget(FTheme);
    FTrashButton = MakeButton(top, "Btn_Trash", QStringLiteral("\u267B"), FrameText(TVellMessageID::msgProjectShowPageTrash));
    FTrashButton->setCheckable(true);
    bar->addWidget(FTrashButton);
    auto* splitter = new QFrame(top);
    splitter->setFixedSize(1, 20);
    splitter->setStyleSheet("background: #bbbbbb;");
    bar->addWidget(splitter);
    FExportButton = MakeButton(top, "Btn_ExportBitmap", QStringLiteral("\u21E9"), FrameText(TVellMessageID::msgExportPictureCaption));
    bar->addWidget(FExportButton);
    auto* zoomSplitter = new QFrame(top);
    zoomSplitter->setFixedSize(1, 20);
    zoomSplitter->setStyleSheet("background: #bbbbbb;");
    bar->addWidget(zoomSplitter);
    FZoomOut = MakeButton(top, "Btn_ScaleSubstract", QStringLiteral("\u2212"), FrameText(TVellMessageID::msgFlowChartScaleZoomOut));
    bar->addWidget(FZoomOut);
    FScaleText = new QLabel(top);
    FScaleText->setObjectName("Txt_ScaleDisplay");
    FScaleText->setFixedWidth(40);
    FScaleText->setAlignment(Qt::AlignCenter);
    bar->addWidget(FScaleText);
    FZoomIn = MakeButton(top, "Btn_ScaleAdd", QStringLiteral("+"), FrameText(TVellMessageID::msgFlowChartScaleZoomIn));
    bar->addWidget(FZoomIn);
    SetScaleLable(1);
    bar->addStretch();
    FCloseButton = MakeButton(top, "Btn_Close", QStringLiteral("\u2715"), FrameText(TVellMessageID::msgClose));
    bar->addWidget(FCloseButton);

    auto* background = new QWidget(this);
    background->setObjectName("Lay_Background");
    FMindMapHost = new QWidget(background);
    FMindMapHost->setObjectName("Rect_MindMap");
    // Without this the widget would not paint its palette's Window colour, and SetBackgroundColor
    // would have no visible effect.
    FMindMapHost->setAutoFillBackground(true);
    SetBackgroundColor(Qt::white);
    auto* hostLayout = new QVBoxLayout(FMindMapHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    auto* backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    backgroundLayout->addWidget(FMindMapHost);
    // The trash panel is a child of the background but is not added to its layout, so it keeps the
    // fixed geometry below and overlaps the map instead of taking space from it.
    FTrashHost = new QFrame(background);
    FTrashHost->setObjectName("Rect_Trash");
    FTrashHost->setStyleSheet("#Rect_Trash { background: white; border: 1px solid #b9b9b9; }");
    FTrashHost->setGeometry(141, 2, 380, 422);
    auto* trashLayout = new QVBoxLayout(FTrashHost);
    // One pixel on each side keeps the hosted content from covering the border.
    trashLayout->setContentsMargins(1, 1, 1, 1);
    // Matches the unchecked state of the trash button; from here on only toggled changes the
    // visibility.
    FTrashHost->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(background, 1);

    FMenu = new QMenu(this);
    connect(FTrashButton, &QToolButton::toggled, this, [this](bool checked) { ShowTrash(checked); });
}

// Call this once per frame. Each call adds connections and menu entries, so a second one would
// make a single click run its command twice. The theme box is connected here and not in the
// constructor, where filling it already changes the current index.
void TFrame_MindMap::SetPresenter(OldMvp::IMVPPresenter* presenter)
{
    FPresenter = dynamic_cast<TMindMapPresenter*>(presenter);
    // Qt emits this for changes made by code too, so SetTheme on the view also ends up in the
    // presenter. Choosing the current index again emits nothing, which ends the round trip. An
    // index of -1 means that no row is selected.
    connect(FTheme, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (FPresenter && index >= 0) {
            FPresenter->SetTheme(TWorkerTheme(index));
        }
    });
    connect(FExportButton, &QToolButton::clicked, this, [this] { FPresenter->ExportImage(); });
    connect(FCloseButton, &QToolButton::clicked, this, [this] { FPresenter->DoCloseEvent(); });
    connect(FZoomIn, &QToolButton::clicked, this, [this] { Zoom(0.1); });
    connect(FZoomOut, &QToolButton::clicked, this, [this] { Zoom(-0.1); });
    struct TItem {
        TMindMapAction Action;
        TVellMessageID Text;
        const char* ShortCut;
    };
    const TItem items[] = {{TMindMapAction::maNewChild, TVellMessageID::msgProjectNewChildPage, "Insert"},
                           {TMindMapAction::maNewSibling, TVellMessageID::msgMindMapNewSiblingPage, "Enter"},
                           {TMindMapAction::maNewChildModul, TVellMessageID::msgProjectNewChildModule, ""},
                           {TMindMapAction::maNewSiblingModul, TVellMessageID::msgMindMapNewSiblingModule, ""},
                           {TMindMapAction::maDelete, TVellMessageID::msgDelete, "Delete"},
                           {TMindMapAction::maCopy, TVellMessageID::msgCopy, "Ctrl+C"},
                           {TMindMapAction::maCut, TVellMessageID::msgCut, "Ctrl+X"},
                           {TMindMapAction::maPasteChild, TVellMessageID::msgMindMapPasteChild, "Ctrl+V"}};
    for (const TItem& item : items) {
        // A separator before these three gives four groups: the new pages and modules, Delete,
        // Copy with Cut, and Paste.
        if (item.Action == TMindMapAction::maDelete || item.Action == TMindMapAction::maCopy ||
            item.Action == TMindMapAction::maPasteChild) {
            FMenu->addSeparator();
        }
        // QMenu shows what follows the tab in its shortcut column. It is only text: no shortcut is
        // set on the action, so the menu does not react to the key itself. An empty ShortCut adds
        // no tab.
        QAction* action = FMenu->addAction(FrameText(item.Text) + (*item.ShortCut ? QString("\t") + item.ShortCut : ""));
        action->setData(int(item.Action));
        // The action is captured by value because item refers to a local array that is gone once
        // SetPresenter returns.
        connect(action, &QAction::triggered, this, [this, a = item.Action] { FPresenter->ExecuteAction(a); });
    }
    // The enabled state follows the selection each time the menu opens.
    connect(FMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* action : FMenu->actions()) {
            if (!action->isSeparator()) {
                action->setEnabled(FPresenter->CanExecuteAction(TMindMapAction(action->data().toInt())));
            }
        }
    });
}

TWorkerTheme TFrame_MindMap::GetTheme()
{
    // With no row selected the index is -1, which is raised to 0, so the result is the first
    // theme.
    return TWorkerTheme(std::max(0, FTheme->currentIndex()));
}

void TFrame_MindMap::SetTheme(TWorkerTheme theme)
{
    FTheme->setCurrentIndex(int(theme));
}

void TFrame_MindMap::ShowError(const QString& text)
{
    TAlert::Ok(text);
}

void TFrame_MindMap::SetBackgroundColor(const QColor& color)
{
    QPalette palette = FMindMapHost->palette();
    palette.setColor(QPalette::Window, color);
    FMindMapHost->setPalette(palette);
}

void TFrame_MindMap::SetScaleLable(double scale)
{
    // Rounds rather than truncates, since a scale such as 0.29 times 100 comes out just below 29
    // in floating point and would otherwise show as 28%.
    FScaleText->setText(QString::number(std::lrint(scale * 100)) + "%");
}

// Reads the scale back instead of showing the requested sum, so the label shows the value that was
// really kept, for example when the step would leave the allowed range.
void TFrame_MindMap::Zoom(double step)
{
    FPresenter->SetContentScale(FPresenter->ContentScale() + step);
    SetScaleLable(FPresenter->ContentScale());
}

void TFrame_MindMap::ShowTrash(bool shown)
{
    FTrashHost->setVisible(shown);
    if (shown) {
        FTrashHost->raise();
    }
    // The hint names what the next click will do, so it changes with each toggle.
    FTrashButton->setToolTip(FrameText(shown ? TVellMessageID::msgProjectHidePageTrash : TVellMessageID::msgProjectShowPageTrash));
}
