#!/usr/bin/env bash
# Takes docs/main-window.png: the real binary (release preset) on the sample drawing, in a virtual X
# display (Xvfb) on a private session bus, with a private copy of the sample profile (tips off).
# Run after scripts/run.sh has built the release preset and written the sample.
set -euo pipefail
cd "$(dirname "$0")/.."
tolvan=build/release/bin/tolvan
[ -x "$tolvan" ] || { echo "build the release preset first (bash scripts/run.sh)"; exit 1; }
[ -e sample/plan.grf ] || build/release/tools/tolvan-sample --out sample
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/ZEB"
cp sample/Tolvan.ini "$work/config/ZEB/Tolvan.ini"
printf '\n[Tip]\nStartUp=1\n' >>"$work/config/ZEB/Tolvan.ini"
export XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash -c '
    "$1" sample/plan.grf &
    pid=$!
    sleep 4
    import -window root "$2"
    kill "$pid"
    wait "$pid" || true
' screenshot "$tolvan" docs/main-window.png
echo "wrote docs/main-window.png"
