#include "base/web/UExceptionTrace.h"

#include <QStringList>

#include <cstdlib>

#include <dlfcn.h>
#include <execinfo.h>

namespace {

constexpr int KMaxFrames = 64;

struct TThrowRecord {
    void* Frames[KMaxFrames];
    int Count = 0;
    int First = 0; // the thrower's frame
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
    void* const thrower = __builtin_return_address(0);
    GLastThrow.Count = backtrace(GLastThrow.Frames, KMaxFrames);
    // The frames before the thrower's are this function's and, under a
    // sanitizer, that of its interceptor of backtrace.
    GLastThrow.First = 1;
    for (int i = 0; i < GLastThrow.Count; ++i) {
        if (GLastThrow.Frames[i] == thrower) {
            GLastThrow.First = i;
            break;
        }
    }
    const TThrowFunction real = RealThrow();
    if (!real)
        std::abort(); // no runtime to throw with: nothing sensible is left to do
    real(object, type, destructor);
    __builtin_unreachable();
}

QString TExceptionTrace::LastStackText()
{
    QStringList lines;
    for (int i = GLastThrow.First; i < GLastThrow.Count; ++i) {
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
