/*
 * Hosts two icon pickers on two pages, of which one is visible, and forwards fill and focus
 * requests to the current one. The constructor builds the header, the menu and the empty pages;
 * the libraries must be set next, since BuildInterface creates the pickers and passes the
 * libraries on. The registered factory follows that order but fills no list: that waits for
 * BuildLibrary, called from outside or by a switch of the library type.
 */
#include "ui/iconpanel/FrameIconPanel.h"

#include "ui/iconpanel/FrameClassicIcons.h"
#include "ui/iconpanel/FrameVectorIcons.h"
#include "model/icons/UIconManager.h"

#include "ui/controls/TQXSpeedButton.h"
#include "base/utils/UAppRes.h"
#include "base/texts/UMessageID.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {
// Makes an empty page whose layout without margins later takes a picker. The palette colour shows
// only because autoFillBackground is on.
QWidget* Filled(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
    w->setPalette(palette);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    return w;
}
} // namespace

TFrame_IconPanel::TFrame_IconPanel(QWidget* parent, TVellIconEvent* event) : QWidget(parent), FEvent(event)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(28);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(6, 2, 6, 2);
    FLabIconTitle = new QLabel(MessageText(TVellMessageID::msgIcon), header);
    FLabIconTitle->setStyleSheet(QStringLiteral("color: #707070;"));
    headerLayout->addWidget(FLabIconTitle, 1);
    FBtnIconLibMenu = new TQXSpeedButton(header);
    FBtnIconLibMenu->setFixedSize(36, 24);
    FBtnIconLibMenu->SetArrowVisible(true);
    FBtnIconLibMenu->SetBitmapSize(16);
    if (const QImage* more = GetResourceManager().GetPicRes(QStringLiteral("IconTagMore")))
        FBtnIconLibMenu->SetBitmap(*more);
    headerLayout->addWidget(FBtnIconLibMenu);
    layout->addWidget(header);

    FPopIconLib = new QMenu(this);
    FMenuItemVector = FPopIconLib->addAction(MessageText(TVellMessageID::msgMainVectorIcon));
    FMenuItemClassic = FPopIconLib->addAction(MessageText(TVellMessageID::msgMainClassicIcon));
    for (QAction* item : {FMenuItemVector, FMenuItemClassic})
        item->setCheckable(true);
    FMenuItemVector->setChecked(true);
    // setChecked does not emit triggered, so the check marks that SwitchTo sets do not call it
    // again.
    connect(FMenuItemVector, &QAction::triggered, this, [this] { SwitchTo(TVellIconLibraryType::iltVectorIcon); });
    connect(FMenuItemClassic, &QAction::triggered, this, [this] { SwitchTo(TVellIconLibraryType::iltClassicIcon); });
    FBtnIconLibMenu->SetDropDownMenu(FPopIconLib);

    FRectFontIconLib = Filled(this);
    FRectIconLib = Filled(this);
    FRectIconLib->hide();
    layout->addWidget(FRectFontIconLib, 1);
    layout->addWidget(FRectIconLib, 1);
}

void TFrame_IconPanel::BuildInterface()
{
    // The libraries are read here once, so one set later does not reach the pickers, and a second
    // call would add a second pair.
    FClassicIcons = new TFrame_ClassicIcons(FRectIconLib, FEvent);
    FRectIconLib->layout()->addWidget(FClassicIcons);
    FClassicIcons->SetLibrary(FIconLibrary);
    FVectorIcons = new TFrame_VectorIcons(FRectFontIconLib, FEvent);
    FRectFontIconLib->layout()->addWidget(FVectorIcons);
    FVectorIcons->SetLibrary(FSvgLibrary);
    FLibraryType = TVellIconLibraryType::iltVectorIcon;
}

// Null until BuildInterface has made the pickers, which is why the callers test the result.
IIconDisplay* TFrame_IconPanel::Current() const
{
    if (FLibraryType == TVellIconLibraryType::iltVectorIcon)
        return FVectorIcons;
    return FClassicIcons;
}

void TFrame_IconPanel::BuildLibrary()
{
    if (IIconDisplay* display = Current())
        display->BuildLibrary();
}

void TFrame_IconPanel::SetSearchFocus()
{
    if (IIconDisplay* display = Current())
        display->SetSearchFocus();
}

void TFrame_IconPanel::SwitchTo(TVellIconLibraryType type)
{
    // Qt has already toggled the clicked item, so choosing the current type again would leave it
    // unchecked; the marks are therefore set before the early return.
    FMenuItemVector->setChecked(type == TVellIconLibraryType::iltVectorIcon);
    FMenuItemClassic->setChecked(type == TVellIconLibraryType::iltClassicIcon);
    if (FLibraryType == type)
        return;
    FRectFontIconLib->setVisible(type == TVellIconLibraryType::iltVectorIcon);
    FRectIconLib->setVisible(type == TVellIconLibraryType::iltClassicIcon);
    FLibraryType = type;
    // Has to follow the change of FLibraryType, because Current picks the display from it.
    BuildLibrary();
}

void RegisterIconPanelFactory()
{
    TIconManager::SetIconPanelFactory([](QObject* parent, const TPngLibraryPtr& png, const TSvgLibraryPtr& svg,
                                         TVellIconEvent* event) -> QObject* {
        auto* host = qobject_cast<QWidget*>(parent);
        // A parent that is null or not a widget yields no panel.
        if (!host)
            return nullptr;
        auto* panel = new TFrame_IconPanel(host, event);
        panel->SetIconLibrary(png);
        panel->SetSvgLibrary(svg);
        panel->BuildInterface();
        // Without a layout the panel takes the host's size once, at this moment.
        if (host->layout())
            host->layout()->addWidget(panel);
        else
            panel->resize(host->size());
        panel->show();
        return panel;
    });
}
