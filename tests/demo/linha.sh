#!/usr/bin/env bash
# The demo's line (scripts/lib/linha.sh) on a scratch copy of the demo plant, with the built
# station, reader and traceability simulators as processes of their own:
# - the next readings the demo suggests are read from the database, before and after the run;
# - the line's scale weighs each carcass before its first half is read, so every label the
#   station prints carries the half's weight;
# - linha_encerrar gives the workstation back the reader it had, and a reader that cannot be
#   given back is said (and kept for the next scripts/demo, which gives it back).
#
#   tests/demo/linha.sh REPO BUILD_DIR TEMPLATE
#
# The connection comes from the usual PG* variables (a superuser of the test cluster);
# KORVA_ROLE_PASSWORD is the test role password.
set -uo pipefail
repo=$1
build=$2
template=$3
[ -n "${KORVA_ROLE_PASSWORD:-}" ] || { echo "$0: KORVA_ROLE_PASSWORD is not set" >&2; exit 1; }

sufixo=$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')
db="t_linha_$sufixo"
login="linha_$sufixo"
senha="s$sufixo"
work=$(mktemp -d "${TMPDIR:-/tmp}/korva-linha.XXXXXX")
psql_admin=(psql -X -q -A -t -v ON_ERROR_STOP=1 --dbname=postgres)
limpar() {
  [ -n "${pid_estacao:-}" ] && kill "$pid_estacao" 2>/dev/null
  [ -n "${pid_roteiro:-}" ] && kill "$pid_roteiro" 2>/dev/null
  [ -n "${linha_fd:-}" ] && linha_encerrar >/dev/null 2>&1
  "${psql_admin[@]}" -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" -c "DROP ROLE IF EXISTS $login" \
    >/dev/null 2>&1
  rm -rf "$work"
}
trap limpar EXIT

falhas=0
falha() {
  echo "FAIL: $*"
  falhas=$((falhas + 1))
}
confere() {  # confere WHAT GOT WANT
  if [ "$2" = "$3" ]; then echo "ok: $1"; else falha "$1: '$2', expected '$3'"; fi
}

"${psql_admin[@]}" -c "CREATE DATABASE $db TEMPLATE $template" \
  -c "CREATE ROLE $login LOGIN NOINHERIT PASSWORD '$senha'" \
  -c "GRANT CONNECT ON DATABASE $db TO $login" >/dev/null || exit 1
sql() { psql -X -q -A -t -v ON_ERROR_STOP=1 --dbname="$db" -c "$1"; }

# What linha.sh takes from scripts/demo.
demo_dir=$work/demo
mkdir -p "$demo_dir"
run=$PGHOST
port=$PGPORT
senha_superusuario=$PGPASSWORD
linha_banco=$db
# shellcheck source=scripts/lib/linha.sh
source "$repo/scripts/lib/linha.sh"

leitor() { sql "SELECT COALESCE(tipo_leitor, 'NULL') FROM korva_pcp.parametro_balanca WHERE id_parametro_balanca = 1"; }
antes=$(leitor)
confere "the workstation's reader before the line" "$antes" U
confere "the next readings as loaded" "$(linha_proximas_leituras 2 | tr '\n' ';')" "0111 B 11;0112 A 12;"

linha_preparar >"$work/preparar.log" || { cat "$work/preparar.log"; exit 1; }
confere "the workstation's reader during the line" "$(leitor)" S

# The station, as scripts/demo runs it, on its own settings, folders and login.
mkdir -p "$work/config/korva" "$work/tmp"
printf '[esperas]\naviso_ms = 200\n' >"$work/config/korva/korva.conf"
printf 'SERVER NAME=dbname=%s\r\nUSER NAME=%s\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\nROLE PASSWORD=%s\r\n' \
  "$db" "$login" "$senha" "$KORVA_ROLE_PASSWORD" >"$work/settings"
XDG_CONFIG_HOME=$work/config TMPDIR=$work/tmp QT_QPA_PLATFORM=offscreen \
  timeout 300 "$build/bin/korva-host" --settings "$work/settings" 2>"$work/estacao.log" &
pid_estacao=$!
# Two halves (band B of 11, band A of 12), one a second, then XALTS closes the station.
(linha_roteiro 1 2 "$pid_estacao" || kill "$pid_estacao" 2>/dev/null) &
pid_roteiro=$!
wait "$pid_estacao"
status=$?
pid_estacao=""
wait "$pid_roteiro"
pid_roteiro=""
confere "the station's exit status" "$status" 0
[ "$status" = 0 ] || cat "$work/estacao.log"

linha_encerrar >"$work/encerrar.log" 2>&1
confere "linha_encerrar's status" "$?" 0
confere "the workstation's reader after the line" "$(leitor)" "$antes"
[ ! -e "$demo_dir/linha-leitor" ] || falha "the reader given back is still kept in $demo_dir/linha-leitor"

confere "halves classified" "$(sql "SELECT string_agg(sequencia_abate || ':' || classificado || classificado_banda_b, ' '
                                       ORDER BY sequencia_abate) FROM korva_pec.registro_abate
                                     WHERE codigo_empresa = 1 AND data_abate = current_date AND sequencia_abate IN (11, 12)")" \
  "11:11 12:10"
confere "the next readings after the line" "$(linha_proximas_leituras 2 | tr '\n' ';')" "0112 B 12;0113 A 13;"

# Each half's three labels (one printer) carry the weight of its band from the weighing it took,
# as the field-list layout writes it (FM9G990D00, comma as the decimal separator).
lpt1=$demo_dir/impressoras/lpt1
confere "labels printed" "$(grep -c '\^XZ' "$lpt1")" 6
confere "labels with PESO KG and no weight" "$(grep -ac 'PESO KG \^FS' "$lpt1")" 0
for metade in "11 B peso2" "12 A peso1"; do
  read -r sequencia banda coluna <<<"$metade"
  peso=$(sql "SELECT replace(to_char(cp.$coluna, 'FM99990.00'), '.', ',')
                FROM korva_pec.registro_abate r
                JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
               WHERE r.codigo_empresa = 1 AND r.data_abate = current_date AND r.sequencia_abate = $sequencia")
  if [ -z "$peso" ]; then
    falha "sequence $sequencia took no weighing"
    continue
  fi
  confere "labels of $sequencia band $banda with PESO KG $peso" "$(grep -ac "PESO KG $peso *\^FS" "$lpt1")" 3
done

# A reader that cannot be given back is said, and kept for the next try, which gives it back.
sql "UPDATE korva_pcp.parametro_balanca SET tipo_leitor = 'S' WHERE id_parametro_balanca = 1"
printf "'U'\n" >"$demo_dir/linha-leitor"
linha_banco="${db}_nao_existe" linha_devolver_leitor >"$work/devolver.log" 2>&1
status=$?
[ "$status" -ne 0 ] || falha "linha_devolver_leitor on a database that does not exist: status 0"
grep -q "Não foi possível devolver à estação o leitor" "$work/devolver.log" ||
  falha "linha_devolver_leitor's failure says nothing: $(cat "$work/devolver.log")"
[ -s "$demo_dir/linha-leitor" ] || falha "the reader not given back was forgotten"
linha_devolver_leitor
confere "the reader given back by the next try" "$(leitor)" U
[ ! -e "$demo_dir/linha-leitor" ] || falha "the reader given back is still kept"

[ $falhas -eq 0 ] && echo "ok: the demo's line"
exit $falhas
