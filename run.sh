#!/usr/bin/env bash
# Installs what is missing, builds Plotvane in Release and starts it, with the
# local stand-in for the web services running beside it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
plv_install_deps

BUILD=build/release
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# shellcheck disable=SC2046
cmake -S . -B "$BUILD" -G Ninja $(plv_compiler_args) -DCMAKE_BUILD_TYPE=Release -DPLV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target plotvane plotvane-service

# The service keeps its data beside the program's own, on a free port of this
# computer only; its first line is the address it listens on.
DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}
SERVICE_DATA="$DATA_HOME/Plotvane2/service"
mkdir -p "$SERVICE_DATA"
SERVICE_OUT=$(mktemp)
"$BUILD/bin/plotvane-service" --data "$SERVICE_DATA" --port 0 >"$SERVICE_OUT" 2>"$SERVICE_DATA/service.log" &
SERVICE_PID=$!
trap 'kill "$SERVICE_PID" 2>/dev/null || true; rm -f "$SERVICE_OUT"' EXIT
for _ in $(seq 50); do
  [ -s "$SERVICE_OUT" ] && break
  sleep 0.1
done
PLOTVANE_SERVICE_URL=$(head -n 1 "$SERVICE_OUT")
if [ -n "$PLOTVANE_SERVICE_URL" ]; then
  export PLOTVANE_SERVICE_URL
else
  echo "The local service did not start; online features will fail (see $SERVICE_DATA/service.log)." >&2
fi

"$BUILD/bin/plotvane" "$@"
