#!/usr/bin/env bash
# End to end, on a private session bus (run under dbus-run-session), offscreen: the real binary opens the
# sample drawing under its profile in a map view, stays up, and on SIGTERM closes its windows and ends
# with exit code 0 and nothing from a sanitizer; the view stored its zoom on the way out.
# Usage: terminate.sh /path/to/tolvan /path/to/tolvan-sample
set -euo pipefail
tolvan=${1:?tolvan binary}
sample_tool=${2:?tolvan-sample binary}
work=$(mktemp -d)
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- log:"; cat "$work/tolvan.log" || true; exit 1; }

source "$(dirname "$0")/sample_session.sh"
sample_session 2000
export QT_LOGGING_RULES="tolvan.document.info=true"
atb_before=$(md5sum "$work/sample/plan.atb" | cut -d' ' -f1)

"$tolvan" "$work/sample/plan.grf" >"$work/tolvan.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    grep -qF "opened $work/sample/plan.grf" "$work/tolvan.log" && break
    kill -0 "$pid" 2>/dev/null || fail "tolvan ended before the drawing opened"
    sleep 0.1
done
grep -qF "opened $work/sample/plan.grf" "$work/tolvan.log" || fail "the drawing did not open"
sleep 3
kill -0 "$pid" 2>/dev/null || fail "tolvan did not stay up"
kill -TERM "$pid"
code=0
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "tolvan did not end within 30 s of SIGTERM"
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code after SIGTERM"
if grep -qE "Sanitizer|runtime error|LeakSanitizer" "$work/tolvan.log"; then fail "a sanitizer reported"; fi
grep -qF "closed $work/sample/plan.grf" "$work/tolvan.log" || fail "the document did not close"
atb_after=$(md5sum "$work/sample/plan.atb" | cut -d' ' -f1)
[ "$atb_before" != "$atb_after" ] || fail "the view did not store its zoom in the attribute header"
echo "terminate: tolvan stayed up on the sample and ended cleanly on SIGTERM"
