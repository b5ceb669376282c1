#pragma once
// A URL opener for tests: installs itself for its lifetime, launches nothing
// and remembers what it was asked to open.
#include "platform/rtl/TUrlOpener.h"

#include <QList>
#include <QUrl>

namespace TestSupport {

class TRecordingUrlOpener : public Rtl::TUrlOpener {
public:
    TRecordingUrlOpener() { Rtl::SetUrlOpener(this); }
    ~TRecordingUrlOpener() override { Rtl::SetUrlOpener(nullptr); }

    QList<QUrl> Opened;
    // What Launch reports, as a desktop without a handler would.
    bool LaunchResult = true;

protected:
    bool Launch(const QUrl& url) override
    {
        Opened << url;
        return LaunchResult;
    }
};

} // namespace TestSupport
