#!/usr/bin/env bash
# Peak memory of whole render runs as the row count grows, on SQLite and on
# PostgreSQL: the large-table list report through qrlumeno-render at 10,000,
# 100,000 and 1,000,000 rows into the text export and into saved pages. Data
# sets read their rows in blocks, so the peak should stay flat.
#
#   bench/data_bench_render.sh [BUILD_DIR]     (default build/bench)
#
# PostgreSQL: the server named by LUM_TEST_PGHOST... (see scripts/pg-test-server),
# else a throwaway one started here; without one the PostgreSQL rows are skipped.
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
started=""
cleanup() {
  if [[ -n "${pgdb:-}" ]]; then
    psql -q -h "$LUM_TEST_PGHOST" -p "$LUM_TEST_PGPORT" -U "$LUM_TEST_PGUSER" -d "$LUM_TEST_PGDATABASE" \
      -c "DROP DATABASE IF EXISTS $pgdb WITH (FORCE)" >/dev/null 2>&1 || true
  fi
  [[ -n "$started" ]] && "$root/scripts/pg-test-server" stop "$started" >/dev/null 2>&1 || true
  rm -rf "$out"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C

# The sample's big_table, loaded into a database of its own on the server.
pg_ready=""
if [[ -z "${LUM_TEST_PGHOST:-}" ]] && env_lines="$("$root/scripts/pg-test-server" start 2>/dev/null)"; then
  eval "$env_lines"
  started="$LUM_TEST_PGDIR"
fi
if [[ -n "${LUM_TEST_PGHOST:-}" ]]; then
  pgdb="lum_render_bench_$$"
  psql_db() { psql -q -v ON_ERROR_STOP=1 -h "$LUM_TEST_PGHOST" -p "$LUM_TEST_PGPORT" -U "$LUM_TEST_PGUSER" -d "$1" "${@:2}"; }
  if psql_db "$LUM_TEST_PGDATABASE" -c "CREATE DATABASE $pgdb" && psql_db "$pgdb" <<'SQL'
CREATE TABLE big_table (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, amount DOUBLE PRECISION,
                        quantity INTEGER, created TIMESTAMP, flag BOOLEAN);
INSERT INTO big_table
SELECT i, 'Row ' || i || ' ' || substr('abcdefghijklmnopqrstuvwxyz', i % 26 + 1, 5),
       CASE WHEN i % 101 = 0 THEN NULL ELSE (i::bigint * 7919 % 100000) / 100.0 END, i * 31 % 1000,
       timestamp '2020-01-01' + (i % 1461) * interval '1 day' + (i % 86400) * interval '1 second', i % 2 = 1
FROM generate_series(1, 1000000) i;
ANALYZE big_table;
SQL
  then
    mkdir -p "$out/config/QReportLumeno"
    printf '[LumenoDemo]\nDriver=QPSQL\nDatabase=%s\nHost=%s\nPort=%s\nUser=%s\n' \
      "$pgdb" "$LUM_TEST_PGHOST" "$LUM_TEST_PGPORT" "$LUM_TEST_PGUSER" >"$out/config/QReportLumeno/aliases.ini"
    pg_ready=1
  fi
fi

echo "| engine | rows | output | wall s | peak memory MiB |"
echo "|---|---:|---|---:|---:|"
for engine in SQLite PostgreSQL; do
  if [[ $engine == PostgreSQL && -z "$pg_ready" ]]; then
    echo "| PostgreSQL | - | - | - | skipped: no server |"
    continue
  fi
  for rows in 10000 100000 1000000; do
    for kind in TXT QRP; do
      if [[ $kind == QRP ]]; then target=(--qrp "$out/list.QRP"); else target=(--export "$out/list.TXT"); fi
      if [[ $engine == SQLite ]]; then
        source=(--db "LumenoDemo=$db")
        stats="$("$tool" "$report" "${source[@]}" --param "rows=$rows" "${target[@]}" --stats 2>&1 >/dev/null | tail -n 1)"
      else
        stats="$(XDG_CONFIG_HOME="$out/config" "$tool" "$report" --param "rows=$rows" "${target[@]}" --stats 2>&1 >/dev/null | tail -n 1)"
      fi
      if [[ ! $stats =~ wall\ ([0-9.]+)\ s.*peak\ memory\ ([0-9.]+)\ MiB$ ]]; then
        echo "unexpected output: $stats" >&2
        exit 1
      fi
      printf '| %s | %s | %s | %s | %s |\n' "$engine" "$rows" "$kind" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
      rm -f "$out"/list.*
    done
  done
done
