#!/usr/bin/env bash
# Whole-process runs of qrlumeno-render on the large-table list report
# (samples/big_table_list.LMT, 58 rows an A4 page) against the floor, the
# plain Qt program bench/list_floor that reads the same rows with QSqlQuery
# and draws the same pages with QPainter. For 10,000, 100,000 and 1,000,000
# rows it runs:
#   QRP  qrlumeno-render --qrp     against the floor drawing onto QPdfWriter
#   PDF  qrlumeno-render --print   (the PDF file printer) against the same
#   PDF  qrlumeno-render --export  (the PDF export) against the same
#   TXT  qrlumeno-render --export  against the floor writing a text file
# and prints one table row each: the floor's and our wall time (the best of
# REPEAT runs, ours and the floor's taken in turn), their ratio with the
# target, and the peak resident memory of both processes.
#
#   bench/render-bench.sh [BUILD_DIR]     (default build/bench)
#
# ROWS="10000 100000" limits the sizes; REPEAT=N sets the runs per size
# (default 3, and 1 for 1,000,000 rows). The build directory is configured
# and built in Release with the benchmarks on when a program is missing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
tool="$build/tools/qrlumeno-render"
floor="$build/bench/list_floor"
db="$build/samples/lumeno_demo.db"
report="$root/samples/big_table_list.LMT"

if [[ ! -x "$tool" || ! -x "$floor" || ! -f "$db" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUM_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" --target qrlumeno-render list_floor sample_database >/dev/null
fi
if [[ ! -x /usr/bin/time ]]; then
  echo "render-bench: /usr/bin/time is missing (scripts/install-deps installs it)" >&2
  exit 1
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C

# run NAME COMMAND...: runs the command once; sets wall (seconds), peak (MiB)
# and pages (from the program's last line on standard error).
run() {
  local name=$1
  shift
  local start end
  start=$(date +%s%N)
  if ! /usr/bin/time -f '%M' -o "$out/$name.rss" "$@" 2>"$out/$name.err" >/dev/null; then
    echo "render-bench: $name failed:" >&2
    cat "$out/$name.err" >&2
    exit 1
  fi
  end=$(date +%s%N)
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  peak=$(awk '{ printf "%.1f", $1 / 1024 }' "$out/$name.rss")
  pages=$(sed -n 's/^pages \([0-9]*\),.*/\1/p' "$out/$name.err" | tail -n 1)
  rm -f "$out"/result.*
}

# best NAME REPEAT COMMAND...: the shortest wall time of REPEAT runs and the
# largest peak, as best_wall, best_peak and best_pages.
declare -A best_wall best_peak best_pages
keep() {
  local name=$1
  if [[ -z "${best_wall[$name]:-}" ]] || awk -v a="$wall" -v b="${best_wall[$name]}" 'BEGIN { exit !(a < b) }'; then
    best_wall[$name]=$wall
  fi
  if [[ -z "${best_peak[$name]:-}" ]] || awk -v a="$peak" -v b="${best_peak[$name]}" 'BEGIN { exit !(a > b) }'; then
    best_peak[$name]=$peak
  fi
  best_pages[$name]=$pages
}

row() {
  local rows=$1 kind=$2 floorName=$3 oursName=$4 target=$5
  local ratio verdict
  ratio=$(awk -v a="${best_wall[$oursName]}" -v b="${best_wall[$floorName]}" 'BEGIN { printf "%.2f", a / b }')
  verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t ? "yes" : "no") }')
  if [[ "${best_pages[$oursName]}" != "${best_pages[$floorName]}" ]]; then
    echo "render-bench: $kind at $rows rows made ${best_pages[$oursName]} pages, the floor ${best_pages[$floorName]}" >&2
    exit 1
  fi
  printf '| %s | %s | %s | %s | %s | %sx | <= %sx %s | %s | %s |\n' "$rows" "$kind" "${best_pages[$oursName]}" \
    "${best_wall[$floorName]}" "${best_wall[$oursName]}" "$ratio" "$target" "$verdict" \
    "${best_peak[$floorName]}" "${best_peak[$oursName]}"
}

echo "| rows | output | pages | floor s | ours s | ours / floor | target met | floor MiB | ours MiB |"
echo "|---:|---|---:|---:|---:|---:|---|---:|---:|"
for rows in ${ROWS:-10000 100000 1000000}; do
  repeat=${REPEAT:-$([[ $rows -ge 1000000 ]] && echo 1 || echo 3)}
  best_wall=() best_peak=() best_pages=()
  ours=("$tool" "$report" --db "LumenoDemo=$db" --param "rows=$rows" --stats)
  for ((i = 0; i < repeat; ++i)); do
    run floor-pdf "$floor" --db "$db" --rows "$rows" --pdf "$out/result.pdf"; keep floor-pdf
    run qrp "${ours[@]}" --qrp "$out/result.QRP"; keep qrp
    run pdf "${ours[@]}" --print "$out/result.pdf"; keep pdf
    run pdfexport "${ours[@]}" --export "$out/result.pdf"; keep pdfexport
    run floor-txt "$floor" --db "$db" --rows "$rows" --txt "$out/result.txt"; keep floor-txt
    run txt "${ours[@]}" --export "$out/result.TXT"; keep txt
  done
  row "$rows" QRP floor-pdf qrp 1.2
  row "$rows" "PDF (printed)" floor-pdf pdf 1.5
  row "$rows" "PDF (export)" floor-pdf pdfexport 1.5
  row "$rows" TXT floor-txt txt 1.0
done
