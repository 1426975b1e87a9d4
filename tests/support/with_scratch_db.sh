#!/usr/bin/env bash
# with_scratch_db.sh TEMPLATE COMMAND...: runs COMMAND with PGDATABASE set to a fresh clone of
# TEMPLATE, and drops the clone afterwards whatever happens.
set -euo pipefail
template=$1
shift
db="t_$(date +%s%N)_$$"
psql -X -q -d postgres -v ON_ERROR_STOP=1 -c "CREATE DATABASE $db TEMPLATE $template" >/dev/null
trap 'psql -X -q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true' EXIT
PGDATABASE=$db "$@"
