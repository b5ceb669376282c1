/*
 * Handles an error from the program's start: shows a message box, submits an error report, then
 * keeps an event loop running until the network requests are done or time runs out. Tell fills in
 * a report address if none is set, and puts the earlier value back only after the wait.
 */
#include "app/UMainStartFailure.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UAlertService.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/UURLHelper.h"
#include "base/web/UVellLoggers.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

void TMainStartFailure::Tell(const std::exception& error)
{
    const QString detail = QString::fromUtf8(error.what());
    // The window that set the report address is gone with its failure.
    const QString urlBefore = TVellLogger::ReportURL();
    if (urlBefore.isEmpty())
        TVellLogger::SetURL(TURLHelper::FeedbackErrorURL);
    if (const auto* forUser = dynamic_cast<const EKarvexError*>(&error)) {
        ShowBox(forUser->Message());
        Report(detail);
    } else {
        Report(detail);
        ShowBox(MessageText(TVellMessageID::msgMainAppInitiaError));
    }
    // The program ends right after: a report still on its way would be lost.
    WaitForReports();
    TVellLogger::SetURL(urlBefore);
}

void TMainStartFailure::ShowBox(const QString& text)
{
    TAlertMessageRequest box;
    box.Buttons = {TDialogButtonType::BtYes};
    box.Text = text;
    box.Title = MessageText(TVellMessageID::msgPrompt);
    AlertService().ShowMessage(box);
}

void TMainStartFailure::Report(const QString& detail)
{
    TVellLogger::Submit(ReportModule, detail);
}

// Polls every 20 ms in a local event loop, so that network events are still processed. The count
// is that of the whole service group, so other requests in it prolong the wait too, up to about
// 5000 ms.
void TMainStartFailure::WaitForReports()
{
    const QDeadlineTimer deadline(ReportWaitMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (NetworkServiceGroup().Count() == 0 || deadline.hasExpired())
            loop.quit();
    });
    // With nothing pending the loop is not entered, which saves waiting for the first tick.
    if (NetworkServiceGroup().Count() == 0)
        return;
    poll.start(20);
    loop.exec();
}
