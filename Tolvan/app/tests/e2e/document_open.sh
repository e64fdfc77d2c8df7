#!/usr/bin/env bash
# End to end, on a private session bus (run under dbus-run-session), offscreen, with the sample profile:
# the first start opens sample/plan.grf; a second start hands over "records.dbg, Sample\Records", a
# third a file that does not exist. The first instance's log names each document with its
# configuration, the last as "failed", and then shows the error dialog.
# Usage: document_open.sh /path/to/tolvan /path/to/tolvan-sample
set -euo pipefail
tolvan=${1:?tolvan binary}
sample_tool=${2:?tolvan-sample binary}
work=$(mktemp -d)
first_pid=""
cleanup() {
    if [ -n "$first_pid" ]; then kill "$first_pid" 2>/dev/null || true; wait "$first_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- first instance log:"; cat "$work/first.log" || true; exit 1; }
wait_for() {  # a fixed text in the first log, up to 20 s
    for _ in $(seq 1 200); do
        grep -qF -- "$1" "$work/first.log" && return 0
        kill -0 "$first_pid" 2>/dev/null || fail "the first instance ended while waiting for: $1"
        sleep 0.1
    done
    fail "not in the log: $1"
}

source "$(dirname "$0")/sample_session.sh"
sample_session 400
export QT_LOGGING_RULES="tolvan.document.info=true;tolvan.instance.info=true"
sample=$work/sample

(cd "$sample" && exec "$tolvan" plan.grf) >"$work/first.log" 2>&1 &
first_pid=$!
wait_for "opened $sample/plan.grf, <Auto>"

(cd "$sample" && timeout 20 "$tolvan" 'records.dbg, Sample\Records') >"$work/second.log" 2>&1 ||
    fail "second start: exit $?"
grep -q "handed over" "$work/second.log" || fail "the second start did not hand over: $(cat "$work/second.log")"
wait_for "opened $sample/records.dbg, Sample\\Records"

(cd "$sample" && timeout 20 "$tolvan" missing.grf) >"$work/third.log" 2>&1 || fail "third start: exit $?"
wait_for "failed $sample/missing.grf, <Auto>"
wait_for "error dialog: Tolvan Error"
# "failed" comes before the dialog, and the missing file never opened.
failed_line=$(grep -nF "failed $sample/missing.grf" "$work/first.log" | cut -d: -f1)
dialog_line=$(grep -nF "error dialog:" "$work/first.log" | cut -d: -f1)
[ "$failed_line" -lt "$dialog_line" ] || fail "the dialog showed before the failure was logged"
if grep -qF "opened $sample/missing.grf" "$work/first.log"; then fail "the missing file opened"; fi
kill -0 "$first_pid" || fail "the first instance ended"
echo "document open: plan.grf, records.dbg and the missing file as expected"
exit 0
