#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Kelvora need.
set -euo pipefail
PACKAGES=(
  build-essential clang-14 cmake ninja-build pkg-config clang-format-14 lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-charts-dev libqt6opengl6-dev qt6-pdf-dev qtkeychain-qt6-dev
  libsodium-dev libquazip1-qt6-dev libfreexl-dev libsane-dev qt6-image-formats-plugins qt6-translations-l10n shared-mime-info xdg-utils
  libgmime-3.0-dev python3 libgl-dev libsqlite3-dev libpq-dev sqlite3 postgresql postgresql-contrib postgresql-client fonts-dejavu-core
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
