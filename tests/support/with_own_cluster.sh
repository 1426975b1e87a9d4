#!/usr/bin/env bash
# with_own_cluster.sh ROLE_PASSWORD TEMPLATE COMMAND...: runs COMMAND against a PostgreSQL
# cluster of its own, for tests that stop and start the server: the run's shared cluster must
# not go away under the other tests. The cluster listens on a Unix socket in a private folder
# only, holds TEMPLATE (schema and demo plant, loaded with the role password given), and is
# removed afterwards whatever happens. COMMAND finds it through the PG* variables, and the
# server's control through KORVA_PG_CTL, KORVA_PG_DATA and KORVA_PG_OPCOES (run pg_ctl as the
# owner of KORVA_PG_DATA). As root the server runs as the postgres user.
set -euo pipefail
senha_papel=$1
template=$2
shift 2
repo=$(cd "$(dirname "$0")/../.." && pwd)

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] || bindir=$(pg_config --bindir)
dir=$(mktemp -d /tmp/korva-cluster.XXXXXX)
como=()
if [ "$(id -u)" = 0 ]; then
  chown postgres "$dir"
  como=(runuser -u postgres --)
fi
parar() {
  "${como[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap parar EXIT

"${como[@]}" "$bindir/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
opcoes="-c port=5432 -c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c max_connections=40"
"${como[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -o "$opcoes" -w start >/dev/null

unset PGPASSWORD PGDATABASE PGSERVICE PGSERVICEFILE PGPASSFILE PGHOSTADDR
export PGHOST=$dir PGPORT=5432 PGUSER=postgres
KORVA_ROLE_PASSWORD=$senha_papel "$repo/db/load" "$template" --demo
export KORVA_TEST_TEMPLATE=$template KORVA_PG_CTL=$bindir/pg_ctl KORVA_PG_DATA=$dir/data KORVA_PG_OPCOES=$opcoes
export KORVA_PG_LOG=$dir/server.log
set +e
"$@"
status=$?
set -e
[ $status = 0 ] || { echo "--- server log" >&2; tail -n 40 "$dir/server.log" >&2; }
exit $status
