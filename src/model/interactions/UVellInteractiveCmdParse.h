#pragma once
// The common base of the command parsers. When a command runs, its parser
// turns the parameters into float animations of the target or one direct
// step, and writes into the command the values the next recovery run needs
// to play it back. Every parser first records the properties it may change,
// so that leaving run mode can put them back.
#include "base/core/Error.h"
#include "model/interactions/UVellFloatAni.h"
#include "model/interactions/UVellInteractiveData.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

// A parameter that a command needs is missing, cannot be read as a number,
// or the target is of the wrong kind. The run time ends the command on it.
class EInteractiveCmdError : public EPlainError {
public:
    using EPlainError::EPlainError;
};

class TVellInteractiveCmdParser {
public:
    virtual ~TVellInteractiveCmdParser() = default;

    TInteractiveCommand* Command = nullptr;
    bool IsDoRecovery = false;
    std::function<void()> DirectProc;
    std::function<void()> AniBeginProc;
    std::function<void()> AniEndProc;

    TVellComponent* TargetCom() const { return FTarget.get(); }
    void SetTargetCom(TVellComponent* com) { FTarget = com; }

    // Fills the list (or sets the procedures) from the command; nothing
    // without a command or once the target is gone.
    void ParseCommand(TVellFloatAniList& list);
    // "AniInterpolation" is not 0 (a missing value animates too) on a
    // command that can animate.
    bool IsNeedAniWork() const;

    // Keeps each named property's value the first time a run touches it
    // after run mode was entered.
    static void RecordInitialPropValues(TVellComponent& com, const QStringList& names);

    // Editors keep times and sizes in these ranges; values from files are
    // held to them.
    static constexpr double MaxTimeMs = 1000000;
    static constexpr double MaxSize = 100000;
    static double ClampTimeMs(double ms);
    // What a file may ask of a command: well beyond what the editors offer,
    // small enough that the float properties a command sets stay finite and
    // sums and products of a few such values stay defined. A parameter
    // beyond its range ends that command with an error.
    static constexpr double MaxCoordinate = 1e8;
    static constexpr double MaxScaleFactor = 100;
    static constexpr double MaxAngle = 1e7;
    // An integer parameter as int, or nothing when it is missing, not a
    // number or beyond int; never a conversion whose result is undefined.
    static std::optional<int> ToInt(const QVariant& value);

protected:
    virtual void doParseCommand(TVellFloatAniList& list) {}
    // Commands that only work through their direct step say no, so that an
    // interpolation left in their parameters cannot turn them into no-ops.
    virtual bool CanAnimate() const { return true; }

    // One animation per name, from the from value at the same position (or
    // the current value) to the to value. Raises "Invalid Params!" when
    // names and to values differ in number.
    void CreateFloatAnis(TVellFloatAniList& list, const QStringList& names, const QList<double>& from,
                         const QList<double>& to);

    // Parameters. A number that is missing, does not convert or lies
    // outside its range raises EInteractiveCmdError; Flag is empty for a
    // missing parameter. Int drops the fraction.
    double Number(const QString& name) const;
    double NumberIn(const QString& name, double limit) const;
    double Coordinate(const QString& name) const { return NumberIn(name, MaxCoordinate); }
    double ScaleFactor(const QString& name) const { return NumberIn(name, MaxScaleFactor); }
    double Angle(const QString& name) const { return NumberIn(name, MaxAngle); }
    int Int(const QString& name) const;
    // The low 32 bits of an integer parameter, which may be written signed.
    quint32 Color(const QString& name) const;
    std::optional<bool> Flag(const QString& name) const;
    bool FlagIsTrue(const QString& name) const { return Flag(name) == true; }
    bool FlagIsFalse(const QString& name) const { return Flag(name) == false; }
    double RecoveryNumber(const QString& key) const;
    // Replaces the command's recovery values.
    void SetRecovery(std::initializer_list<std::pair<const char*, QVariant>> values);

private:
    TComRef FTarget;
};
