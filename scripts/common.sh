# Shared by run.sh and test.sh: installs what the build needs and builds.
# shellcheck shell=bash

SHARETIDE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# As many build jobs as processors, unless JOBS says otherwise.
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the programs build with (the build folder is configured
# with the tests, so their libraries too), and the fonts the windows show.
SHARETIDE_BUILD_PACKAGES=(
  cmake ninja-build g++
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev fonts-liberation2 fonts-dejavu-core
  nlohmann-json3-dev
)

# Everything the tests need besides: the fuzz build's compiler, the tools
# that check the PDF output, the installed tree and the package (cpack's
# Debian generator runs file and dpkg-shlibdeps), and the X server, key
# typist, window manager and window lister of the tests on a real display.
# tests/install/check_test_tools.sh fails when a test runs a program none
# of these brings.
SHARETIDE_PACKAGES=(
  "${SHARETIDE_BUILD_PACKAGES[@]}"
  clang libclang-rt-14-dev poppler-utils locales
  desktop-file-utils appstream libxml2-utils shared-mime-info dpkg-dev file man-db
  xvfb xdotool openbox x11-utils python3-jsonschema
)

# Only for bench/startup.sh: the X client that times the start-up (and sees
# when painting settles), and the display it runs on.
SHARETIDE_STARTUP_BENCH_PACKAGES=(libx11-dev libxdamage-dev xvfb)

# Installs the packages that are missing, as root or through sudo.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The locales the tests run under besides C: the import, the report tool
# and the numbers must read and write the same under a comma-decimal one.
SHARETIDE_TEST_LOCALES=(de_DE.UTF-8)

# Generates the test locales that are missing, as root or through sudo.
ensure_locales() {
  local name sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  for name in "${SHARETIDE_TEST_LOCALES[@]}"; do
    if ! locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}"; then
      echo "Generating locale $name"
      "${sudo[@]}" localedef -i "${name%%.*}" -f "${name#*.}" "$name"
    fi
  done
}

# configure_and_build DIR [cmake options...] [-- TARGET...]
# Builds the targets named after "--", or everything.
configure_and_build() {
  local dir="$1"
  shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    options+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  local target
  for target in "$@"; do
    targets+=(--target "$target")
  done
  cmake -S "$SHARETIDE_ROOT" -B "$dir" -G Ninja "${options[@]}" >/dev/null
  cmake --build "$dir" --parallel "$JOBS" "${targets[@]}"
}
