#!/usr/bin/env bash
# Takes the pictures in docs/ from the real binary (release preset), each in a virtual X display (Xvfb)
# on a private session bus, with a private copy of the sample profile (tips off):
#   docs/map-view.png              the main window on the sample drawing, drawn in its map view;
#   docs/configuration-dialog.png  Tools/Options with no drawing open, at the Levels tab, by names
#                                  (keys and clicks typed through XTest by scripts/xkeys.py);
#   docs/print-preview.png         File/Print Preview of the sample drawing, fitted to the page;
#   docs/query-wizard.png          Tools/Query Wizard on the sample's "Wooden Poles" query, at its
#                                  expression page over the Pole fields;
#   docs/query-run.png             Tools/Recent Queries on the sample's "Wooden Poles" query: the query
#                                  dialog and the report in the Report bar;
#   docs/overlay-manager.png       File/Overlay Manager (Ctrl+M) of the sample drawing;
#   docs/find-goto.png             Edit/Find (Ctrl+F): the Find / Goto bar with a street name typed.
# Run after scripts/run.sh has built the release preset and written the sample.
set -euo pipefail
cd "$(dirname "$0")/.."
tolvan=build/release/bin/tolvan
[ -x "$tolvan" ] || { echo "build the release preset first (bash scripts/run.sh)"; exit 1; }
[ -e sample/plan.grf ] || build/release/tools/tolvan-sample --out sample
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM

# shoot <picture> <seconds to settle> <xkeys arguments> -- <tolvan arguments>: one start with a fresh
# copy of the sample profile, followed by $profile_extra when set.
shoot() {
    local picture=$1 settle=$2
    shift 2
    local keys=()
    while [ "$1" != "--" ]; do keys+=("$1"); shift; done
    shift
    rm -rf "$work/config"
    mkdir -p "$work/config/ZEB"
    cp sample/Tolvan.ini "$work/config/ZEB/Tolvan.ini"
    printf '\n[Tip]\nStartUp=1\n%s' "${profile_extra:-}" >>"$work/config/ZEB/Tolvan.ini"
    XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash -c '
        picture=$1 settle=$2 tolvan=$3 keys=$4
        shift 4
        "$tolvan" "$@" &
        pid=$!
        sleep "$settle"
        [ -z "$keys" ] || python3 scripts/xkeys.py $keys
        import -window root "$picture"
        kill "$pid"
        wait "$pid" || true
    ' shoot "$picture" "$settle" "$tolvan" "${keys[*]}" "$@"
    echo "wrote $picture"
}

shoot docs/map-view.png 4 -- sample/plan.grf
# Tools/Options (Alt+T, O), the Levels tab, display by names.
shoot docs/configuration-dialog.png 4 click:600,400 Alt+t sleep:0.5 o sleep:2 click:664,115 sleep:1 \
    click:415,175 sleep:1.5 --
# File/Print Preview (Alt+F, V), the print dialog's Preview button (Enter).
shoot docs/print-preview.png 5 click:600,400 Alt+f sleep:0.5 v sleep:2 Return sleep:6 -- sample/plan.grf
# Tools/Query Wizard (Alt+T, Q): the sample query named on the first page is loaded; Next (Enter) through
# the record type and the scope to the expression, valid (green).
shoot docs/query-wizard.png 5 click:600,400 Alt+t sleep:0.5 q sleep:2 Shift+w o o d e n space Shift+p o l e s \
    sleep:0.5 Return sleep:1.5 Return sleep:1.5 Return sleep:2 -- sample/plan.grf
# Ctrl+M in the map view: the Overlay Manager.
shoot docs/overlay-manager.png 4 click:600,400 Ctrl+m sleep:2 -- sample/plan.grf
# Ctrl+F: the Find / Goto bar, its find text typed.
shoot docs/find-goto.png 4 click:600,400 Ctrl+f sleep:1 Shift+b i r c h space Shift+s t r e e t sleep:1 -- \
    sample/plan.grf
# Tools/Recent Queries (Alt+T, 1) with the sample's "Wooden Poles" query as the first recent query.
profile_extra=$(printf '\n[Query%%20Wizard]\n1=%s\n' "$PWD/sample/Wooden Poles.QRY")
shoot docs/query-run.png 5 click:700,8 Alt+t sleep:0.5 1 sleep:5 -- sample/plan.grf
