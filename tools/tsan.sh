#!/bin/sh
# Builds the background worker pool and its tests alone with
# ThreadSanitizer and runs them a few times. Needs a configured test build
# (build/test) for the include folders.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
inc="$root/build/test/include"
out="${TMPDIR:-/tmp}/plv-tsan"
mkdir -p "$out"
g++ -std=c++20 -O1 -g -fsanitize=thread -fPIC -DQT_NO_KEYWORDS \
    -I"$inc/plv_platform_rtl" -I"$inc/plv_platform_fmx" -I"$inc/plv_base_core" -I"$inc/plv_model_flowchart" -I"$root/tests" \
    $(pkg-config --cflags Qt6Core) \
    "$root/tools/tsan/worker_pool_main.cpp" "$root/src/model/flowchart/UExecutor.cpp" \
    "$root/src/platform/rtl/TScheduler.cpp" "$root/src/platform/rtl/TFreeNotifier.cpp" \
    "$root/tests/model/flowchart/ExecutorTest.cpp" \
    -o "$out/worker_pool" $(pkg-config --libs Qt6Core) -lgtest -lpthread
for run in 1 2 3 4 5; do
    TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tools/tsan/suppressions.txt" "$out/worker_pool"
done
