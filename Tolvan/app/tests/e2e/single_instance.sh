#!/usr/bin/env bash
# End to end, on a private session bus (run under dbus-run-session), offscreen: a second start of the
# real binary, without a file and with a relative file from another folder, hands over to the first
# and exits 0 without a window; the first logs the absolute path and keeps the name.
# Usage: single_instance.sh /path/to/tolvan
set -euo pipefail
tolvan=${1:?tolvan binary}
source "$(dirname "$0")/tolvan_process.sh"
source "$(dirname "$0")/sample_session.sh"
private_session
mkdir -p "$work/other"
# A configuration exists and tips are off, so the first start asks nothing.
printf '[Tolvan]\nConfiguration Names=Test\n\n[Tip]\nStartUp=1\n' >"$XDG_CONFIG_HOME/ZEB/Tolvan.ini"

owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner string:Tolvan.Application 2>/dev/null | sed -n 's/.*string "\(.*\)"/\1/p'
}

QT_LOGGING_RULES="tolvan.instance.info=true" "$tolvan" >"$work/tolvan.log" 2>&1 &
pid=$!
wait_for '[ -n "$(owner)" ]'
first_owner=$(owner)
[ -n "$first_owner" ] || fail "the first instance never took the name"

# A second start without a file: Activate.
QT_LOGGING_RULES="tolvan.instance.info=true" timeout 20 "$tolvan" >"$work/second.log" 2>&1 || fail "second start: exit $?"
grep -q "handed over" "$work/second.log" || fail "the second start did not hand over: $(cat "$work/second.log")"
wait_for 'grep -q "Activate" "$work/tolvan.log"'

# A relative file with a configuration, from another folder: Open with the absolute path.
(cd "$work/other" && timeout 20 "$tolvan" "rel.grf, Sample Network" >"$work/third.log" 2>&1) || fail "third start: exit $?"
wait_for 'grep -qF "Open $work/other/rel.grf, Sample Network" "$work/tolvan.log"'

# The later starts showed nothing of their own: no frame, so no splash either.
for log in second third; do
    if grep -q "propagateSizeHints\|raise()" "$work/$log.log"; then fail "the $log start showed a window"; fi
done
[ "$(owner)" = "$first_owner" ] || fail "the name changed hands"
kill -0 "$pid" || fail "the first instance ended"
echo "single instance: the later starts handed over"
exit 0
