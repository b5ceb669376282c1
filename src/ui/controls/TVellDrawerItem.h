/*
 * Most of the drawer's state lives in its title widget, and the accessors here pass straight
 * through to it. The drawer itself adds the content and the geometry that ties the two together.
 */
#pragma once
// One drawer: a title bar on top of a content control that fills the rest.
// The content control is not owned: replacing it detaches the old one.
#include "ui/controls/TVellDrawerTitle.h"

#include <QPointer>
#include <QWidget>

// Being open is a flag, not a size: whoever holds the drawer must resize it to match, as
// TVellDrawerGroup does.
class TVellDrawerItem : public QWidget {
public:
    explicit TVellDrawerItem(QWidget* parent = nullptr);

    QString TitleText() const { return FDrawerTitle->TitleText(); }
    void SetTitleText(const QString& value);
    // Drops the fraction, so a size set as 12.5 reads back as 12.
    int TitleTextSize() const { return FDrawerTitle->TitleTextSize(); }
    void SetTitleTextSize(qreal value) { FDrawerTitle->SetTitleTextSize(value); }
    Fmx::TAlphaColor TitleTextColor() const { return FDrawerTitle->TitleTextColor(); }
    void SetTitleTextColor(Fmx::TAlphaColor value) { FDrawerTitle->SetTitleTextColor(value); }
    // The title's real height in whole pixels, so a height set as 30.4 reads back as 30.
    qreal TitleHeight() const { return FDrawerTitle->height(); }
    void SetTitleHeight(qreal value);
    Fmx::TAlphaColor TitleBgColor() const { return FDrawerTitle->FillColor(); }
    void SetTitleBgColor(Fmx::TAlphaColor value) { FDrawerTitle->SetFillColor(value); }
    Fmx::TAlphaColor TitleBorderColor() const { return FDrawerTitle->StrokeColor(); }
    void SetTitleBorderColor(Fmx::TAlphaColor value) { FDrawerTitle->SetStrokeColor(value); }
    bool IsOpen() const { return FDrawerTitle->IsOpen(); }
    // Turns the arrow but leaves the drawer's height alone.
    void SetIsOpen(bool value) { FDrawerTitle->SetIsOpen(value); }
    Qt::Edges Sides() const { return FDrawerTitle->Sides(); }
    void SetSides(Qt::Edges value) { FDrawerTitle->SetSides(value); }
    Fmx::TAlphaColor ArrowColor() const { return FDrawerTitle->ArrowColor(); }
    void SetArrowColor(Fmx::TAlphaColor value) { FDrawerTitle->SetArrowColor(value); }
    TVellDrawerTitle* Title() const { return FDrawerTitle; }

    QWidget* ContentTargetCtrl() const { return FContentTargetCtrl; }
    void SetContentTargetCtrl(QWidget* value);
    QWidget* ContentContainer() const { return FContentContainer; }
    // There is one handler, so a new one replaces the last; adding the drawer to a group sets it
    // as well.
    void SetTitleClick(TNotifyEvent handler) { FDrawerTitle->SetOnClick(std::move(handler)); }

    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(const QSize& size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutParts();

    // Created in the constructor as a child of the drawer, which deletes it; not null during the
    // drawer's life.
    TVellDrawerTitle* FDrawerTitle;
    QWidget* FContentContainer;
    // Turns null by itself if the content is deleted elsewhere, so SetContentTargetCtrl does not
    // touch a dead widget.
    QPointer<QWidget> FContentTargetCtrl;
};
