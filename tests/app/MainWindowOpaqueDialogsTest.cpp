// The program's dialogs on a screen that does not blend translucent windows
// (plain X11 without a compositing manager): there the soft shadow's
// transparent margin would show as a solid black frame around the dialog.
#include "RealWindowFixture.h"

#include "platform/widgethost/UWindowCompositing.h"
#include "ui/controls/UDialogForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>

namespace {

class MainWindowOpaqueDialogsTest : public TRealWindowTest {
protected:
    MainWindowOpaqueDialogsTest() : TRealWindowTest(QSize(1200, 700)) {}
    ~MainWindowOpaqueDialogsTest() override { OverrideWindowCompositing(std::nullopt); }

    // File > Options as the user opens it, shown and photographed.
    struct TShot {
        QImage Picture;
        QRect Panel;
        bool Translucent = true;
    };
    TShot OptionsDialog()
    {
        TShot shot;
        window->SetDialogRunner([&](QDialog& dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            auto* form = dynamic_cast<TFrm_Dialog*>(&dialog);
            EXPECT_NE(form, nullptr);
            if (form) {
                shot.Picture = form->grab().toImage().convertToFormat(QImage::Format_ARGB32);
                shot.Panel = QRect(form->RectBack()->mapTo(form, QPoint(0, 0)), form->RectBack()->size());
                shot.Translucent = form->testAttribute(Qt::WA_TranslucentBackground);
            }
            dialog.done(QDialog::Rejected);
            return dialog.result();
        });
        window->Action(QStringLiteral("Act_Display_Setting"))->trigger();
        QCoreApplication::processEvents();
        return shot;
    }
    static int TransparentPixels(const QImage& picture)
    {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += qAlpha(picture.pixel(x, y)) < 255 ? 1 : 0;
        return count;
    }
};

} // namespace

// Without compositing the panel fills an opaque window edge to edge: no pixel
// of the window is left for the window system to show as black.
TEST_F(MainWindowOpaqueDialogsTest, WithoutCompositingADialogHasNoShadowMargin)
{
    OverrideWindowCompositing(false);
    const TShot shot = OptionsDialog();
    ASSERT_FALSE(shot.Picture.isNull());
    EXPECT_FALSE(shot.Translucent);
    EXPECT_EQ(shot.Panel, QRect(QPoint(0, 0), shot.Picture.size()));
    EXPECT_EQ(TransparentPixels(shot.Picture), 0);
    // The panel's own white reaches the window's bottom corners.
    EXPECT_EQ(shot.Picture.pixelColor(2, shot.Picture.height() - 3), QColor(Qt::white));
    EXPECT_EQ(shot.Picture.pixelColor(shot.Picture.width() - 3, shot.Picture.height() - 3), QColor(Qt::white));
}

// Where windows are blended the dialog keeps its soft shadow around the panel,
// and the panel is as large as without it.
TEST_F(MainWindowOpaqueDialogsTest, WithCompositingADialogKeepsItsShadow)
{
    OverrideWindowCompositing(false);
    const QSize opaquePanel = OptionsDialog().Panel.size();
    OverrideWindowCompositing(true);
    const TShot shot = OptionsDialog();
    ASSERT_FALSE(shot.Picture.isNull());
    EXPECT_TRUE(shot.Translucent);
    EXPECT_EQ(shot.Panel.size(), opaquePanel);
    EXPECT_EQ(shot.Panel.topLeft(), QPoint(TFrm_Dialog::BackMarginLeft, TFrm_Dialog::BackMarginTop));
    EXPECT_GT(TransparentPixels(shot.Picture), 0);
}
