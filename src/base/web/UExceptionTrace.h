#pragma once
// The stack of the latest C++ exception thrown on each thread, recorded at
// the throw with glibc's backtrace, so that an error report made after the
// exception was caught still shows where it came from. Throws that happen
// inside the C++ runtime library itself may not be recorded.
#include <QString>

class TExceptionTrace {
public:
    // One line per frame, the innermost first: the frame's offset in its
    // module and its address, "(0001A2B3) [00007F12345A2B3]", without module
    // names; lines joined with CR LF. Empty when this thread has thrown nothing.
    static QString LastStackText();
};
