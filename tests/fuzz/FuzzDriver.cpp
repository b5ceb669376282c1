// One libFuzzer target; PLV_FUZZ_ENTRY names its entry function.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzEntries::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEntries::PLV_FUZZ_ENTRY(data, size);
    return 0;
}
