#!/usr/bin/env bash
# Runs one schema test script in a fresh database copied from a template:
#   tests/db/run_sql_test.sh TEMPLATE_DB FILE
# Creates t_<random> from TEMPLATE_DB, runs FILE with psql (ON_ERROR_STOP), drops the
# database again (also on failure or interruption) and exits with psql's status.
# The connection comes from the usual PG* variables.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 TEMPLATE_DB FILE" >&2
  exit 2
fi
template=$1
file=$2
[ -r "$file" ] || { echo "$0: cannot read $file" >&2; exit 2; }

db="t_$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
psql_maint=(psql -X -q -v ON_ERROR_STOP=1 --dbname=postgres)
export PGOPTIONS="${PGOPTIONS:+$PGOPTIONS }-c client_min_messages=warning"

cleanup() {
  "${psql_maint[@]}" -v db="$db" >/dev/null <<'SQL'
DROP DATABASE IF EXISTS :"db" WITH (FORCE);
SQL
}

# CREATE DATABASE ... TEMPLATE fails while another session is connected to the template
# (e.g. a test creating its own copy at the same moment): retry a few times.
created=0
for _ in 1 2 3 4 5 6 7 8 9 10; do
  if err=$("${psql_maint[@]}" -v db="$db" -v tmpl="$template" 2>&1 <<'SQL'
CREATE DATABASE :"db" TEMPLATE :"tmpl";
SQL
  ); then
    created=1
    break
  fi
  case "$err" in
    *"is being accessed by other users"*) sleep 0.$((RANDOM % 9 + 1)) ;;
    *) break ;;
  esac
done
if [ $created -ne 1 ]; then
  printf '%s\n' "$err" >&2
  exit 1
fi
trap cleanup EXIT
trap 'exit 130' INT TERM

# Query results go to /dev/null; errors and failed assertions reach stderr.
psql -X -q -v ON_ERROR_STOP=1 -o /dev/null --dbname="dbname=$db" -f "$file"
status=$?
exit $status
