#!/usr/bin/env bash
# Set-up, build, run and test in one place.
#   bash scripts/ew.sh run [file.vls]   install what is missing, build, start the program
#   bash scripts/ew.sh test             install what is missing, build, run every test
#   bash scripts/ew.sh build            install what is missing and build
#   bash scripts/ew.sh fuzz [seconds]   build the fuzz targets with clang and run each
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${EW_BUILD_DIR:-$here/build}
jobs=$(nproc 2>/dev/null || echo 4)

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libsqlite3-dev libgtest-dev libbenchmark-dev
          clang libclang-rt-14-dev libxlsxwriter-dev fonts-wqy-zenhei fonts-arphic-uming fontconfig locales)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "正在安装缺少的软件包: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

configure_and_build() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$build" -j "$jobs"
}

cmd=${1:-build}
shift || true
case "$cmd" in
  build)
    install_missing
    configure_and_build
    ;;
  run)
    install_missing
    configure_and_build
    if [ -x "$build/bin/ew_vx" ]; then
      exec "$build/bin/ew_vx" "$@"
    else
      echo "程序 ew_vx 尚未包含在本版本中; 已构建的库在 $build/bin。"
    fi
    ;;
  test)
    install_missing
    configure_and_build
    # A decimal-comma locale for the tests that prove numbers ignore it.
    if [ ! -d "$build/locale/de_DE.UTF-8" ]; then
      mkdir -p "$build/locale"
      localedef -i de_DE -f UTF-8 "$build/locale/de_DE.UTF-8" >/dev/null 2>&1 || true
    fi
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 300
    ;;
  fuzz)
    install_missing
    secs=${1:-30}
    fbuild=${EW_FUZZ_BUILD_DIR:-$here/build-fuzz}
    if [ ! -f "$fbuild/build.ninja" ]; then
      CC=clang CXX=clang++ cmake -S "$here" -B "$fbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEW_FUZZ=ON >/dev/null
    fi
    cmake --build "$fbuild" -j "$jobs" --target fuzzers
    for target in "$fbuild"/fuzz/fuzz_*; do
      [ -f "$target" ] && [ -x "$target" ] || continue
      name=$(basename "$target")
      corpus="$fbuild/corpus/$name"
      mkdir -p "$corpus"
      seeds="$here/fuzz/seeds/${name#fuzz_}"
      echo "== $name (${secs}s)"
      args=("$corpus")
      [ -d "$seeds" ] && args+=("$seeds")
      QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$secs" -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=0 -artifact_prefix="$fbuild/" "${args[@]}" 2>"$fbuild/$name.log" || { tail -50 "$fbuild/$name.log"; exit 1; }
      grep -E '^Done [0-9]+ runs' "$fbuild/$name.log" || tail -2 "$fbuild/$name.log"
    done
    ;;
  *)
    echo "用法: bash scripts/ew.sh run|test|build|fuzz" >&2
    exit 2
    ;;
esac
