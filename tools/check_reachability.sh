#!/usr/bin/env bash
# Lists the functions of src/ and service/ that no program of the build
# reaches (plotvane, plotvane-service, plotvane-export-html: whatever the
# build puts into bin/), with file and line, and fails on one that
# tools/reachability-exceptions.txt does not list with its reason, or on an
# entry there that is reached now. ./test.sh runs it on its build.
#
#   tools/check_reachability.sh           # check build/test (PLV_TEST_BUILD)
#   tools/check_reachability.sh --all     # also print the listed functions
#   tools/check_reachability.sh --prune   # delete entries reached now or gone
#
# The build must be configured with PLV_REACHABILITY=ON (one section per
# function) and PLV_SHARED=ON, as ./test.sh does; the check links each
# program again from its libraries' objects, so it compiles nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${PLV_TEST_BUILD:-build/test}
python3 tools/check_reachability.py --self-test
python3 tools/check_reachability.py "$BUILD" "$@"
