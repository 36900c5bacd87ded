#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), and starts
# Vistrel in the folder it was called from, so the first save dialog opens
# there. Without an X display it brings up a virtual one (Xvfb with openbox)
# and says which.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/install-deps.sh"
"$top/tools/build.sh" vistrel
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
  read -r number <&3
  export DISPLAY=":$number"
  openbox --sm-disable >/dev/null 2>&1 &
  echo "No X display was open: Vistrel runs on the virtual display $DISPLAY (Xvfb with openbox)."
  echo "Look at it with a VNC server on that display, or take a screenshot: DISPLAY=$DISPLAY import -window root shot.png"
fi
exec "$top/build/vistrel"
