#!/usr/bin/env bash
# Runs the capture and continuous-capture benchmarks on a virtual display.
#   tools/bench/run.sh [build folder]            (default: build)
#   tools/bench/run.sh [build folder] soak       the 10 000-tick soak run
set -euo pipefail
build=${1:-build}
mode=${2:-bench}
# The comparisons need scrot and ffmpeg, which the program itself does not.
command -v scrot >/dev/null && command -v ffmpeg >/dev/null || {
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends scrot ffmpeg
}
cmake --build "$build" --target bench_capture bench_continuous >/dev/null
work=$(mktemp -d /tmp/vistrel-bench-XXXXXX)
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(tr -d '\n' < "$work/display")"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME" "$work/files"
echo "display $DISPLAY, $(nproc) cores:$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2)"
if [ "$mode" = soak ]; then
  "$build/tools/bench_continuous" --soak 10000 "$work/files"
else
  "$build/tools/bench_capture" 60 "$work/files"
  "$build/tools/bench_continuous" 300 "$work/files"
fi
