#!/usr/bin/env bash
# Installs what is missing, builds Plotvane in Release and starts it, with the
# local stand-in for the web services running beside it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
plv_install_deps

BUILD=build/release
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# The sources of each library compile in batches of twelve, so that the
# headers they share are parsed once a batch rather than once a source
# (./test.sh checks that every source also compiles on its own).
# shellcheck disable=SC2046
cmake -S . -B "$BUILD" -G Ninja $(plv_compiler_args) -DCMAKE_BUILD_TYPE=Release -DPLV_BUILD_TESTS=OFF \
  "-DPLV_UNITY=${PLV_UNITY:-ON}" "-DPLV_UNITY_BATCH_SIZE=${PLV_UNITY_BATCH_SIZE:-12}" >/dev/null
# The service makes published previews with the HTML export tool beside it.
cmake --build "$BUILD" --target plotvane plotvane-service plotvane-export-html

# The service keeps its data beside the program's own, on a free port of this
# computer only; its first line is the address it listens on.
DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}
SERVICE_DATA="$DATA_HOME/Plotvane2/service"
# Pictures put in "photos" answer the import-image dialog's photo search.
mkdir -p "$SERVICE_DATA/photos"
SERVICE_OUT=$(mktemp)
"$BUILD/bin/plotvane-service" --data "$SERVICE_DATA" --port 0 --photos "$SERVICE_DATA/photos" \
  >"$SERVICE_OUT" 2>"$SERVICE_DATA/service.log" &
SERVICE_PID=$!
trap 'kill "$SERVICE_PID" 2>/dev/null || true; rm -f "$SERVICE_OUT"' EXIT
for _ in $(seq 50); do
  [ -s "$SERVICE_OUT" ] && break
  sleep 0.1
done
PLOTVANE_SERVICE_URL=$(head -n 1 "$SERVICE_OUT")
if [ -n "$PLOTVANE_SERVICE_URL" ]; then
  export PLOTVANE_SERVICE_URL
  # The photo search asks the service of this run: both addresses go into the
  # "Service" section of the program's service settings, replaced whole
  # through a temporary file and readable by the user only.
  python3 - "$DATA_HOME/Plotvane2/config/service.ini" "$PLOTVANE_SERVICE_URL" <<'PY'
import configparser, os, sys, tempfile
path, url = sys.argv[1], sys.argv[2]
settings = configparser.ConfigParser(interpolation=None)
settings.optionxform = str
settings.read(path)
if not settings.has_section("Service"):
    settings.add_section("Service")
settings["Service"]["photoSearchUrl"] = url + "/v5/photos/rest"
settings["Service"]["photoPictureUrl"] = url + "/v5/photos/picture/%1/%2/%3_%4.jpg"
os.makedirs(os.path.dirname(path), exist_ok=True)
fd, temp = tempfile.mkstemp(dir=os.path.dirname(path))
with os.fdopen(fd, "w") as out:
    settings.write(out, space_around_delimiters=False)
os.chmod(temp, 0o600)
os.replace(temp, path)
PY
else
  echo "The local service did not start; online features will fail (see $SERVICE_DATA/service.log)." >&2
fi

"$BUILD/bin/plotvane" "$@"
