#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Sourced by run.sh and test.sh.
PLV_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  # the linker: much faster than the default one on the large test programs
  lld
  # the compiler (see plv_compiler_args), with the sanitizers' run-time libraries
  clang libclang-rt-dev
  # tools/check_reachability.py reads the objects' symbols and line tables
  llvm
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libpugixml-dev rapidjson-dev zlib1g-dev libpcre2-dev libssl-dev libqrencode-dev
  libcpp-httplib-dev libsqlite3-dev
  # dialogs ask the X server whether a compositing manager runs
  libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # tests check the zip container's archives with the system's unzip
  unzip
  # printing tests read the printed PDF's sheets
  poppler-utils
  # the HTML player's tests play the exported package in a headless browser
  chromium
  fonts-dejavu-core fonts-dejavu-extra
  # tools/make_icon_packages.py makes the icon packages from these fonts
  python3 python3-fonttools python3-pil
  fonts-font-awesome fonts-fork-awesome fonts-materialdesignicons-webfont
  fonts-material-design-icons-iconfont fonts-elusive-icons
)

plv_missing_packages() {
  local missing=()
  for p in "${PLV_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]}"
}

plv_install_deps() {
  local missing
  missing=$(plv_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y $missing"
    return 1
  fi
}

# The compiler of every build: clang where it is installed (the packages above
# install it), else the system's default. The sanitizer build of the tests
# compiled in well under half of gcc's CPU time here, which is most of what CI
# costs on a small machine; ./run.sh and the per-source check use the same
# compiler, so what CI proves is what ./run.sh builds.
plv_compiler_args() {
  if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
    echo "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++"
  fi
}
