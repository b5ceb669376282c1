#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, and runs one of them.
#   tools/fuzz.sh                      build every target
#   tools/fuzz.sh TARGET [ARGS...]     build, then fuzz TARGET (libFuzzer ARGS,
#                                      e.g. -max_total_time=600)
# Targets: zip project page clipboard options ini pathdata markup urldecode service,
# reply update teamlist teamsync templates library libsync cloudmerge teamarchive.
# The working corpus grows in build/fuzz/corpus/TARGET; the saved inputs in
# tests/fuzz/regressions/TARGET seed it. Crash inputs land in
# build/fuzz/crashes/TARGET: after the fix, copy them into
# tests/fuzz/regressions/TARGET so that the replay test keeps running them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${PLV_FUZZ_BUILD:-build/fuzz}
CXX=${PLV_FUZZ_CXX:-clang++-14}
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "-DCMAKE_CXX_COMPILER=$CXX" \
    -DPLV_BUILD_TESTS=OFF -DPLV_BUILD_BENCH=OFF -DPLV_BUILD_FUZZ=ON >/dev/null
fi
BASIC=(options ini pathdata urldecode service)
DOCUMENTS=(zip project page clipboard markup reply update teamlist teamsync templates library libsync cloudmerge teamarchive)
if [ $# -eq 0 ]; then
  # The lower layers' targets first: they are ready long before the editor is.
  cmake --build "$BUILD" -j "${PLV_FUZZ_JOBS:-4}" --target "${BASIC[@]/#/fuzz_}"
  cmake --build "$BUILD" -j "${PLV_FUZZ_JOBS:-4}" --target "${DOCUMENTS[@]/#/fuzz_}"
  exit 0
fi
target=$1
shift
cmake --build "$BUILD" -j "${PLV_FUZZ_JOBS:-4}" --target "fuzz_$target"
mkdir -p "$BUILD/corpus/$target" "$BUILD/crashes/$target"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/fuzz/ubsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp"
exec "$BUILD/fuzz/fuzz_$target" -artifact_prefix="$BUILD/crashes/$target/" -rss_limit_mb=2048 -timeout=20 -max_len=32768 "$@" \
  "$BUILD/corpus/$target" "tests/fuzz/regressions/$target"
