#!/usr/bin/env bash
# Runs the capture, continuous-capture and start-up benchmarks on a virtual display.
#   tools/bench/run.sh [build folder]            (default: build)
#   tools/bench/run.sh [build folder] soak       the 10 000-tick soak run of the program
#   tools/bench/run.sh [build folder] startup    the start-up figures alone
set -euo pipefail
build=${1:-build}
mode=${2:-bench}
# The capture comparisons need scrot and ffmpeg, which the program itself does not.
if [ "$mode" = bench ] && ! { command -v scrot && command -v ffmpeg; } >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends scrot ffmpeg
fi
cmake --build "$build" --target vistrel bench_capture bench_continuous bench_startup >/dev/null
work=$(mktemp -d /tmp/vistrel-bench-XXXXXX)
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
wm=""
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(tr -d '\n' < "$work/display")"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME" "$work/files"
echo "display $DISPLAY, $(nproc) cores:$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2), load average $(cut -d" " -f1-3 /proc/loadavg)"
# The real program is started and driven as a user meets it, under a window
# manager; the capture benchmark places its windows itself and runs without one.
with_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 1
  "$@"
  kill $wm
  wait $wm 2>/dev/null || true
  wm=""
}
startup() { with_window_manager "$build/tools/bench_startup" "$build/vistrel" 10 "$work"; }
continuous() { with_window_manager "$build/tools/bench_continuous" "$build/vistrel" "$@" "$work"; }
case "$mode" in
  soak) continuous --soak 10000 ;;
  startup) startup ;;
  *)
    "$build/tools/bench_capture" 60 "$work/files"
    continuous 300
    startup
    ;;
esac
