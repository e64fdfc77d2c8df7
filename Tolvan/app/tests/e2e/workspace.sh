#!/usr/bin/env bash
# End to end, on a private session bus (run under dbus-run-session), offscreen, with the sample profile and
# a fresh data folder: the real binary makes ZEB/Tolvan/Tolvan.brs there with its "Queries" folder, opens
# sample/plan.grf, and on SIGTERM saves the drawing's cache into the browser file and the Browse bar's
# height into the profile. A second start over a damaged browser file copies it aside to
# "Tolvan.brs.damaged" before its exit save replaces it; a SIGTERM while its message box is up still
# ends it.
# Usage: workspace.sh /path/to/tolvan /path/to/tolvan-sample
set -euo pipefail
tolvan=${1:?tolvan binary}
sample_tool=${2:?tolvan-sample binary}
source "$(dirname "$0")/tolvan_process.sh"
source "$(dirname "$0")/sample_session.sh"
sample_session 400
export QT_LOGGING_RULES="tolvan.document.info=true"
browser=$XDG_DATA_HOME/ZEB/Tolvan/Tolvan.brs
profile=$XDG_CONFIG_HOME/ZEB/Tolvan.ini
[ ! -e "$XDG_DATA_HOME/ZEB" ] || fail "the data folder is not fresh"

"$tolvan" "$work/sample/plan.grf" >"$work/tolvan.log" 2>&1 &
pid=$!
wait_for '[ -s "$browser" ]'
grep -aq "Queries" "$browser" || fail "the new browser file has no Queries folder"
wait_for 'grep -qF "opened $work/sample/plan.grf" "$work/tolvan.log"'
terminate
grep -aqF "$work/sample/plan.grf" "$browser" || fail "the drawing's cache is not in the browser file"
grep -aq "Queries" "$browser" || fail "the saved browser file lost its Queries folder"
grep -q "^BrowseHeight=245" "$profile" || fail "the Browse bar did not keep its height: $(grep -i browse "$profile")"

# A damaged file: reported, copied aside, and only then replaced by what was read.
printf 'not a browser file' >"$browser"
"$tolvan" >"$work/tolvan.log" 2>&1 &
pid=$!
wait_for '[ -e "$browser.damaged" ]'
terminate
[ "$(cat "$browser.damaged")" = "not a browser file" ] || fail "the damaged copy differs from the damaged file"
grep -aq "Tolvan Browser" "$browser" || fail "the exit save did not replace the damaged file with what was read"
echo "workspace: Tolvan.brs made, the cache kept at the end, a damaged file copied aside"
exit 0
