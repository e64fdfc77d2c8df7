#!/usr/bin/env bash
# Builds the release preset, writes the sample data set if it is missing, and starts Tolvan on it with
# the sample profile in a private configuration folder (sample/config; the user's own profile stays
# untouched). With no display it starts offscreen, with no session bus under dbus-run-session.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release
sample_dir=sample
if [ ! -e "$sample_dir/plan.grf" ]; then
    build/release/tools/tolvan-sample --out "$sample_dir"
fi
# The profile is copied once: what the user changes in Tolvan stays for the next run.
profile="$sample_dir/config/ZEB/Tolvan.ini"
if [ ! -e "$profile" ]; then
    mkdir -p "$(dirname "$profile")"
    cp "$sample_dir/Tolvan.ini" "$profile"
fi
export XDG_CONFIG_HOME="$PWD/$sample_dir/config"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: Tolvan starts offscreen (stop it with Ctrl+C)."
    export QT_QPA_PLATFORM=offscreen
fi
command=(build/release/bin/tolvan "$sample_dir/plan.grf")
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ]; then
    exec dbus-run-session -- "${command[@]}"
fi
exec "${command[@]}"
