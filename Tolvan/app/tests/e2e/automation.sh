#!/usr/bin/env bash
# End to end: the real tolvan driven over D-Bus by Debian's python3-dbus (automation_client.py) on a
# private session bus whose services folder starts the build's tolvan --automation (offscreen) at the
# first call, with the sample profile as the user's.
# Usage: automation.sh /path/to/tolvan /path/to/tolvan-sample /path/to/Tolvan.xml
set -euo pipefail
tolvan=${1:?tolvan binary}
sample_tool=${2:?tolvan-sample binary}
interface=${3:?Tolvan.xml}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/sample_session.sh"
sample_session 400
export QT_LOGGING_RULES="tolvan.automation.info=true;tolvan.document.info=true"

mkdir -p "$work/services"
cat >"$work/services/Tolvan.Application.service" <<SERVICE
[D-BUS Service]
Name=Tolvan.Application
Exec=/bin/sh -c 'exec "$tolvan" --automation >>"$work/tolvan.log" 2>&1'
SERVICE
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
status=0
dbus-run-session --config-file="$work/bus.conf" -- /usr/bin/python3 "$(dirname "$0")/automation_client.py" \
    "$work/sample" "$interface" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- tolvan log:"
    cat "$work/tolvan.log" 2>/dev/null || true
fi
if grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/tolvan.log" 2>/dev/null; then
    echo "FAIL: a sanitizer report in the tolvan log"
    cat "$work/tolvan.log"
    status=1
fi
exit "$status"
