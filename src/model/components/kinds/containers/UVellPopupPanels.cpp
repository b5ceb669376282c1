/*
 * Builds what each pop-up kind shows and settles how the kinds differ. A constructor sets the
 * kind's background, animation and close mode, and CreateContent makes the child aliased "content"
 * and sizes it from the page. The alert window and the menu put one fixed child inside it, find
 * that child again by alias in doAfterNewComCreated, and deny the user changes to it there.
 * Opening runs the shared steps of the base first and the kind's own step after them. The
 * registration at the end gives the component factory each kind with its stored property names.
 */
#include "model/components/kinds/containers/UVellPopupPanels.h"

#include "model/components/core/UVellComKindRegistry.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"

#include <cmath>

namespace {

void DenyChildChanges(TVellComponent* content)
{
    // The target flag goes off for content of every sort, while the edit mode can be set just on a
    // group. Both belong to the content, not to the alert or menu inside it.
    content->SetIsSupportSetAsTarget(false);
    if (TVellGroup* group = AsVellGroup(content))
        group->SetEditMode(TModeGroupEditMode::emCreateDeleteChildDeny);
}

} // namespace

// ------------------------------------------------------------- alert window

TVellAlertWindow::TVellAlertWindow(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellPopupPanelBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetIsShowBackground(true);
    SetIsBackgroundFade(true);
}

TVellComponent* TVellAlertWindow::CreateContent()
{
    const QSizeF root = RootSize();
    // The shorter side is the height on a landscape page and the width otherwise. A page of 1200
    // by 600 gives a width of 600 * 2 / 3 = 400 and a height of 400 * 0.65 = 260, both rounded to
    // whole pixels.
    const float w = float(std::lround((IsLandscapeRoot() ? root.height() : root.width()) * 2 / 3));
    const float h = float(std::lround(w * 0.65));
    TVellComponent* content = CreateCentredContent(QSizeF(w, h));
    TVellGroup* group = content ? AsVellGroup(content) : nullptr;
    if (!group)
        return content;
    // Forcing is switched on around this one creation and off again at once, so that later
    // creations follow the group's edit mode.
    group->SetIsForceCreateChild(true);
    FAlert = group->CreateNewCom(QStringLiteral("Alert"), QPointF(0, 0), false, QStringLiteral("alert"));
    group->SetIsForceCreateChild(false);
    if (FAlert)
        FAlert->SetBounds(0, 0, w, h);
    return content;
}

void TVellAlertWindow::doAfterNewComCreated()
{
    TVellPopupPanelBase::doAfterNewComCreated();
    if (Content())
        DenyChildChanges(Content());
    // The pointer is looked up by the alias given in CreateContent, so it is set however the
    // content came into being. Without a content group it keeps its former value.
    if (const TVellGroup* group = Content() ? AsVellGroup(Content()) : nullptr)
        FAlert = group->GetComByAlias(QStringLiteral("alert"));
}

void TVellAlertWindow::Open()
{
    TVellPopupPanelBase::Open();
    FixContentFirstChild();
}

// -------------------------------------------------------------- pop-up menu

TVellPopupMenu::TVellPopupMenu(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellPopupPanelBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetIsShowBackground(false);
    // The menu differs from the base's own start values in two points: it appears with no mobile
    // animation, where the base has a fade, and a click anywhere closes it, where the base has the
    // area outside.
    SetAniType_Mobile(UVellPopupPanels::TPopupPanelAniType_Mobile::aniNone);
    SetCloseByClickMode(TPopupPanelCloseByClickMode::cmClickAllArea);
}

TVellComponent* TVellPopupMenu::CreateContent()
{
    TVellComponent* content = CreateChild(QStringLiteral("PopupPanelContent"), PopupContentAlias);
    TVellGroup* group = content ? AsVellGroup(content) : nullptr;
    if (!group)
        return content;
    const bool mobile = IsOnMobilePage();
    group->SetIsForceCreateChild(true);
    FMenu = group->CreateNewCom(mobile ? QStringLiteral("List") : QStringLiteral("Menu"), QPointF(0, 0), false,
                                QStringLiteral("menu"));
    group->SetIsForceCreateChild(false);
    if (FMenu) {
        if (mobile) {
            // The phone list is made to look like a menu: no alternating rows, a pale grey ground,
            // and a selection colour of alpha 0x0F, about 6 percent white, so that a chosen row
            // hardly stands out.
            FMenu->SetComponentPropValue(QStringLiteral("IsInterlacing"), false);
            FMenu->SetComponentPropValue(QStringLiteral("SelectedColor"), 0x0FFFFFFFu);
            FMenu->SetColor(0xFFF0F0F0);
        }
        // The content must take the menu's size before it is placed, as its x comes from its
        // width: on a page 375 wide a menu 200 wide goes to x = 175.
        content->SetSize(FMenu->Size());
    }
    content->SetIsLocked(true, false);
    content->SetPoisition(float(std::lround(RootSize().width() - content->Width())), 0);
    return content;
}

void TVellPopupMenu::doAfterNewComCreated()
{
    TVellPopupPanelBase::doAfterNewComCreated();
    if (Content())
        DenyChildChanges(Content());
    if (const TVellGroup* group = Content() ? AsVellGroup(Content()) : nullptr)
        FMenu = group->GetComByAlias(QStringLiteral("menu"));
}

void TVellPopupMenu::Open()
{
    TVellPopupPanelBase::Open();
    FixContentFirstChild();
}

// ------------------------------------------------------ pop-up, hover panel

TVellPopupPanel::TVellPopupPanel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellPopupPanelBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
}

TVellComponent* TVellPopupPanel::CreateContent()
{
    // The same size as the empty size set by the constructor of TVellPopupPanelContent; change the
    // two together.
    return CreateCentredContent(QSizeF(300, 200));
}

TVellHoverPanel::TVellHoverPanel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellPopupPanelBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
}

TVellComponent* TVellHoverPanel::CreateContent()
{
    return CreateCentredContent(QSizeF(300, 200));
}

void TVellHoverPanel::InitSupportedCommands()
{
    // The base version is not called, so "Hover" replaces the pop-ups' common command and does not
    // join it.
    InitPopupCommand(QStringLiteral("Hover"));
}

void TVellHoverPanel::FillSupportedEvents(TInteractiveEventList& list) const
{
    // On phone and tablet pages the list is left as it came in. The base version is not called on
    // other pages either, so this method adds the hover event and nothing else.
    if (!IsOnMobilePage())
        AddSupportedEvent(list, QStringLiteral("atMouseHovered"), MessageText(TVellMessageID::msgHover),
                          TEventCategory::ecBasic, true);
}

// ----------------------------------------------------------- sliding drawer

TVellSlidingDrawer::TVellSlidingDrawer(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellPopupPanelBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetIsShowBackground(true);
    SetIsBackgroundFade(true);
}

TVellComponent* TVellSlidingDrawer::CreateContent()
{
    // Checked before any child is made, so a refusal leaves no half-built content behind.
    if (!IsOnMobilePage())
        throw EPlainError(QStringLiteral("Can not a create slidingDrawer in this project."));
    TVellComponent* content = CreateChild(QStringLiteral("Panel"), PopupContentAlias);
    if (!content)
        return nullptr;
    const QSizeF root = RootSize();
    // The content stands at the page's origin whatever the slide direction: a page of 375 by 667
    // gives a panel of 300 by 667.
    content->SetBounds(0, 0, std::lround(root.width() * 4 / 5), root.height());
    content->SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    content->SetIsSupportSetAsSource(false);
    return content;
}

void TVellSlidingDrawer::doAfterNewComCreated()
{
    TVellPopupPanelBase::doAfterNewComCreated();
}

void TVellSlidingDrawer::Open()
{
    TVellPopupPanelBase::Open();
    // Opening serves both editing and run mode. The content is selected in editing alone, through
    // the group that holds it, so that the user can work on the drawer's panel at once.
    if (!IsEditing() || !Content())
        return;
    if (IVellGroup* parent = Content()->ParentGroup())
        parent->SelOneItem(Content());
}

void TVellSlidingDrawer::RefreshInspectorPropStates()
{
    TVellPopupPanelBase::RefreshInspectorPropStates();
    // Hidden after the base has refreshed its states, as the base would otherwise have the last
    // word on these properties.
    for (const char* name :
         {"PositionPolicy", "PositionMargin", "PositionScreenMode", "AniType_Mobile", "AniType", "PositionComMode"})
        ShowPropInInspector(QString::fromLatin1(name), false, false);
}

void TVellSlidingDrawer::PropertyToXML(pugi::xml_node comNode)
{
    TVellPopupPanelBase::PropertyToXML(comNode);
    WriteXmlPropString("drawerSlideDirection", EnumToText(FDrawerSlideDirection));
}

void TVellSlidingDrawer::XMLToProperty(pugi::xml_node comNode)
{
    TVellPopupPanelBase::XMLToProperty(comNode);
    // The local starts at sdLeft and not at the current direction, so what the drawer had before
    // the read does not carry over.
    TDrawerSlideDirecton direction = TDrawerSlideDirecton::sdLeft;
    EnumFromText(ReadXmlPropString("drawerSlideDirection"), direction);
    FDrawerSlideDirection = direction;
}

// ------------------------------------------------------------ content group

TVellPopupPanelContent::TVellPopupPanelContent(IVellGroup* AParentGroup, const QString& AComTypeID,
                                               IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellCanEmptyGroup(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetEmptySize(QSizeF(300, 200));
    SetIsIgnoreParentGroupEdit(true);
    SetIsSupportSetAsTarget(false);
}

QString TVellPopupPanelContent::GetDisplayName() const
{
    // The parent is a group interface; its component is what can be a pop-up. A content that
    // stands in another group, or in none, falls back to the ordinary name.
    if (const IVellGroup* parent = ParentGroup())
        if (const auto* popup = dynamic_cast<const TVellPopupPanelBase*>(&parent->GroupCom()))
            return popup->DisplayName();
    return TVellCanEmptyGroup::GetDisplayName();
}

QString TVellPopupPanelContent::HintText() const
{
    if (IsPreview() || !Items().isEmpty())
        return QString();
    if (IsEditing())
        return MessageText(TVellMessageID::msgComInteractiveDragComForEdit);
    // Colours are ARGB, so a value above 0x00FFFFFF has an alpha above zero: 0x01000000 already
    // counts as visible and hides the hint, while 0x00FFFFFF still shows it.
    if (EditMode() == TModeGroupEditMode::emReadonly || Color() > 0x00FFFFFFu)
        return QString();
    return MessageText(TVellMessageID::msgComInteractiveInfoDbClickToEdit);
}

void TVellPopupPanelContent::DrawContent(Fmx::TCanvas& canvas)
{
    TVellCanEmptyGroup::DrawContent(canvas);
    const QString hint = HintText();
    if (hint.isEmpty())
        return;
    const float opacity = float(AbsoluteOpacity());
    if (!IsEditing()) {
        Fmx::TStrokeBrush dashed(Fmx::TBrushKind::Solid, 0xFFC0C0C0);
        dashed.SetDash(Fmx::TStrokeDash::Dash);
        // Moved in by half a pixel on each side, so that a line one pixel wide falls on whole
        // pixels and inside the content.
        canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, opacity, dashed);
    }
    // Black on a light content, white on a dark one.
    const Fmx::TAlphaColor c = Color();
    // The weights add up to 1000, so the result stays within 0 to 255. Pure blue gives 255 * 114 /
    // 1000 = 29, which is below 128 and gets white text. At alpha zero the colour is not seen and
    // the text is black. As HintText answers nothing for a visible colour outside editing, white
    // text can come up just while the content is edited.
    const int lightness = (int((c >> 16) & 0xFF) * 299 + int((c >> 8) & 0xFF) * 587 + int(c & 0xFF) * 114) / 1000;
    const bool dark = (c >> 24) != 0 && lightness < 128;
    canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, dark ? 0xFFFFFFFF : 0xFF000000);
    canvas.Font().Size = 12;
    canvas.FillText(LocalRect(), QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), true, opacity,
                    {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

void RegisterPopupPanelKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "AlertWindow", TVellAlertWindow, "AniType_Mobile", "Color");
    // The names are those of the stored attributes and the values are enum names as text. Where a
    // constructor or a member initialiser sets the same property, the two agree; change them
    // together, or a stored pop-up and a new one could differ.
    PLV_COM_DEFAULTS(registry, "AlertWindow", {"color", "0x70000000"}, {"borderVisible", "False"},
                     {"isBackgroundFade", "True"}, {"aniType_Mobile", "aniFade"}, {"aniType", "dnNone"},
                     {"closeByClickMode", "cmClickOutSizeArea"}, {"closeByKeyModes", "[kmEsc,kmEnter]"},
                     {"isShowBackground", "True"}, {"delayBeforePopup", "0"}, {"aniDuration", "200"},
                     {"positionPolicy", "ppFree"}, {"positionMargin", "0"}, {"positionScreenMode", "psCenter"},
                     {"positionComMode", "pcBottom"});
    PLV_COM_KIND(registry, "PopupMenu", TVellPopupMenu, "Color");
    PLV_COM_DEFAULTS(registry, "PopupMenu", {"color", "0x70000000"}, {"borderVisible", "False"},
                     {"isBackgroundFade", "False"}, {"aniType_Mobile", "aniNone"}, {"aniType", "dnNone"},
                     {"closeByClickMode", "cmClickAllArea"}, {"closeByKeyModes", "[kmEsc,kmEnter]"},
                     {"isShowBackground", "False"}, {"delayBeforePopup", "0"}, {"aniDuration", "200"},
                     {"positionPolicy", "ppFree"}, {"positionMargin", "0"}, {"positionScreenMode", "psCenter"},
                     {"positionComMode", "pcBottom"});
    PLV_COM_KIND(registry, "PopupPanel", TVellPopupPanel, "AniType_Mobile", "AniDuration", "Color");
    PLV_COM_DEFAULTS(registry, "PopupPanel", {"color", "0x70000000"}, {"borderVisible", "False"},
                     {"isBackgroundFade", "False"}, {"aniType_Mobile", "aniFade"}, {"aniType", "dnNone"},
                     {"closeByClickMode", "cmClickOutSizeArea"}, {"closeByKeyModes", "[kmEsc,kmEnter]"},
                     {"isShowBackground", "False"}, {"delayBeforePopup", "0"}, {"aniDuration", "200"},
                     {"positionPolicy", "ppFree"}, {"positionMargin", "0"}, {"positionScreenMode", "psCenter"},
                     {"positionComMode", "pcBottom"});
    PLV_COM_KIND(registry, "HoverPanel", TVellHoverPanel, "Color");
    PLV_COM_KIND(registry, "SlidingDrawer", TVellSlidingDrawer, "Color");
    PLV_COM_DEFAULTS(registry, "SlidingDrawer", {"color", "0x70000000"}, {"borderVisible", "False"},
                     {"isBackgroundFade", "True"}, {"aniType_Mobile", "aniFade"}, {"aniType", "dnNone"},
                     {"closeByClickMode", "cmClickOutSizeArea"}, {"closeByKeyModes", "[kmEsc,kmEnter]"},
                     {"isShowBackground", "True"}, {"delayBeforePopup", "0"}, {"aniDuration", "200"},
                     {"positionPolicy", "ppFree"}, {"positionMargin", "0"}, {"positionScreenMode", "psCenter"},
                     {"positionComMode", "pcBottom"}, {"drawerSlideDirection", "sdLeft"});
    PLV_COM_KIND(registry, "PopupPanelContent", TVellPopupPanelContent);
    PLV_COM_DEFAULTS(registry, "PopupPanelContent", {"borderVisible", "False"}, {"locked", "True"});
}
