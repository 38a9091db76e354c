#!/usr/bin/env bash
# Whole-process runs of qrlumeno-render on the large-table list report:
# 10,000, 100,000 and 1,000,000 rows into saved pages (QRP), the text export
# (TXT) and the PDF export (PDF); ROWS="10000 100000" runs fewer sizes. Prints one table row per run: rows/s, pages/s, wall time and
# the process's peak resident memory, as the tool's --stats measures them.
#
#   bench/render-bench.sh [BUILD_DIR]     (default build/bench)
#
# The build directory is configured and built in Release with the benchmarks
# on when the tool is not there yet.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
tool="$build/tools/qrlumeno-render"
db="$build/samples/lumeno_demo.db"
report="$root/samples/big_table_list.LMT"

if [[ ! -x "$tool" || ! -f "$db" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUM_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" --target qrlumeno-render sample_database >/dev/null
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C

echo "| rows | output | pages | wall s | rows/s | pages/s | peak memory MiB |"
echo "|---:|---|---:|---:|---:|---:|---:|"
for rows in ${ROWS:-10000 100000 1000000}; do
  for kind in QRP TXT PDF; do
    if [[ $kind == QRP ]]; then target=(--qrp "$out/list.QRP"); else target=(--export "$out/list.$kind"); fi
    stats="$("$tool" "$report" --db "LumenoDemo=$db" --param "rows=$rows" "${target[@]}" --stats 2>&1 >/dev/null | tail -n 1)"
    # pages P, detail records R, wall W s (X pages/s, Y records/s), peak memory M MiB
    if [[ ! $stats =~ ^pages\ ([0-9]+),\ detail\ records\ ([0-9]+),\ wall\ ([0-9.]+)\ s\ \(([0-9.]+)\ pages/s,\ ([0-9]+)\ records/s\),\ peak\ memory\ ([0-9.]+)\ MiB$ ]]; then
      echo "unexpected output: $stats" >&2
      exit 1
    fi
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$rows" "$kind" "${BASH_REMATCH[1]}" "${BASH_REMATCH[3]}" \
      "${BASH_REMATCH[5]}" "${BASH_REMATCH[4]}" "${BASH_REMATCH[6]}"
    rm -f "$out"/list.*
  done
done
