#!/usr/bin/env bash
# Shared set-up of run.sh, test.sh and fuzz.sh: install what is missing, configure and
# build (the build also generates the default data tree).
set -euo pipefail

AV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
AV_BUILD=${AV_BUILD:-$AV_ROOT/build}

av_packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libgl-dev libgl1-mesa-dri mesa-utils libopenal-dev libespeak-ng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core fonts-baekmuk
  xvfb xauth libx11-dev libxtst-dev python3
  clang libclang-rt-14-dev
)

av_install() {
  local missing=()
  for p in "${av_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
      echo "Packages are missing and this is not root: install them with apt-get." >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Configures and builds $AV_BUILD; arguments are further cache options
# (-DNAME=VALUE) for the configure step.  AV_JOBS compile jobs at a time
# (default: one a core).  Build folders share the compiler cache: paths
# below the source folder are hashed relative to it.
av_build() {
  local type=${AV_BUILD_TYPE:-RelWithDebInfo}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$AV_ROOT} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  cmake -S "$AV_ROOT" -B "$AV_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$AV_BUILD" --parallel "${AV_JOBS:-$(nproc)}"
}
