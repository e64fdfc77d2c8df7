#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the application need. Idempotent and
# non-interactive: apt-get update runs only when something is missing.
set -euo pipefail

packages=(
    build-essential g++ clang clang-14 libclang-rt-14-dev cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libpugixml-dev libagg-dev libsqlite3-dev libboost-dev libcairo2-dev hershey-fonts-data
    xvfb xauth libxtst6 dbus dbus-bin clang-format clang-tidy locales git python3 python3-dbus python3-gi
    desktop-file-utils appstream shared-mime-info imagemagick poppler-utils
)

missing=()
for pkg in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The number-text tests check that a French desktop locale changes nothing.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
    "${sudo_cmd[@]}" sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo_cmd[@]}" locale-gen >/dev/null
fi
