#pragma once
// One animation of one numeric property of an interaction's target. The
// property is named by the short names commands use ("X", "Alpha", "Width");
// the animation reads and writes it on the component while the component
// lives and does nothing once it is gone.
#include "platform/fmx/TAnimation.h"
#include "platform/rtl/TFreeNotifier.h"
#include "model/interactions/UVellInteractiveTypes.h"

#include <QString>

#include <memory>
#include <vector>

class TVellComponent;

class TVellFloatAni : public Fmx::TFloatAnimation {
public:
    TVellFloatAni(TVellComponent* target, const QString& shortName);
    ~TVellFloatAni() override;

    // The property path the short name maps to ("X" gives "Position.X").
    static QString PropertyPathOf(const QString& shortName);
    QString PropertyName() const { return FPath; }
    TVellComponent* Target() const { return FTarget; }

    // Set when the run time ended the animation before its end.
    bool IsFinishByTernimate = false;
    // Set once the run time has counted this animation's end, so that a
    // later termination does not count it again.
    bool IsCounted = false;
    // Ends the animation where the value is now and tells its finish, also
    // when it was not running.
    void Ternimate();

    static Fmx::TInterpolationType InterpolationOf(int aniInterpolation);

protected:
    // Writes the value straight to the target, without the setter callback.
    void ProcessAnimation() override { WriteValue(CurrentValue()); }

private:
    // The properties a frame sets directly, found once from the path
    // instead of comparing texts at every frame.
    enum class TDirectProp { None, X, Y, ScaleX, ScaleY, Opacity, Width, Height, RotateAngle };
    static TDirectProp DirectPropOf(const QString& path);
    double ReadValue() const;
    void WriteValue(double value);

    // The target while it lives, cleared by its free notification: a frame
    // tests a plain pointer instead of a life token kept elsewhere in memory.
    TVellComponent* FTarget = nullptr;
    Rtl::TFreeNotifier::TNotifyId FTargetNotify = 0;
    QString FPath;
    TDirectProp FDirect = TDirectProp::None;
};

using TVellFloatAniList = std::vector<std::unique_ptr<TVellFloatAni>>;
