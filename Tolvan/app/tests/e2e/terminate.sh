#!/usr/bin/env bash
# End to end, on a private session bus (run under dbus-run-session), offscreen: the real binary opens the
# sample drawing under its profile in a map view, stays up, and on SIGTERM closes its windows and ends
# with exit code 0 and nothing from a sanitizer; the view stored its zoom on the way out.
# Usage: terminate.sh /path/to/tolvan /path/to/tolvan-sample
set -euo pipefail
tolvan=${1:?tolvan binary}
sample_tool=${2:?tolvan-sample binary}
source "$(dirname "$0")/tolvan_process.sh"
source "$(dirname "$0")/sample_session.sh"
sample_session 2000
export QT_LOGGING_RULES="tolvan.document.info=true"
atb_before=$(md5sum "$work/sample/plan.atb" | cut -d' ' -f1)

"$tolvan" "$work/sample/plan.grf" >"$work/tolvan.log" 2>&1 &
pid=$!
wait_for 'grep -qF "opened $work/sample/plan.grf" "$work/tolvan.log"'
sleep 3
kill -0 "$pid" 2>/dev/null || fail "tolvan did not stay up"
terminate
grep -qF "closed $work/sample/plan.grf" "$work/tolvan.log" || fail "the document did not close"
atb_after=$(md5sum "$work/sample/plan.atb" | cut -d' ' -f1)
[ "$atb_before" != "$atb_after" ] || fail "the view did not store its zoom in the attribute header"
echo "terminate: tolvan stayed up on the sample and ended cleanly on SIGTERM"
