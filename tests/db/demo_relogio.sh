#!/usr/bin/env bash
# The demo plant loaded at night and early in the morning: no classification lies ahead of the
# clock, and the newest classification of today is still band A of sequence 11 (the reading the
# station expects band B of 0111 after). The load's sessions get a time zone that puts their
# wall clock at the chosen time, so the test does not depend on when it runs.
#   tests/db/demo_relogio.sh
# The connection comes from the usual PG* variables (a superuser of the test cluster).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
db="t_relogio_$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
psql_admin=(psql -X -q -A -t -v ON_ERROR_STOP=1 --dbname=postgres)
trap '"${psql_admin[@]}" -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true' EXIT

# A POSIX zone whose wall clock reads HH:MM now (offsets within a day either side of UTC).
zona_para() {
  local alvo=$((10#${1%:*} * 60 + 10#${1#*:}))
  local agora=$((10#$(date -u +%H) * 60 + 10#$(date -u +%M)))
  local desvio=$(((alvo - agora + 1440) % 1440))
  [ $desvio -gt 720 ] && desvio=$((desvio - 1440))
  local sinal=-  # POSIX offsets count west of Greenwich
  [ $desvio -lt 0 ] && { sinal=+; desvio=$((-desvio)); }
  printf 'KRV%s%02d:%02d' "$sinal" $((desvio / 60)) $((desvio % 60))
}

falhas=0
for hora in 00:30 06:15; do
  zona=$(zona_para "$hora")
  export PGOPTIONS="-c timezone=$zona"
  "$here/db/load" "$db" --replace --demo --estacao ESTACAOTESTE
  resultado=$(psql -X -A -t -F ' ' -v ON_ERROR_STOP=1 --dbname="dbname=$db" <<'SQL'
SELECT to_char(localtimestamp(0), 'HH24:MI'),
       (SELECT count(*) FROM korva_pec.registro_abate
         WHERE GREATEST(data_classificacao, data_class_banda_b) > localtimestamp(0)),
       (SELECT sequencia_abate || COALESCE(ultima_banda_classificada, '?')
          FROM korva_pec.registro_abate
         WHERE codigo_empresa = 1 AND data_abate = current_date
           AND (data_classificacao IS NOT NULL OR data_class_banda_b IS NOT NULL)
         ORDER BY GREATEST(data_classificacao, data_class_banda_b) DESC NULLS LAST, sequencia_abate DESC
         LIMIT 1)
SQL
  )
  read -r relogio adiante ultima <<<"$resultado"
  echo "carregada às $relogio ($zona): $adiante classificações adiante do relógio, a mais nova $ultima"
  if [ "$adiante" != 0 ] || [ "$ultima" != 11A ]; then
    echo "$0: loaded at $relogio the demo has $adiante classifications ahead of the clock and its newest is $ultima (want 0 and 11A)" >&2
    falhas=1
  fi
done
exit $falhas
