#!/usr/bin/env bash
# db/bench/gerar on copies of the demo template, five slaughter days each:
#   tests/db/bench_historico.sh TEMPLATE_DB
# - refuses bad arguments before touching anything;
# - loads exactly the five working days before the demo's earliest date, 940 to 1,060 head a
#   day, with their weighings, positions, occurrences, anomalies, audit and integration rows in
#   the proportions of db/bench/README.md;
# - every record of the history has both halves classified, its weighing linked (both weights)
#   and an address on both halves;
# - the demo's slaughter day and the day before are untouched;
# - every sequence of the tables written hands out a free key (the station's own inserts);
# - the same seed gives the same rows on another database, another seed other rows.
# The connection comes from the usual PG* variables (a superuser of the test cluster).
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 TEMPLATE_DB" >&2
  exit 2
fi
template=$1
raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
gerar=$raiz/db/bench/gerar
export PGOPTIONS="${PGOPTIONS:+$PGOPTIONS }-c client_min_messages=warning"
sufixo=$(od -An -N5 -tx1 /dev/urandom | tr -d ' \n')
bancos=()
falhas=0

falha() {
  echo "FAIL: $*" >&2
  falhas=$((falhas + 1))
}

apagar_bancos() {
  for b in "${bancos[@]}"; do
    psql -X -q --dbname=postgres -v db="$b" >/dev/null 2>&1 <<'SQL'
DROP DATABASE IF EXISTS :"db" WITH (FORCE);
SQL
  done
}
trap apagar_bancos EXIT
trap 'exit 130' INT TERM

# A copy of the template (retried while another test is copying it too).
copiar() {
  local db=$1 err
  bancos+=("$db")
  for _ in $(seq 1 20); do
    if err=$(psql -X -q -v ON_ERROR_STOP=1 --dbname=postgres -v db="$db" -v tmpl="$template" 2>&1 <<'SQL'
CREATE DATABASE :"db" TEMPLATE :"tmpl";
SQL
    ); then
      return 0
    fi
    case "$err" in
      *"is being accessed by other users"*) sleep 0.$((RANDOM % 9 + 1)) ;;
      *) break ;;
    esac
  done
  printf '%s\n' "$err" >&2
  exit 1
}

valor() {  # valor DB SQL: the single value of a query
  psql -X -q -A -t -v ON_ERROR_STOP=1 --dbname="dbname=$1" -c "$2"
}

# Checksum of the demo's own days (the earliest slaughter date loaded and after): their records,
# weighings, positions, occurrences, anomalies, lots, chamber openings.
SQL_DEMO=$(cat <<'SQL'
WITH dias AS (SELECT data_abate FROM korva_pec.registro_abate
               WHERE data_abate >= (SELECT max(data_abate) FROM korva_pec.registro_abate) - interval '1 day'),
r AS (SELECT * FROM korva_pec.registro_abate WHERE data_abate IN (SELECT data_abate FROM dias))
SELECT md5(concat_ws('#',
  (SELECT string_agg(r::text, '|' ORDER BY id_registro_abate) FROM r),
  (SELECT string_agg(c::text, '|' ORDER BY id_carcaca_pesagem) FROM korva_pec.carcaca_pesagem c
    WHERE c.id_lote_abate IN (SELECT id_lote_abate FROM r)),
  (SELECT string_agg(p::text, '|' ORDER BY id_posicao_etiqueta) FROM korva.posicao_etiqueta p
    WHERE p.data_abate IN (SELECT data_abate FROM dias)),
  (SELECT string_agg(o::text, '|' ORDER BY id_registro_abate_ocorrencia) FROM korva_pec.registro_abate_ocorrencia o
    WHERE o.id_registro_abate IN (SELECT id_registro_abate FROM r)),
  (SELECT string_agg(h::text, '|' ORDER BY id_historico_anomalia) FROM korva_pec.historico_anomalia h
    WHERE h.id_registro_abate IN (SELECT id_registro_abate FROM r)),
  (SELECT string_agg(l::text, '|' ORDER BY id_lote_abate) FROM korva_pec.lote_abate l
    WHERE l.id_lote_abate IN (SELECT id_lote_abate FROM r)),
  (SELECT string_agg(a::text, '|' ORDER BY id_historico_abertura_camara) FROM korva_pec.historico_abertura_camara a
    WHERE a.data_abate >= (SELECT min(data_abate) FROM dias))))
SQL
)

# Checksum of everything the generator writes, and of the sequences it sets.
SQL_TUDO=$(cat <<'SQL'
SELECT md5(concat_ws('#',
  (SELECT string_agg(t::text, '|' ORDER BY id_registro_abate) FROM korva_pec.registro_abate t),
  (SELECT string_agg(t::text, '|' ORDER BY id_carcaca_pesagem) FROM korva_pec.carcaca_pesagem t),
  (SELECT string_agg(t::text, '|' ORDER BY id_posicao_etiqueta) FROM korva.posicao_etiqueta t),
  (SELECT string_agg(t::text, '|' ORDER BY id_registro_abate_ocorrencia) FROM korva_pec.registro_abate_ocorrencia t),
  (SELECT string_agg(t::text, '|' ORDER BY id_historico_anomalia) FROM korva_pec.historico_anomalia t),
  (SELECT string_agg(t::text, '|' ORDER BY id_log_korva) FROM korva.log_korva t),
  (SELECT string_agg(t::text, '|' ORDER BY id_integracao_log) FROM korva_mat.integracao_log t),
  (SELECT string_agg(t::text, '|' ORDER BY id_dia) FROM korva_pec.dia t),
  (SELECT string_agg(t::text, '|' ORDER BY id_lote_abate) FROM korva_pec.lote_abate t),
  (SELECT string_agg(t::text, '|' ORDER BY id_lote_abate_curral) FROM korva_pec.lote_abate_curral t),
  (SELECT string_agg(t::text, '|' ORDER BY id_ordem_compra_gado) FROM korva_pec.ordem_compra_gado t),
  (SELECT string_agg(t::text, '|' ORDER BY id_ordem_compra_gado_item) FROM korva_pec.ordem_compra_gado_item t),
  (SELECT string_agg(t::text, '|' ORDER BY id_entidade) FROM korva_ven.entidade t),
  (SELECT string_agg(t::text, '|' ORDER BY id_propriedade_rural) FROM korva_pec.propriedade_rural t),
  (SELECT string_agg(t::text, '|' ORDER BY id_historico_abertura_camara) FROM korva_pec.historico_abertura_camara t),
  (SELECT string_agg(t::text, '|' ORDER BY id_arquivos_grf_impressao) FROM korva_pcp.arquivos_grf_impressao t),
  (SELECT string_agg(sequencename || '=' || last_value, '|' ORDER BY schemaname, sequencename)
     FROM pg_sequences WHERE schemaname LIKE 'korva%')))
SQL
)

# ---- bad arguments are refused before anything is touched
while IFS='|' read -r caso args; do
  read -r -a argumentos <<<"$args"
  if "$gerar" "${argumentos[@]}" >/dev/null 2>&1; then
    falha "gerar accepted $caso ($args)"
  fi
done <<'CASOS'
no database|
dias zero|x --dias 0
dias not a number|x --dias cinco
seed not a number|x --semente abc
unknown option|x --anos 2
CASOS

# ---- five days on a copy of the demo
a=t_hist_${sufixo}_a
copiar "$a"
demo_antes=$(valor "$a" "$SQL_DEMO")
primeiro=$(valor "$a" "SELECT min(data_abate)::date FROM korva_pec.registro_abate")
max_registro=$(valor "$a" "SELECT max(id_registro_abate) FROM korva_pec.registro_abate")
max_pesagem=$(valor "$a" "SELECT max(id_carcaca_pesagem) FROM korva_pec.carcaca_pesagem")

saida=$("$gerar" "$a" --dias 5 --semente 7) || { echo "FAIL: gerar $a --dias 5 failed" >&2; exit 1; }
[ "$(wc -l <<<"$saida")" -eq 1 ] || falha "gerar printed more than one line: $saida"
[[ $saida == "$a: 5 slaughter days from "*" loaded in "*s ]] || falha "unexpected summary: $saida"

[ "$(valor "$a" "$SQL_DEMO")" = "$demo_antes" ] || falha "the demo's slaughter day or the day before changed"
# (before the inserts below move the sequences)
soma_a=$(valor "$a" "$SQL_TUDO")

# The checks below are assertions of one script; each failure names what it found.
if ! psql -X -q -v ON_ERROR_STOP=1 --dbname="dbname=$a" -o /dev/null \
       -v primeiro="$primeiro" -v max_registro="$max_registro" -v max_pesagem="$max_pesagem" <<'SQL'
SELECT set_config('x.primeiro', :'primeiro', false), set_config('x.max_registro', :'max_registro', false),
       set_config('x.max_pesagem', :'max_pesagem', false);
CREATE TEMP TABLE h AS
SELECT * FROM korva_pec.registro_abate WHERE data_abate < CAST(:'primeiro' AS date);

DO $$
DECLARE
  esperados date[];
  achados   date[];
  dia_      record;
  n         bigint;
BEGIN
  -- The five Monday-to-Saturday dates right before the demo's first day, and only them.
  SELECT array_agg(g::date ORDER BY g) INTO esperados
    FROM (SELECT g FROM generate_series(current_setting('x.primeiro')::date - 1,
                                        current_setting('x.primeiro')::date - 14, interval '-1 day') g
           WHERE extract(isodow FROM g) < 7 ORDER BY g DESC LIMIT 5) x;
  SELECT array_agg(DISTINCT data_abate::date ORDER BY data_abate::date) INTO achados FROM h;
  ASSERT achados = esperados, format('history days %s, expected %s', achados, esperados);

  -- Keys above what the demo had.
  ASSERT (SELECT min(id_registro_abate) FROM h) > current_setting('x.max_registro')::numeric,
    'record ids not above the demo''s';
  ASSERT (SELECT min(id_carcaca_pesagem) FROM h) > current_setting('x.max_pesagem')::numeric,
    'weighing ids not above the demo''s';

  FOR dia_ IN
    SELECT h.data_abate,
           count(*) AS cabecas,
           count(DISTINCT h.id_lote_abate) AS lotes,
           count(DISTINCT h.sequencia_abate) AS sequencias,
           max(h.sequencia_abate) AS ultima_sequencia,
           count(DISTINCT substr(h.cracha, 1, 4)) AS crachas,
           (SELECT count(*) FROM korva_pec.registro_abate_ocorrencia o
             WHERE o.id_registro_abate IN (SELECT x.id_registro_abate FROM h x WHERE x.data_abate = h.data_abate)) AS ocorrencias,
           (SELECT count(*) FROM korva_pec.historico_anomalia a
             WHERE a.id_registro_abate IN (SELECT x.id_registro_abate FROM h x WHERE x.data_abate = h.data_abate)) AS anomalias,
           (SELECT count(*) FROM korva.log_korva l WHERE l.data >= h.data_abate AND l.data < h.data_abate + interval '1 day') AS auditoria,
           (SELECT count(*) FROM korva_mat.integracao_log l
             WHERE l.datahora >= h.data_abate AND l.datahora < h.data_abate + interval '1 day') AS envios,
           (SELECT count(*) FROM korva.posicao_etiqueta p WHERE p.data_abate = h.data_abate) AS posicoes,
           (SELECT sum(c.quantidade) FROM korva_pec.lote_abate_curral c
             WHERE c.id_lote_abate IN (SELECT x.id_lote_abate FROM h x WHERE x.data_abate = h.data_abate)) AS cabecas_currais
      FROM h
     GROUP BY h.data_abate
  LOOP
    ASSERT dia_.cabecas BETWEEN 940 AND 1060, format('%s: %s head', dia_.data_abate, dia_.cabecas);
    ASSERT dia_.sequencias = dia_.cabecas AND dia_.ultima_sequencia = dia_.cabecas,
      format('%s: sequences are not 1..%s', dia_.data_abate, dia_.cabecas);
    ASSERT dia_.crachas = dia_.cabecas, format('%s: two head share a badge', dia_.data_abate);
    ASSERT dia_.lotes BETWEEN 5 AND 40, format('%s: %s lots', dia_.data_abate, dia_.lotes);
    ASSERT dia_.cabecas_currais = dia_.cabecas, format('%s: pens hold %s head for %s', dia_.data_abate, dia_.cabecas_currais, dia_.cabecas);
    -- about 5% of the 2 x head halves
    ASSERT dia_.ocorrencias BETWEEN 0.02 * 2 * dia_.cabecas AND 0.09 * 2 * dia_.cabecas,
      format('%s: %s occurrences for %s head', dia_.data_abate, dia_.ocorrencias, dia_.cabecas);
    -- about 2% of the head
    ASSERT dia_.anomalias BETWEEN 0.002 * dia_.cabecas AND 0.05 * dia_.cabecas,
      format('%s: %s anomaly rows for %s head', dia_.data_abate, dia_.anomalias, dia_.cabecas);
    -- one audit row per half read, plus a few readings of halves already classified
    ASSERT dia_.auditoria BETWEEN 2 * dia_.cabecas AND 2.06 * dia_.cabecas,
      format('%s: %s audit rows for %s head', dia_.data_abate, dia_.auditoria, dia_.cabecas);
    -- side 1 after band A, sides 1 and 2 after band B, a few retries
    ASSERT dia_.envios BETWEEN 3 * dia_.cabecas AND 3.05 * dia_.cabecas,
      format('%s: %s integration rows for %s head', dia_.data_abate, dia_.envios, dia_.cabecas);
    ASSERT dia_.posicoes = dia_.cabecas, format('%s: %s stock positions for %s head', dia_.data_abate, dia_.posicoes, dia_.cabecas);
  END LOOP;

  -- Both halves classified as the station leaves them, weighed, addressed, labelled.
  SELECT count(*) INTO n
    FROM h
    LEFT JOIN korva_pec.carcaca_pesagem c ON c.id_carcaca_pesagem = h.id_carcaca_pesagem
   WHERE NOT (h.classificado = 1 AND h.classificado_banda_b = 1 AND h.ultima_banda_classificada = 'B'
              AND h.usuario_classificacao IS NOT NULL AND h.usuario_class_banda_b IS NOT NULL
              AND h.data_classificacao::date = h.data_abate::date
              AND h.data_class_banda_b > h.data_classificacao
              AND h.id_tipificacao IS NOT NULL AND h.id_tipificacao_b IS NOT NULL
              AND h.id_qualidade IS NOT NULL AND h.id_qualidade_b IS NOT NULL
              AND h.id_tipificacao_carcaca IS NOT NULL AND h.id_idade IS NOT NULL AND h.id_especie IS NOT NULL
              AND h.id_endereco_almoxarifado IS NOT NULL AND h.id_endereco_almoxarifado_b IS NOT NULL
              AND h.procedencia_classfinal IS NOT NULL AND h.procedencia_classfinal_b IS NOT NULL
              AND h.ultimo_ponto_atualizado = 'FIN' AND h.imprimiu = 1
              AND c.id_carcaca_pesagem IS NOT NULL AND c.id_lote_abate = h.id_lote_abate
              AND c.peso1 > 0 AND c.peso2 > 0
              AND c.id_endereco_almoxarifado = h.id_endereco_almoxarifado
              AND c.id_endereco_almoxarifado_b = h.id_endereco_almoxarifado_b
              AND c.id_classificacao_pesagem IS NOT NULL
              AND EXISTS (SELECT 1 FROM korva.v_posicao_etiqueta p
                           WHERE p.id = c.id_carcaca_pesagem AND p.liberado_saida = 1));
  ASSERT n = 0, format('%s history records not classified, weighed and addressed as the station leaves them', n);
  ASSERT (SELECT count(DISTINCT id_carcaca_pesagem) FROM h) = (SELECT count(*) FROM h),
    'two records share a weighing';
  -- One opening entry per chamber and date: the demo's latest entries stay the latest.
  ASSERT NOT EXISTS (SELECT 1 FROM korva_pec.historico_abertura_camara
                      GROUP BY id_camara, data_abate HAVING count(*) > 1),
    'two opening entries for a chamber and date';
  -- Nothing of the history waits for the station or the scale (the demo's lists stay as they are).
  ASSERT NOT EXISTS (SELECT 1 FROM korva_pec.registro_abate r
                      WHERE r.data_abate < current_setting('x.primeiro')::date
                        AND ((r.classificado = 1 AND r.id_carcaca_pesagem IS NULL)
                             OR (r.classificado_banda_b = 1 AND r.id_carcaca_pesagem IS NULL))),
    'history records waiting for the scale';
  -- A SISBOV animal carries its document, and the document's age band fits its birth date.
  ASSERT NOT EXISTS (SELECT 1 FROM h JOIN korva_pec.dia d ON d.id_dia = h.id_dia
                       JOIN korva_pec.idade i ON i.id_idade = d.id_idade
                      WHERE h.numero_brinco IS NULL
                         OR korva.months_between(h.data_abate, d.data_nascimento) NOT BETWEEN i.meses_inicio AND i.meses_fim + 1),
    'animal documents inconsistent with their records';
END
$$;
SQL
then
  falha "history checks on $a"
fi

# ---- every sequence written hands out a free key: the station's and the label engine's inserts
if ! psql -X -q -v ON_ERROR_STOP=1 --dbname="dbname=$a" -o /dev/null <<'SQL'
BEGIN;
INSERT INTO korva_pec.registro_abate_ocorrencia
    (id_registro_abate_ocorrencia, id_registro_abate, id_ocorrencia_qualidade, banda)
  VALUES (nextval('korva_pec.sq_registro_abate_ocorrencia'), (SELECT max(id_registro_abate) FROM korva_pec.registro_abate),
          1, 'A');
INSERT INTO korva_pec.historico_anomalia
    (id_historico_anomalia, id_registro_abate, resultado_classificacao, motivo_desclassificacao, ponto_controle, banda)
  VALUES (nextval('korva_pec.sq_historico_anomalia'), (SELECT max(id_registro_abate) FROM korva_pec.registro_abate),
          'NE', 'CRONOL', 'FIN', 'A');
INSERT INTO korva_pcp.arquivos_grf_impressao
  (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo, data_impressao,
   usuario_impressao, estacao_trabalho, porta_impressao)
VALUES (nextval('korva_pcp.sq_arquivos_grf_impressao'), 1, 'LOGO', 'LOGO.GRF', korva.sysdate(),
        trim(korva.usuario()), 'TST-ESTACAO', 'LPT1');
INSERT INTO korva.log_korva (usuario, data, form, action, observacao)
  VALUES (korva.usuario(), korva.sysdate(), 'F_ClassificacaoFinal', 'UPDATE', 'TST');
SELECT korva_mat.pkg_integracao_log_inserir_log_ecotrace(2, '01/01/2025  00:00:00', 'TST', 2, 'Executada', '{}', '{}', 'TST');
INSERT INTO korva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, nome_terminal, peso1, peso2)
  VALUES (99990001, (SELECT max(id_lote_abate) FROM korva_pec.lote_abate), 'BALANCA01', 120, 121);
INSERT INTO korva.posicao_etiqueta (id_carcaca_pesagem, tipo, data_abate, liberado_saida)
  VALUES (99990001, 'G', current_date, 0);
ROLLBACK;
SQL
then
  falha "an insert through a sequence failed on $a"
fi

# ---- the same seed gives the same rows; another seed other rows
b=t_hist_${sufixo}_b
c=t_hist_${sufixo}_c
copiar "$b"
copiar "$c"
"$gerar" "$b" --dias 5 --semente 7 >/dev/null || falha "gerar $b failed"
"$gerar" "$c" --dias 5 --semente 8 >/dev/null || falha "gerar $c failed"
soma_b=$(valor "$b" "$SQL_TUDO")
soma_c=$(valor "$c" "$SQL_TUDO")
[ "$soma_a" = "$soma_b" ] || falha "seed 7 gave different rows on two databases"
[ "$soma_a" != "$soma_c" ] || falha "seeds 7 and 8 gave the same rows"

if [ $falhas -ne 0 ]; then
  echo "$falhas check(s) failed" >&2
  exit 1
fi
