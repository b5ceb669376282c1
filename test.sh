#!/usr/bin/env bash
# Installs what is missing, builds Plotvane with its tests and runs them.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
plv_install_deps

# The top folders of src/ include only downwards (platform, base, model, ui, app).
python3 tools/check_layers.py --self-test
python3 tools/check_layers.py
# A component class never declares again a property one of its bases declares.
python3 tools/check_base_properties.py --self-test
python3 tools/check_base_properties.py
# Qt's own checks (QVERIFY, QCOMPARE and their QTRY_ waits) report a failure
# to Qt's test log, which GoogleTest never reads: a test using them passes.
if grep -rn --include='*.cpp' --include='*.h' -E '\bQ(TRY_[A-Z_0-9]+|VERIFY2?|COMPARE|FAIL)\(' tests bench; then
  echo "Qt's checks cannot fail a GoogleTest test: use ASSERT_TRUE(QTest::qWaitFor(...)) and EXPECT_*" >&2
  exit 1
fi

BUILD=${PLV_TEST_BUILD:-build/test}
JOBS=$(nproc)
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Line tables only: full debug information would take gigabytes of disk on CI
# (they are enough for the sanitizers' stack traces).
# The tests run under AddressSanitizer and UndefinedBehaviorSanitizer;
# PLV_SANITIZE=OFF builds without them. Each library and test program is
# compiled as one batch, so the headers its sources share are parsed once
# (PLV_UNITY_BATCH_SIZE=12 batches twelve sources, PLV_UNITY=OFF compiles each
# source on its own), and the libraries are linked as shared objects, so that
# each test program does not carry its own copy of them (PLV_SHARED=OFF links
# them in). PLV_REACHABILITY compiles each function into a section of its own,
# for the reachability check below.
# shellcheck disable=SC2046
cmake -S . -B "$BUILD" -G Ninja $(plv_compiler_args) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=${PLV_DEBUG_FLAGS:--g1}" \
  -DPLV_BUILD_TESTS=ON -DPLV_BUILD_BENCH=ON "-DPLV_SANITIZE=${PLV_SANITIZE:-ON}" "-DPLV_UNITY=${PLV_UNITY:-ON}" \
  "-DPLV_SHARED=${PLV_SHARED:-ON}" "-DPLV_UNITY_BATCH_SIZE=${PLV_UNITY_BATCH_SIZE:-0}" -DPLV_REACHABILITY=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"
# Every function of src/ and service/ is reached by a program the build
# makes, or listed with its reason in tools/reachability-exceptions.txt. The
# check links the programs again from the objects just built (it compiles
# nothing); it needs the libraries as shared objects, for their line tables.
REACH_STATUS=0
if [ "${PLV_SHARED:-ON}" = ON ]; then
  PLV_TEST_BUILD="$BUILD" tools/check_reachability.sh || REACH_STATUS=$?
else
  echo "The reachability check needs PLV_SHARED=ON: skipped."
fi
export QT_QPA_PLATFORM=offscreen
# Undefined behaviour ends the test program (the build also says so). Leak
# detection is off: the widget tests leave Qt's caches and window trees
# alive at exit, and Qt is not instrumented, so those reports cannot be
# traced to our code.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:strict_string_checks=1:check_initialization_order=1}
# The batched build above cannot show a source that leans on its
# neighbour's includes: tools/check_units.sh compiles every source on its own.
# It runs beside the tests, at a lower priority: they leave the processors
# idle much of the time while they wait on windows, servers and timers, and
# on a machine of two cores the two one after the other take half again as
# long.
UNITS_LOG="$BUILD/check_units.log"
nice -n 10 tools/check_units.sh >"$UNITS_LOG" 2>&1 &
UNITS_PID=$!
TESTS_STATUS=0
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" "$@") || TESTS_STATUS=$?
UNITS_STATUS=0
wait "$UNITS_PID" || UNITS_STATUS=$?
cat "$UNITS_LOG"
if [ "$REACH_STATUS" -ne 0 ]; then
  echo "The reachability check failed: see its lines after the build, or run tools/check_reachability.sh."
fi
[ "$TESTS_STATUS" -eq 0 ] && [ "$UNITS_STATUS" -eq 0 ] && [ "$REACH_STATUS" -eq 0 ]
