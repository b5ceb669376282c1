// The worker pool's tests built alone under ThreadSanitizer (tools/tsan.sh).
// The rest of the program is not built for it, so the two things the pool
// calls outside itself stand in here: the error class, and a logger that
// writes nothing (its one entry never touches the object).
#include "base/core/Error.h"
#include "base/core/Logger.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

EPlainError::EPlainError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
const TLevel* TLevel::Error() { return nullptr; }
const TLevel* TLevel::Warn() { return nullptr; }
alignas(64) static unsigned char GLoggerSpace[sizeof(void*)];
TLogger* TLogger::GetInstance() { return reinterpret_cast<TLogger*>(GLoggerSpace); }
void TLogger::Log(const TLevel*, const QString&) {}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
