#!/usr/bin/env bash
# End to end in a virtual X display (run under dbus-run-session and xvfb-run), with the sample profile:
# the real binary on the sample drawing, driven through XTest like a user. A right drag zooms to its
# window, the wheel pans a line, a left click zooms out at the point (the starting mode), a double
# click zooms out twice, the "Command" popup switches to Select Item, and a click on the drawing
# offers an element in "Verify Select", which Esc dismisses. The map view reports what it did on the
# "tolvan.mapview" logging category.
# Usage: navigate.sh /path/to/tolvan /path/to/tolvan-sample /path/to/xkeys.py
set -euo pipefail
tolvan=${1:?tolvan binary}
sample_tool=${2:?tolvan-sample binary}
xkeys=${3:?xkeys.py}
source "$(dirname "$0")/tolvan_process.sh"
count() { grep -c -- "$1" "$work/tolvan.log" || true; }
# The width of the view after the last zoom or pan: "zoomed to l,b,r,t" or "panned to l,b,r,t".
last_extent() { grep -oE "(zoomed|panned) to -?[0-9]+,-?[0-9]+,-?[0-9]+,-?[0-9]+" "$work/tolvan.log" | tail -1 | sed 's/.* to //'; }
width_of() { echo "$1" | awk -F, '{ print $3 - $1 }'; }
keys() { python3 "$xkeys" "$@"; }

source "$(dirname "$0")/sample_session.sh"
sample_session 400
[ -n "${DISPLAY:-}" ] || fail "no X display: run under xvfb-run"
unset QT_QPA_PLATFORM
export QT_LOGGING_RULES="tolvan.document.info=true;tolvan.mapview.info=true"

"$tolvan" "$work/sample/plan.grf" >"$work/tolvan.log" 2>&1 &
pid=$!
wait_for 'grep -qF "opened $work/sample/plan.grf" "$work/tolvan.log"'
wait_for '[ "$(count "map view at")" -gt 0 ]'
read -r x y w h < <(grep -oE "map view at -?[0-9]+,-?[0-9]+ size [0-9]+x[0-9]+" "$work/tolvan.log" | tail -1 |
    sed -E 's/map view at (-?[0-9]+),(-?[0-9]+) size ([0-9]+)x([0-9]+)/\1 \2 \3 \4/')
[ "$w" -gt 200 ] && [ "$h" -gt 200 ] || fail "the map view is too small: ${w}x${h}"
cx=$((x + w / 2))
cy=$((y + h / 2))
# A key press hides the splash screen (the press that does is swallowed); Shift does nothing else.
keys Shift

# A right drag of ten moves: a zoom window, no popup.
zooms=$(count "zoomed to")
keys "rdrag:$((cx - 100)),$((cy - 70)),$((cx + 100)),$((cy + 70))"
wait_for '[ "$(count "zoomed to")" -gt '"$zooms"' ]'
[ "$(count "popup 134")" -eq 0 ] || fail "the right drag opened the Command popup"
zoomed=$(last_extent)

# One wheel notch towards the user: a line down, only the strip drawn.
pans=$(count "panned to")
keys "wheel:$cx,$cy,down"
wait_for '[ "$(count "panned to")" -gt '"$pans"' ]'
[ "$(width_of "$(last_extent)")" -eq "$(width_of "$zoomed")" ] || fail "the pan changed the scale"
grep -qE "strip [0-9]+x[0-9]+ requested" "$work/tolvan.log" || fail "the pan requested no strip"

# Zoom out at the point (the starting mode): twice as wide; a double click: two steps (the press and
# the double click).
before=$(width_of "$(last_extent)")
zooms=$(count "zoomed to")
keys "click:$cx,$cy"
wait_for '[ "$(count "zoomed to")" -gt '"$zooms"' ]'
after=$(width_of "$(last_extent)")
[ $((after * 10)) -gt $((before * 19)) ] && [ $((after * 10)) -lt $((before * 21)) ] ||
    fail "a zoom-out click made the view $after wide from $before"
zooms=$(count "zoomed to")
keys "dclick:$cx,$cy"
wait_for '[ "$(count "zoomed to")" -ge '"$((zooms + 2))"' ]'

# The Command popup from a right click; its first item, Select Item, by the keyboard.
keys "rclick:$cx,$cy"
wait_for '[ "$(count "popup 134")" -gt 0 ]'
keys sleep:0.5 Down Return
wait_for 'grep -q "popup 134 chose 32775" "$work/tolvan.log"'

# Clicks over the drawing until one lands on an element: its candidate in Verify Select, then Esc.
found=""
for dy in 0 -40 40 -80 80; do
    for dx in 0 -60 60 -120 120 -180 180; do
        asked=$(( $(count "no candidate") + $(count "candidate Gr#") ))
        keys "click:$((cx + dx)),$((cy + dy))"
        wait_for '[ $(( $(count "no candidate") + $(count "candidate Gr#") )) -gt '"$asked"' ]'
        if [ "$(count "candidate Gr#")" -gt 0 ]; then found=yes; break 2; fi
    done
done
[ -n "$found" ] || fail "no click found an element"
wait_for '[ "$(count "popup 135")" -gt 0 ]'
keys sleep:0.5 Escape
wait_for 'grep -q "popup 135 chose 0" "$work/tolvan.log"'

kill -TERM "$pid"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "tolvan did not end within 30 s of SIGTERM"
code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code after SIGTERM"
if grep -qE "Sanitizer|runtime error" "$work/tolvan.log"; then fail "a sanitizer reported"; fi
echo "navigate: zoom window, pan, zoom-out clicks, the Command popup and a pick in the real binary"
exit 0
