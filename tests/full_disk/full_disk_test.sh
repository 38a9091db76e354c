#!/bin/bash
# Every output road on a file system that is full: the run fails (non-zero
# status, "No space left on device" on standard error), the file that was
# under the output name is byte for byte what it was, and nothing else is
# left beside it. The roads: the text, CSV and HTML exports, page files
# (JPEG, HTML pages, --png), saved pages,
# pages spilled to the temporary folder, reports saved as text and binary,
# and a report printed to the PDF printer by the program.
#
# It needs a small tmpfs of its own: mounted in a private mount namespace
# (as root, or as a user namespace's root where those are allowed). Where no
# tmpfs can be mounted it is skipped with the reason (status 77).
#
# full_disk_test.sh RENDER_TOOL SAMPLES_DIR SAMPLE_DATABASE [PROGRAM]
set -u

tool=$1
samples=$2
database=$3
program=${4:-}

skip() {
    echo "SKIPPED: $*"
    exit 77
}

# A private mount namespace, so the tmpfs goes with this process whatever
# happens to it.
if [ "${LUM_FULL_DISK_NAMESPACE:-}" != 1 ]; then
    export LUM_FULL_DISK_NAMESPACE=1
    if command -v unshare >/dev/null; then
        if [ "$(id -u)" = 0 ] && unshare --mount --propagation private true 2>/dev/null; then
            exec unshare --mount --propagation private "$0" "$@"
        elif unshare --user --map-root-user --mount true 2>/dev/null; then
            exec unshare --user --map-root-user --mount "$0" "$@"
        fi
    fi
    [ "$(id -u)" = 0 ] || skip "no mount namespace can be made here and the test does not run as root"
fi

work=$(mktemp -d) || skip "no temporary folder"
full=$work/full
mkdir "$full"
cleanup() {
    umount "$full" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=512k tmpfs "$full" 2>"$work/mount.err"; then
    skip "cannot mount a tmpfs: $(cat "$work/mount.err")"
fi

cp "$samples/customer_list.LMT" "$samples/lumeno_demo.LMD" "$work/" || exit 1
cd "$work" || exit 1
export QT_QPA_PLATFORM=offscreen LC_ALL=C LANG=C
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache TMPDIR=$work
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Fills the tmpfs but for one page (4 KiB): less than any of the outputs.
fill() {
    rm -f "$full/.fill"
    sync
    local free
    free=$(stat -f -c '%a*%S' "$full")
    head -c $((free - 4096)) /dev/zero >"$full/.fill"
}

# road NAME OLD_FILE COMMAND...: OLD_FILE is made with known contents, the
# disk is filled, the command must fail with the reason and leave OLD_FILE
# and its folder as they were.
road() {
    local name=$1 old=$2
    shift 2
    local folder
    folder=$(dirname "$old")
    find "$full" -mindepth 1 -maxdepth 1 ! -name .fill -exec rm -rf {} +
    mkdir -p "$folder"
    printf 'the %s that was there before\n' "$name" >"$old"
    local before listing
    before=$(sha1sum <"$old")
    fill
    listing=$(ls -A "$folder")
    "$@" >"$work/stdout" 2>"$work/stderr"
    local status=$?
    if [ "$status" -eq 0 ]; then
        fail "$name: exit status 0 on a full disk"
    elif ! grep -q "No space left on device" "$work/stderr"; then
        fail "$name: the message does not give the reason: $(head -c 300 "$work/stderr")"
    fi
    [ "$(sha1sum <"$old")" = "$before" ] || fail "$name: the old file changed"
    [ "$(ls -A "$folder")" = "$listing" ] || fail "$name: files were left: $(ls -A "$folder" | tr '\n' ' ')"
    echo "checked: $name (status $status)"
}

run=("$tool" "$work/customer_list.LMT" --db "LumenoDemo=$database")

# Each road works where there is room, and its output is larger than the
# room left on the full disk.
for out in room.TXT room.CSV room.HTM; do
    "${run[@]}" --export "$work/$out" || fail "export $out with room"
done
"${run[@]}" --qrp "$work/room.QRP" || fail "saved pages with room"
"${run[@]}" --save "$work/room.LMT" || fail "saving the report with room"
for out in room.TXT room.CSV room.HTM room.QRP room.LMT; do
    [ "$(stat -c %s "$work/$out")" -gt 4096 ] || fail "$out is too small to overflow the full disk"
done

road "text export" "$full/out.TXT" "${run[@]}" --export "$full/out.TXT"
road "CSV export" "$full/out.CSV" "${run[@]}" --export "$full/out.CSV"
road "HTML export" "$full/out.HTM" "${run[@]}" --export "$full/out.HTM"
road "saved pages" "$full/out.QRP" "${run[@]}" --qrp "$full/out.QRP"
road "report as text" "$full/out.LMT" "${run[@]}" --save "$full/out.LMT"
road "report as binary" "$full/out.LMR" "${run[@]}" --save "$full/out.LMR"
# Outputs of one file per page: the old page 1 stays, no page is left.
road "JPEG page files" "$full/pages0001.jpg" "${run[@]}" --export "$full/pages.jpg"
road "HTML page files" "$full/pages0001.htm" "${run[@]}" --export "$full/pages.htm" --filter "HTML Document"
road "PNG pages" "$full/pages0001.png" "${run[@]}" --png "$full/pages.png"
# The pages spill to the temporary folder beyond 100000 bytes; the output
# itself is on a disk with room.
road "pages spilled to a full temporary folder" "$full/spill/old" \
    env TMPDIR="$full/spill" "${run[@]}" --qrp "$work/spilled.QRP"
[ -e "$work/spilled.QRP" ] && fail "saved pages were written although their spill file failed"

if [ -n "$program" ]; then
    # Without printers the program prints to PDF files in the user's data folder.
    road "printing to a PDF file" "$full/data/qrlumeno/printed/old.pdf" \
        env XDG_DATA_HOME="$full/data" "$program" /PRINT "$work/customer_list.LMT"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures road(s) lost or truncated a file on a full disk"
    exit 1
fi
echo "every road failed cleanly and kept the old file"
