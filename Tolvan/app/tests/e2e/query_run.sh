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
work=$(mktemp -d)
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- log:"; cat "$work/tolvan.log" || true; exit 1; }
wait_for() {  # a fixed text in the log, up to 60 s, while tolvan runs
    for _ in $(seq 1 600); do
        grep -qF -- "$1" "$work/tolvan.log" && return 0
        kill -0 "$pid" 2>/dev/null || fail "tolvan ended while waiting for: $1"
        sleep 0.1
    done
    fail "not in the log: $1"
}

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
wait_for "opened $sample/plan.grf, <Auto>"
# A click on the menu bar's empty part gives the main window the keyboard (no window manager runs); Alt+T
# opens Tools, whose first recent query is "&1".
python3 "$xkeys" click:700,8 Alt+t 1
wait_for "query run: $query found"
found=$(grep -F "query run: $query found" "$work/tolvan.log" | head -1 | awk '{print $NF}')
[ "$found" -gt 1 ] || fail "the query found $found poles"
grep -aqF "$sample/plan.grf" "$query" || fail "the query's Last Document does not name the drawing"

kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "tolvan did not end within 30 s of SIGTERM"
code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code after SIGTERM"
if grep -qE "Sanitizer|runtime error" "$work/tolvan.log"; then fail "a sanitizer reported"; fi
grep -A2 -F "[Query%20Wizard]" "$ini" | grep -qxF "1=$query" || fail "the recent queries lost the query: $(cat "$ini")"
echo "query run: $found wooden poles found through Tools / Recent Queries"
exit 0
