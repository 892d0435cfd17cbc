#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need. Safe to run again.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6sql6-sqlite qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libqt6opengl6-dev
  qcoro-qt6-dev libzint-dev libqrencode-dev libxlsxwriter-dev libminizip-dev
  libssl-dev libcurl4-openssl-dev zlib1g-dev libsqlite3-dev libsqlitecpp-dev libcpp-httplib-dev nlohmann-json3-dev libxml2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-color-emoji poppler-utils zbar-tools libxml2-utils libsaxonhe-java default-jre-headless xvfb xauth x11-apps netpbm
  python3 python3-openpyxl sqlite3
  dbus-daemon at-spi2-core python3-pyatspi xdotool
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
