#!/usr/bin/env bash
# Installs what building, running and testing Vistrel needs (Debian 12).
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-webengine-dev libqt6webenginecore6-bin
  libjpeg62-turbo-dev libx11-dev libxext-dev libgl-dev libgtest-dev
  xvfb xauth openbox icewm metacity wmctrl xdotool xclip x11-utils imagemagick
  cups cups-client cups-bsd cups-ipp-utils poppler-utils
  fonts-nanum fonts-dejavu-core python3 acl desktop-file-utils e2fsprogs btrfs-progs mount
  qt6-translations-l10n locales
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
