/*
 * Works out the top left corner of a pop-up's content from its rectangle, its policy and the
 * screen or source it follows. It starts from where the user put the content and changes just the
 * coordinates the policy rules, so the others pass through. It keeps no state.
 */
#include "model/components/kinds/containers/UVellPopupPlacement.h"

#include <algorithm>
#include <cmath>

QPointF TVellPopupPlacement::Place(const TPopupPlacementInput& in)
{
    const double w = in.Content.width();
    const double h = in.Content.height();
    double x = in.Content.x();
    double y = in.Content.y();
    switch (in.Policy) {
    case TPopupPanelPositionPolicy::ppFree:
        if (!in.IsMobileOrPad)
            break;
        // A scrolled area takes precedence over the screen's edge: y 500 scrolled by 120 gives
        // 380. Otherwise a content 300 high at y 500 on a screen of 667 moves up to 367, and one
        // taller than the screen starts at 0.
        if (in.SourceClipAreaScroll)
            y -= in.SourceClipAreaScroll->y();
        else if (y + h > in.Screen.height())
            y = std::max(0.0, in.Screen.height() - h);
        break;
    case TPopupPanelPositionPolicy::ppScreenFix:
        switch (in.ScreenMode) {
        case TPopupPositoinScreenMode::psTop:
            y = in.Margin;
            break;
        case TPopupPositoinScreenMode::psCenter:
            // Halving after rounding could leave half a pixel; the centre is
            // taken on whole pixels.
            x = std::round((in.Screen.width() - w) / 2);
            y = std::round((in.Screen.height() - h) / 2);
            break;
        case TPopupPositoinScreenMode::psBottom:
            y = in.Screen.height() - in.Margin - h;
            break;
        }
        break;
    case TPopupPanelPositionPolicy::ppSourceCom:
        if (in.Source.isNull())
            break;
        switch (in.ComMode) {
        case TPopupPositoinComMode::pcTop:
            y = in.Source.top() - in.Margin - h;
            break;
        case TPopupPositoinComMode::pcBottom:
            y = in.Source.bottom() + in.Margin;
            break;
        case TPopupPositoinComMode::pcLeft:
            x = in.Source.left() - in.Margin - w;
            break;
        case TPopupPositoinComMode::pcRight:
            x = in.Source.right() + in.Margin;
            break;
        }
        break;
    }
    return QPointF(x, y);
}
