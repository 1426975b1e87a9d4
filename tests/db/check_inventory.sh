#!/usr/bin/env bash
# Compares tests/db/inventory.tsv (one line per column of the inventory's tables:
# schema, table, column, category) with the database named by the PG* variables.
# Reports every missing column and every column whose field category differs; exits 1 then.
# Categories are those of the module's type map: int8ish numeric(1..2,0),
# int16 numeric(3..4,0) or smallint, int32 numeric(5..8,0) or integer, bigint bigint or
# numeric(>=9,0), float numeric with scale > 0 or double precision, datetime timestamp(0),
# string varchar(n), memo text, timestamptz a moment (the module's own queue).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
inventory=${1:-$here/inventory.tsv}
[ -r "$inventory" ] || { echo "$0: cannot read $inventory" >&2; exit 2; }

actual=$(mktemp)
trap 'rm -f "$actual"' EXIT

psql -X -q -v ON_ERROR_STOP=1 -A -t -F $'\t' >"$actual" <<'SQL'
SELECT table_schema, table_name, column_name,
       CASE
         WHEN data_type = 'numeric' AND numeric_precision IS NULL THEN 'numeric'
         WHEN data_type = 'numeric' AND numeric_scale > 0 THEN 'float'
         WHEN data_type = 'numeric' AND numeric_precision <= 2 THEN 'int8ish'
         WHEN data_type = 'numeric' AND numeric_precision <= 4 THEN 'int16'
         WHEN data_type = 'numeric' AND numeric_precision <= 8 THEN 'int32'
         WHEN data_type = 'numeric' THEN 'bigint'
         WHEN data_type = 'smallint' THEN 'int16'
         WHEN data_type = 'integer' THEN 'int32'
         WHEN data_type = 'bigint' THEN 'bigint'
         WHEN data_type = 'double precision' THEN 'float'
         WHEN data_type = 'timestamp without time zone' AND datetime_precision = 0 THEN 'datetime'
         WHEN data_type = 'timestamp with time zone' THEN 'timestamptz'
         WHEN data_type = 'character varying' AND character_maximum_length IS NOT NULL THEN 'string'
         WHEN data_type = 'text' THEN 'memo'
         ELSE data_type || coalesce('(' || datetime_precision || ')', '')
       END || ' ' || CASE WHEN data_type IN ('numeric') THEN
                            format('numeric(%s,%s)', numeric_precision, numeric_scale)
                          WHEN data_type = 'character varying' THEN
                            format('varchar(%s)', character_maximum_length)
                          WHEN data_type LIKE 'timestamp%' THEN
                            format('timestamp(%s)', datetime_precision)
                          ELSE data_type END
  FROM information_schema.columns
 WHERE table_schema IN ('korva', 'korva_fis', 'korva_rh', 'korva_mat', 'korva_ven', 'korva_pcp', 'korva_pec')
SQL

awk -F '\t' '
  NR == FNR { split($4, a, " "); cat[$1 "." $2 "." $3] = a[1]; typ[$1 "." $2 "." $3] = a[2]; next }
  /^[[:space:]]*$/ || /^#/ { next }
  {
    n++
    k = $1 "." $2 "." $3
    if (!(k in cat)) { printf "missing: %s (expected %s)\n", k, $4; bad++ }
    else if (cat[k] != $4) { printf "wrong category: %s: expected %s, found %s (%s)\n", k, $4, cat[k], typ[k]; bad++ }
  }
  END {
    if (bad) { printf "check_inventory: %d of %d columns wrong\n", bad, n; exit 1 }
  }
' "$actual" "$inventory"
