#!/usr/bin/env bash
# End to end, on a private session bus (run under dbus-run-session), offscreen, with the sample profile:
# "--print-to out.pdf" prints the sample drawing's view into a one-page PDF (the titleblock's header
# with the title and the page, the map drawn below it) and ends with 0; the same start while an
# instance runs prints by itself without handing over; a printer that is neither installed nor a PDF
# file ends with 1 and writes nothing.
# Usage: print_to.sh /path/to/tolvan /path/to/tolvan-sample
set -euo pipefail
tolvan=${1:?tolvan binary}
sample_tool=${2:?tolvan-sample binary}
source "$(dirname "$0")/tolvan_process.sh"
source "$(dirname "$0")/sample_session.sh"
sample_session 2000
export QT_LOGGING_RULES="tolvan.document.info=true;tolvan.instance.info=true"
sample=$work/sample

# print <pdf> <log>: a print-to start on the sample drawing from the sample's folder; its exit code.
print() {
    local code=0
    (cd "$sample" && exec timeout 120 "$tolvan" --print-to "$1" "plan.grf, Sample Network") >"$2" 2>&1 || code=$?
    if grep -qE "Sanitizer|runtime error" "$2"; then fail "a sanitizer reported"; fi
    return "$code"
}

# The fraction of dark pixels in the rows of a page (at 50 dpi) from `from` to `to` (0 to 1, top down).
dark() {
    pdftoppm -r 50 -gray -f 1 -l 1 "$1" "$work/page"
    /usr/bin/python3 - "$work/page-1.pgm" "$2" "$3" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
fields, offset = [], 0
while len(fields) < 4:  # "P5", width, height, maximum; then one blank before the pixels
    while data[offset:offset + 1].isspace():
        offset += 1
    start = offset
    while not data[offset:offset + 1].isspace():
        offset += 1
    fields.append(data[start:offset])
width, height = int(fields[1]), int(fields[2])
pixels = data[offset + 1:]
rows = range(int(height * float(sys.argv[2])), int(height * float(sys.argv[3])))
print(sum(1 for y in rows for v in pixels[y * width:(y + 1) * width] if v < 128) / (width * len(rows)))
EOF
}

print out.pdf "$work/print.log" || fail "print-to: exit $?"
[ -s "$sample/out.pdf" ] || fail "no PDF written"
pages=$(pdfinfo "$sample/out.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "the PDF has $pages pages, not 1"
text=$(pdftotext -layout "$sample/out.pdf" -)
grep -qE "plan +Scale: " <<<"$text" || fail "no title and scale in the header: $text"
grep -qF "Page: 1 of 1" <<<"$text" || fail "no page in the header: $text"
map=$(dark "$sample/out.pdf" 0.1 0.95)
python3 -c "import sys; sys.exit(0 if $map > 0.005 else 1)" || fail "the map is blank ($map dark)"
grep -qF "opened $sample/plan.grf, Sample Network" "$work/print.log" || fail "the drawing was not opened"

# While an instance runs, a print start prints by itself.
(cd "$sample" && exec "$tolvan" plan.grf) >"$work/tolvan.log" 2>&1 &
pid=$!
wait_for 'grep -qF "opened $sample/plan.grf" "$work/tolvan.log"'
print "$work/second.pdf" "$work/second.log" || fail "print-to beside a running instance: exit $?"
[ -s "$work/second.pdf" ] || fail "no PDF beside a running instance"
if grep -q "handed over" "$work/second.log"; then fail "the print was handed over"; fi
if grep -qE "^(Open|Activate)" "$work/tolvan.log"; then fail "the running instance was asked to take the print"; fi

code=0
print nowhere "$work/nowhere.log" || code=$?
[ "$code" = 1 ] || fail "a printer that does not exist: exit $code"
grep -qF '"nowhere" is neither a printer nor a PDF file' "$work/nowhere.log" || fail "no message for it"
[ ! -e "$sample/nowhere" ] || fail "a file was written for it"
echo "print-to: the sample's view in a one-page PDF ($map of the map band dark), also beside a running instance; a bad printer refused"
