#pragma once
// The parsers of the commands that change a state of their target rather
// than moving it: visibility, pop-up and hover panels, switching panels,
// termination, text and colours. Only "Change Visibility" animates.
#include "model/interactions/UVellInteractiveCmdParse.h"

class TParser_CmdVisibility : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;

private:
    // The final state once the command is done.
    void Apply(int mode, bool animated, bool forceSetVisible, double storedOpacity);
};

class TParser_CmdPopupState : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
    bool CanAnimate() const override { return false; }
};

class TParser_CmdHover : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
    bool CanAnimate() const override { return false; }
};

class TParser_CmdStackState : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
    bool CanAnimate() const override { return false; }
};

class TParser_CmdTerminate : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
    bool CanAnimate() const override { return false; }
};

class TParser_CmdText : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
    bool CanAnimate() const override { return false; }
};

// "Set Color" and "Set Text Color" differ only in the property they set.
class TParser_CmdColor : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
    bool CanAnimate() const override { return false; }
    virtual QString ColorPropName() const { return QStringLiteral("Color"); }
};

class TParser_CmdTextColor : public TParser_CmdColor {
protected:
    QString ColorPropName() const override { return QStringLiteral("TextColor"); }
};
