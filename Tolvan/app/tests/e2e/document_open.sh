#!/usr/bin/env bash
# End to end, on a private session bus (run under dbus-run-session), offscreen, with the sample profile:
# the first start opens sample/plan.grf; a second start hands over "records.dbg, Sample\Records", a
# third a file that does not exist. The first instance's log names each document with its
# configuration, the last as "failed", and then shows the error dialog.
# Usage: document_open.sh /path/to/tolvan /path/to/tolvan-sample
set -euo pipefail
tolvan=${1:?tolvan binary}
sample_tool=${2:?tolvan-sample binary}
source "$(dirname "$0")/tolvan_process.sh"
source "$(dirname "$0")/sample_session.sh"
sample_session 400
export QT_LOGGING_RULES="tolvan.document.info=true;tolvan.instance.info=true"
sample=$work/sample

(cd "$sample" && exec "$tolvan" plan.grf) >"$work/tolvan.log" 2>&1 &
pid=$!
wait_for 'grep -qF "opened $sample/plan.grf, <Auto>" "$work/tolvan.log"'

(cd "$sample" && timeout 20 "$tolvan" 'records.dbg, Sample\Records') >"$work/second.log" 2>&1 ||
    fail "second start: exit $?"
grep -q "handed over" "$work/second.log" || fail "the second start did not hand over: $(cat "$work/second.log")"
wait_for 'grep -qF "opened $sample/records.dbg, Sample\\Records" "$work/tolvan.log"'

(cd "$sample" && timeout 20 "$tolvan" missing.grf) >"$work/third.log" 2>&1 || fail "third start: exit $?"
wait_for 'grep -qF "failed $sample/missing.grf, <Auto>" "$work/tolvan.log"'
wait_for 'grep -qF "error dialog: Tolvan Error" "$work/tolvan.log"'
# "failed" comes before the dialog, and the missing file never opened.
failed_line=$(grep -nF "failed $sample/missing.grf" "$work/tolvan.log" | cut -d: -f1)
dialog_line=$(grep -nF "error dialog:" "$work/tolvan.log" | cut -d: -f1)
[ "$failed_line" -lt "$dialog_line" ] || fail "the dialog showed before the failure was logged"
if grep -qF "opened $sample/missing.grf" "$work/tolvan.log"; then fail "the missing file opened"; fi
kill -0 "$pid" || fail "the first instance ended"
echo "document open: plan.grf, records.dbg and the missing file as expected"
exit 0
