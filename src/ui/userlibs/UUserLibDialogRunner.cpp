/*
 * Runs a modal dialog through one replaceable function shared by all callers, or through exec()
 * while none is set.
 */
#include "ui/userlibs/UUserLibDialogRunner.h"

namespace {
TUserLibDialogRunner::TRunner& Runner()
{
    static TUserLibDialogRunner::TRunner runner;
    return runner;
}
} // namespace

void TUserLibDialogRunner::Set(TRunner runner)
{
    Runner() = std::move(runner);
}

int TUserLibDialogRunner::Run(QDialog& dialog)
{
    return Runner() ? Runner()(dialog) : dialog.exec();
}
