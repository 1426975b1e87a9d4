#!/usr/bin/env bash
# db/load with every statement of its sessions logged (log_statement = all and
# log_min_duration_statement = 0, as client options, so that only the loader's own sessions
# log): the server log shows the load but never the role password.
#   tests/db/load_log.sh
# The connection comes from the usual PG* variables (a superuser of the test cluster).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
db="t_load_$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
senha=LOADLOG$(od -An -N11 -tx1 /dev/urandom | tr -d ' \n' | tr 'a-f' 'A-F')
senha=${senha:0:29}
psql_admin=(psql -X -q -A -t -v ON_ERROR_STOP=1 --dbname=postgres)
trap '"${psql_admin[@]}" -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true' EXIT

# With no log collector, a backend's standard error is the log file.
arquivo=$("${psql_admin[@]}" -c "SELECT coalesce(pg_current_logfile(), '/proc/self/fd/2')")
tamanho() { "${psql_admin[@]}" -v a="$arquivo" <<<"SELECT (pg_stat_file(:'a')).size"; }
inicio=$(tamanho)

PGOPTIONS="-c log_statement=all -c log_min_duration_statement=0" KORVA_ROLE_PASSWORD=$senha \
  "$here/db/load" "$db"

fim=$(tamanho)
log=$("${psql_admin[@]}" -v a="$arquivo" -v i="$inicio" -v n="$((fim - inicio))" <<<"SELECT pg_read_file(:'a', :i, :n)")
if ! grep -q "CREATE SCHEMA korva_cripto" <<<"$log"; then
  echo "$0: the load's statements were not logged in $arquivo" >&2
  exit 1
fi
if grep -q "$senha" <<<"$log"; then
  echo "$0: the role password is in the server log:" >&2
  grep -n "$senha" <<<"$log" | sed "s/$senha/<senha>/g" >&2
  exit 1
fi
# The password was stored all the same.
stored=$(psql -X -A -t -v ON_ERROR_STOP=1 --dbname="dbname=$db" -c "SELECT count(*) FROM korva.papel_senha WHERE papel = 'korva_user'")
[ "$stored" = 1 ] || { echo "$0: no key stored for korva_user" >&2; exit 1; }
