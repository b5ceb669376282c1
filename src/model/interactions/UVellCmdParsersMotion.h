#pragma once
// The parsers of the commands that move or reshape their target: "Move",
// "Resize", "Scale", "Rotate" and "Scroll Position". A normal run computes a
// start and an end state from the parameters and keeps the way back in the
// command's recovery values; a recovery run plays that way back.
#include "model/interactions/UVellInteractiveCmdParse.h"

class TParser_CmdMove : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
};

// The anchor (a point of the box given as fractions of its size) stays where
// it is while the size changes.
class TParser_CmdResizeState : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
};

class TParser_CmdScaleState : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
};

class TParser_CmdRotateState : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
};

// Scrolls at once while the command is parsed; there is nothing to animate.
class TParser_CmdScroll : public TVellInteractiveCmdParser {
protected:
    void doParseCommand(TVellFloatAniList& list) override;
};
