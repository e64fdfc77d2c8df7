#!/usr/bin/env bash
# End to end in a virtual X display (run under xvfb-run and dbus-run-session), with the sample profile whose
# recent queries hold the sample's "Wooden Poles" query: the real binary opens sample/plan.grf, Tools /
# Recent Queries runs the query in its map view from keys typed through XTest (scripts/xkeys.py), the run
# finds the wooden poles, writes the drawing into the query's "Last Document", and at SIGTERM the recent
# list is stored with the query first.
# Usage: query_run.sh /path/to/tolvan /path/to/tolvan-sample /path/to/xkeys.py
set -euo pipefail
tolvan=${1:?tolvan binary}
sample_tool=${2:?tolvan-sample binary}
xkeys=${3:?xkeys.py}
source "$(dirname "$0")/tolvan_process.sh"
source "$(dirname "$0")/sample_session.sh"
sample_session 400
unset QT_QPA_PLATFORM  # the X display of xvfb-run
sample=$work/sample
query="$sample/Wooden Poles.QRY"
ini=$XDG_CONFIG_HOME/ZEB/Tolvan.ini
printf '\n[Query%%20Wizard]\n1=%s\n' "$query" >>"$ini"
grep -aqF "$sample/plan.grf" "$query" && fail "the query names the drawing before it ran"
export QT_LOGGING_RULES="tolvan.document.info=true;tolvan.query.info=true"

(cd "$sample" && exec "$tolvan" plan.grf) >"$work/tolvan.log" 2>&1 &
pid=$!
wait_for 'grep -qF "opened $sample/plan.grf, <Auto>" "$work/tolvan.log"'
# A click on the menu bar's empty part gives the main window the keyboard (no window manager runs); Alt+T
# opens Tools, whose first recent query is "&1".
python3 "$xkeys" click:700,8 Alt+t 1
wait_for 'grep -qF "query run: $query found" "$work/tolvan.log"'
found=$(grep -F "query run: $query found" "$work/tolvan.log" | head -1 | awk '{print $NF}')
[ "$found" -gt 1 ] || fail "the query found $found poles"
grep -aqF "$sample/plan.grf" "$query" || fail "the query's Last Document does not name the drawing"

terminate
grep -A2 -F "[Query%20Wizard]" "$ini" | grep -qxF "1=$query" || fail "the recent queries lost the query: $(cat "$ini")"
echo "query run: $found wooden poles found through Tools / Recent Queries"
exit 0
