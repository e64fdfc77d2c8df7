# Sourced by the end-to-end scripts that keep one tolvan process running at a time: a scratch folder $work
# that goes at the exit with the process ($pid) if it still runs, the failure that shows every log in
# $work (the running process's is $work/tolvan.log), the wait for a condition while it runs, and its end
# on SIGTERM.
work=$(mktemp -d)
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    local log
    for log in "$work"/*.log; do
        [ -e "$log" ] || continue
        echo "--- $(basename "$log"):"
        cat "$log" || true
    done
    exit 1
}
wait_for() {  # a condition (a shell command), up to 60 s, while tolvan runs
    for _ in $(seq 1 600); do
        eval "$1" && return 0
        kill -0 "$pid" 2>/dev/null || fail "tolvan ended while waiting for: $1"
        sleep 0.1
    done
    fail "never true: $1"
}
# SIGTERM, then an exit code of 0 within 30 s and nothing from a sanitizer.
terminate() {
    kill -TERM "$pid"
    for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "tolvan did not end within 30 s of SIGTERM"
    local code=0
    wait "$pid" || code=$?
    pid=""
    [ "$code" -eq 0 ] || fail "exit code $code after SIGTERM"
    if grep -qE "Sanitizer|runtime error" "$work/tolvan.log"; then fail "a sanitizer reported"; fi
}
