#!/usr/bin/env bash
# The script engine against Perl 5 as the reference tree-walking
# interpreter: each program of bench/vbscript/ runs as VBScript through the
# engine (vbscript_bench, Google Benchmark) and as the same Perl script
# (timed inside the script); each side counts its best of seven runs, so that
# a busy machine disturbs the comparison least. Prints one table row per
# program with both times and their ratio, then the parse benchmark.
#
#   bench/vbscript-bench.sh [BUILD_DIR]     (default build/bench)
#
# The build directory is configured and built in Release with the
# benchmarks on when the program is not there yet.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
program="$build/bench/vbscript_bench"
scripts="$root/bench/vbscript"

if [[ ! -x "$program" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUM_BUILD_BENCH=ON -DLUM_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target vbscript_bench >/dev/null
fi
export QT_QPA_PLATFORM=offscreen LC_ALL=C

csv="$("$program" --benchmark_format=csv --benchmark_repetitions=7 --benchmark_min_time=0.01 2>/dev/null)"
# The best real time in milliseconds of one benchmark's runs.
engine_ms() {
  awk -F, -v name="\"$1\"" '$1 == name && (best == "" || $3 < best) { best = $3 } END { printf "%.1f", best }' <<<"$csv"
}
perl_ms() {
  local best=""
  for _ in 1 2 3 4 5 6 7; do
    local t
    t="$(perl "$scripts/$1.pl" | awk '{ printf "%.1f", $1 * 1000 }')"
    if [[ -z "$best" ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$t"; fi
  done
  echo "$best"
}

echo "$(perl -e 'printf "perl %vd", $^V') on $(uname -m), $(nproc) cores"
echo
echo "| program | VBScript ms | Perl ms | VBScript / Perl |"
echo "|---|---:|---:|---:|"
while read -r script bench title; do
  e="$(engine_ms "$bench")"
  p="$(perl_ms "$script")"
  printf '| %s | %s | %s | %s |\n' "$title" "$e" "$p" "$(awk -v e="$e" -v p="$p" 'BEGIN { printf "%.2f", e / p }')"
done <<'LIST'
arith BM_ArithmeticLoop5M 5,000,000-iteration arithmetic loop
fib BM_RecursiveFibonacci25 recursive Fibonacci(25)
strings BM_BuildAndJoin100kStrings building and joining 100,000 strings
words BM_SplitAndCountWords1MB splitting 1 MB of text, counting words with InStr/Mid
props BM_HostPropertyReadsAndWrites1M 1,000,000 property reads and writes on a host object
LIST
echo
echo "Parsing a 10,000-line script: $(engine_ms BM_Parse10000Lines) ms"
