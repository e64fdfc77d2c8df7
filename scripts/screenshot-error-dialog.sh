#!/usr/bin/env bash
# Takes docs/error-dialog.png: the error dialog of a document that cannot be opened, from the real
# binary under Xvfb with the sample profile. Needs a build (release preset by default) and ImageMagick.
# Usage: scripts/screenshot-error-dialog.sh [build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"; fi
work=$(mktemp -d)
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export QT_LOGGING_RULES="tolvan.document.info=true" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_CONFIG_HOME/ZEB" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$build/tools/tolvan-sample" --out "$work/sample" --elements 200 >/dev/null
cp "$work/sample/Tolvan.ini" "$XDG_CONFIG_HOME/ZEB/Tolvan.ini"
printf '\n[Tip]\nStartUp=1\n' >>"$XDG_CONFIG_HOME/ZEB/Tolvan.ini"
tolvan=$(realpath "$build/bin/tolvan")
(cd "$work/sample" && exec dbus-run-session -- "$tolvan" missing.grf) >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do grep -q "error dialog:" "$work/log" && break; sleep 0.1; done
sleep 1
window=$(xwininfo -root -tree | grep -E '"Tolvan (Error|Warning)"' | head -1 | awk '{print $1}')
[ -n "$window" ] || { cat "$work/log"; echo "no error dialog on the screen"; exit 1; }
import -window "$window" docs/error-dialog.png
echo "docs/error-dialog.png written"
