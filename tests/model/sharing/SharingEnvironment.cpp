// The English texts, which the card, the dialogs and the server's replies show.
#include "base/texts/UVellLanguage.h"

#include <gtest/gtest.h>

namespace {

class TSharingLanguage : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(LanguageManager().LoadDefaultLanguage()); }
};

[[maybe_unused]] ::testing::Environment* const GSharingLanguage =
    ::testing::AddGlobalTestEnvironment(new TSharingLanguage);

} // namespace
