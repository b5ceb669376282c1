#include "Karvex/Http/UExceptionTrace.h"

#include <QStringList>

#include <cstdlib>

#include <dlfcn.h>
#include <execinfo.h>

namespace {

constexpr int KMaxFrames = 64;

struct TThrowRecord {
    void* Frames[KMaxFrames];
    int Count = 0;
};

thread_local TThrowRecord GLastThrow;

// The compiler's own declaration takes the type as void*.
using TThrowFunction = void (*)(void*, void*, void (*)(void*));

TThrowFunction RealThrow()
{
    static const auto real = reinterpret_cast<TThrowFunction>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return real;
}

} // namespace

// Every throw of the program passes here first: the frames are recorded, then
// the C++ runtime's own function throws as usual.
extern "C" [[noreturn]] void __cxa_throw(void* object, void* type, void (*destructor)(void*))
{
    GLastThrow.Count = backtrace(GLastThrow.Frames, KMaxFrames);
    const TThrowFunction real = RealThrow();
    if (!real)
        std::abort(); // no runtime to throw with: nothing sensible is left to do
    real(object, type, destructor);
    __builtin_unreachable();
}

QString TExceptionTrace::LastStackText()
{
    QStringList lines;
    // Frame 0 is the recording function itself.
    for (int i = 1; i < GLastThrow.Count; ++i) {
        const auto address = reinterpret_cast<quintptr>(GLastThrow.Frames[i]);
        Dl_info info{};
        const quintptr base = dladdr(GLastThrow.Frames[i], &info) != 0 ? reinterpret_cast<quintptr>(info.dli_fbase) : 0;
        lines << QStringLiteral("(%1) [%2]")
                     .arg(address - base, 8, 16, QLatin1Char('0'))
                     .arg(address, 16, 16, QLatin1Char('0'))
                     .toUpper();
    }
    return lines.join(QStringLiteral("\r\n"));
}

void TExceptionTrace::Clear()
{
    GLastThrow.Count = 0;
}
