-- A slaughter plant's past for the benchmarks: N slaughter days of company 1 before the
-- earliest slaughter date of a database loaded with `db/load NAME --demo`, as the final
-- classification station and the programs around it leave them. Run by db/bench/gerar:
--
--   psql -v ON_ERROR_STOP=1 -v dias=N -v semente=S -f db/bench/historico.sql
--
--   dias     slaughter days to add (empty: the working days, Monday to Saturday, of the two
--            years before the earliest slaughter date already loaded, about 624)
--   semente  seed (an integer): the same seed on the same database gives the same rows
--
-- What a day holds (about 1,000 head, 940 to 1,060):
--   lots of 30 to 180 head (the last one of the day takes what is left), each with its purchase
--   order, the order's species, one to three pens and a supplier of a pool of 240; Hilton, EU
--   and China lots are SISBOV lots (animal documents, ear tag, chip, camera grades);
--   per head one slaughter record with both halves classified on the station's rules (species,
--   destination typification, carcass typification, quality, age band, address per band, the
--   band A user and time of trigger B1, band B's own, procedences of B2, printed labels), the
--   carcass weighing it is linked to (weights of both halves, weight class, the classification
--   the scale copies, addresses per band) and the stock position of the labelled carcass
--   (released for exit with its chamber);
--   quality occurrences on about 5% of the halves; anomaly rows on about 2% of the head (the
--   DIF line's findings, chronology and animal document findings of the station, chamber
--   downgrades), the record's procedences downgraded accordingly;
--   the audit rows of the station (one per half read, plus the readings of halves already
--   classified), the traceability sends (side 1 after band A; sides 1 and 2 after band B; a
--   few failed attempts before their retry), a graphics upload now and then, the chamber
--   openings of the day.
--
-- Randomness: every value is a keyed hash of what it belongs to (the date, the lot, the head)
-- and of the seed, not setseed() and random(): no value depends on the order in which rows
-- are produced, so neither the plans nor parallel workers can change the rows.
--
-- Ids are taken above the highest key of each table (and above its sequence), and every
-- sequence of the tables written is set past them at the end, so the station and the demo go
-- on inserting through them. Triggers and constraints stay on: the rows go through them.
-- The whole load is one transaction (a failed load leaves the database as it was); the big
-- tables are vacuumed and the database analysed after the commit.

\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET work_mem = '256MB';
SET maintenance_work_mem = '256MB';
-- This session's commits need not wait for the disk: a crash loses the load, nothing else.
SET synchronous_commit = off;
-- Compiling these long expressions costs more than it saves.
SET jit = off;

BEGIN;

-- The plant must be there: company 1 and at least the demo's slaughter records.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM korva_fis.empresa WHERE codigo_empresa = 1)
     OR NOT EXISTS (SELECT 1 FROM korva_pec.registro_abate) THEN
    RAISE EXCEPTION 'the database holds no plant (company 1) or no slaughter record'
      USING HINT = 'load it with db/load NAME --demo first';
  END IF;
END
$$;

-- Uniform [0, 1) from a key and a field number: 53 bits of hashint8extended under the seed.
-- Fields are numbered per kind of row (days 1-99, lots 100-199, heads 200-399, suppliers
-- 400-499), so no two values share their key and field.
SELECT format($f$CREATE FUNCTION pg_temp.u(chave bigint, campo integer) RETURNS double precision
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS 'SELECT ((hashint8extended(chave * 1024 + campo, %s) >> 11) & 9007199254740991)::double precision / 9007199254740992'$f$,
  :'semente'::bigint) \gexec

-- The days: N working days (Monday to Saturday) before the earliest slaughter date loaded.
SELECT min(data_abate)::date AS primeiro_dia FROM korva_pec.registro_abate \gset
SELECT COALESCE(NULLIF(:'dias', '')::integer,
                (SELECT count(*)::integer
                   FROM generate_series(CAST(:'primeiro_dia' AS date) - interval '2 years',
                                        CAST(:'primeiro_dia' AS date) - 1, interval '1 day') g
                  WHERE extract(isodow FROM g) < 7)) AS n_dias \gset

-- Key bases: new rows go above the highest key of each table and above its sequence.
SELECT (SELECT COALESCE(max(id_registro_abate), 0) FROM korva_pec.registro_abate)::bigint AS base_registro,
       (SELECT COALESCE(max(id_carcaca_pesagem), 0) FROM korva_pec.carcaca_pesagem)::bigint AS base_pesagem,
       (SELECT COALESCE(max(id_lote_abate), 0) FROM korva_pec.lote_abate)::bigint AS base_lote,
       (SELECT COALESCE(max(id_lote_abate_curral), 0) FROM korva_pec.lote_abate_curral)::bigint AS base_curral,
       (SELECT COALESCE(max(id_ordem_compra_gado), 0) FROM korva_pec.ordem_compra_gado)::bigint AS base_ordem,
       (SELECT COALESCE(max(id_ordem_compra_gado_item), 0) FROM korva_pec.ordem_compra_gado_item)::bigint AS base_item,
       (SELECT COALESCE(max(id_entidade), 0) FROM korva_ven.entidade)::bigint AS base_entidade,
       (SELECT COALESCE(max(id_propriedade_rural), 0) FROM korva_pec.propriedade_rural)::bigint AS base_propriedade,
       (SELECT COALESCE(max(id_dia), 0) FROM korva_pec.dia)::bigint AS base_dia,
       (SELECT COALESCE(max(id_historico_abertura_camara), 0) FROM korva_pec.historico_abertura_camara)::bigint AS base_abertura,
       greatest((SELECT COALESCE(max(id_registro_abate_ocorrencia), 0) FROM korva_pec.registro_abate_ocorrencia),
                (SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM korva_pec.sq_registro_abate_ocorrencia))::bigint AS base_ocorrencia,
       greatest((SELECT COALESCE(max(id_historico_anomalia), 0) FROM korva_pec.historico_anomalia),
                (SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM korva_pec.sq_historico_anomalia))::bigint AS base_anomalia,
       greatest((SELECT COALESCE(max(id_arquivos_grf_impressao), 0) FROM korva_pcp.arquivos_grf_impressao),
                (SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM korva_pcp.sq_arquivos_grf_impressao))::bigint AS base_grf,
       greatest((SELECT COALESCE(max(id_log_korva), 0) FROM korva.log_korva),
                COALESCE((SELECT last_value FROM pg_sequences
                           WHERE schemaname = 'korva' AND sequencename = 'log_korva_id_log_korva_seq'), 0))::bigint AS base_log,
       greatest((SELECT COALESCE(max(id_integracao_log), 0) FROM korva_mat.integracao_log),
                COALESCE((SELECT last_value FROM pg_sequences
                           WHERE schemaname = 'korva_mat' AND sequencename = 'integracao_log_id_integracao_log_seq'), 0))::bigint AS base_integracao,
       greatest((SELECT COALESCE(max(id_posicao_etiqueta), 0) FROM korva.posicao_etiqueta),
                COALESCE((SELECT last_value FROM pg_sequences
                           WHERE schemaname = 'korva' AND sequencename = 'posicao_etiqueta_id_posicao_etiqueta_seq'), 0))::bigint AS base_posicao
\gset

-- The classification workstation: the first of company 1 that is neither a scale nor a DIF terminal.
SELECT COALESCE((SELECT estacao FROM korva_pcp.parametro_balanca
                  WHERE codigo_empresa = 1 AND COALESCE(terminal_dif, 0) = 0
                    AND balanca IS NULL AND COALESCE(terminal_sem_porta_serial, 0) = 0
                  ORDER BY id_parametro_balanca LIMIT 1), 'ESTACAO01') AS estacao_classificacao \gset

-- The rails the carcasses hang on: active collective addresses of the company's chambers that
-- take pieces, with room for a lot (C01 TRILHO 01-03, C02 TRILHO 01-02, C03 TRILHO 01 in the
-- demo). One that keeps one product only (C01 TRILHO 02) gets males only.
SELECT array_agg(e.id_endereco_almoxarifado ORDER BY e.id_endereco_almoxarifado)::text AS trilhos,
       array_agg(e.id_endereco_almoxarifado ORDER BY e.id_endereco_almoxarifado)
         FILTER (WHERE COALESCE(e.permite_misturar_produtos, 1) = 1)::text AS trilhos_mistos
  FROM korva_mat.endereco_almoxarifado e
  JOIN korva_mat.camara c ON c.id_camara = e.id_camara
  JOIN korva_mat.almoxarifado a ON a.codigo_almoxarifado = e.codigo_almoxarifado
 WHERE a.codigo_empresa = 1 AND e.ativo = 1 AND c.ativo = 1 AND e.tipo_endereco = 'C'
   AND COALESCE(e.modo_armazenagem, 'C') = 'C' AND e.numero_posicoes >= 20 \gset
\if :{?trilhos_mistos}
\else
  DO $$ BEGIN RAISE EXCEPTION 'company 1 has no active rail that mixes products to hang the history on'; END $$;
\endif

-- ---------------------------------------------------------------------------------------
-- Plan of the days: date, hash key, head count, operator, start of the line, pace.
CREATE TEMP TABLE h_dia ON COMMIT DROP AS
SELECT d.data,
       d.k,
       d.cabecas,
       (sum(d.cabecas) OVER (ORDER BY d.data) - d.cabecas)::bigint AS antes,   -- heads of earlier days
       CASE WHEN pg_temp.u(d.k, 2) < 0.05 THEN 'SUPERVISOR' ELSE 'OPERADOR' END::varchar(63) AS usuario,
       d.data + time '06:00' + make_interval(mins => floor(pg_temp.u(d.k, 3) * 20)::int) AS inicio,
       27 + floor(pg_temp.u(d.k, 4) * 3)::int AS ritmo,                          -- seconds per head
       pg_temp.u(d.k, 5) < 0.2 AS carregou_grafico
  FROM (SELECT g::date AS data,
               (g::date - date '2000-01-01')::bigint AS k,
               940 + floor(pg_temp.u((g::date - date '2000-01-01')::bigint, 1) * 121)::int AS cabecas
          FROM generate_series(CAST(:'primeiro_dia' AS date) - 1,
                               CAST(:'primeiro_dia' AS date) - (:n_dias::integer * 7 / 6 + 14),
                               interval '-1 day') g
         WHERE extract(isodow FROM g) < 7
         ORDER BY g DESC
         LIMIT :n_dias::integer) d;

-- Supplier pool: 240 owners; the even ones are rural producers (CPF, the property has no CNPJ
-- of its own), the odd ones companies (CNPJ, the property has its own). Property i belongs to
-- owner i.
CREATE TEMP TABLE h_fornecedor ON COMMIT DROP AS
SELECT i,
       :base_entidade::bigint + i AS id_entidade,
       :base_propriedade::bigint + i AS id_propriedade_rural,
       CASE WHEN i % 2 = 0
            THEN to_char(floor(pg_temp.u(i, 400) * 1e9)::bigint, 'FM000"."000"."000') || '-'
                 || to_char(floor(pg_temp.u(i, 401) * 100)::int, 'FM00')
            ELSE to_char(floor(pg_temp.u(i, 400) * 1e8)::bigint, 'FM00"."000"."000') || '/0001-'
                 || to_char(floor(pg_temp.u(i, 401) * 100)::int, 'FM00') END AS cpf_cnpj,
       to_char(floor(pg_temp.u(i, 402) * 1e8)::bigint, 'FM00"."000"."000') || '-'
         || floor(pg_temp.u(i, 403) * 10)::int AS inscricao,
       CASE WHEN i % 2 = 1
            THEN to_char(floor(pg_temp.u(i, 400) * 1e8)::bigint, 'FM00"."000"."000') || '/0002-'
                 || to_char(floor(pg_temp.u(i, 404) * 100)::int, 'FM00') END AS cnpj_propriedade
  FROM generate_series(1, 240) i;

-- Lots: candidates of 30 to 179 head each day; those starting within the day's count are
-- slaughtered, the last one cut to what is left. sequencia is the lot's place in the day.
CREATE TEMP TABLE h_lote ON COMMIT DROP AS
WITH candidato AS (
  SELECT d.data, d.k, d.cabecas, j,
         d.k * 64 + j AS kl,
         30 + floor(pg_temp.u(d.k * 64 + j, 100) * 150)::int AS tamanho
    FROM h_dia d
   CROSS JOIN generate_series(1, 40) j),
acumulado AS (
  SELECT c.*, (sum(c.tamanho) OVER (PARTITION BY c.data ORDER BY c.j) - c.tamanho)::int AS anteriores
    FROM candidato c),
lote AS (
  SELECT a.data, a.k, a.j AS sequencia, a.kl,
         a.anteriores + 1 AS seq_inicial,
         least(a.tamanho, a.cabecas - a.anteriores) AS quantidade,
         -- destination: Hilton 15%, EU 20%, China 20%, general list 20%, domestic 20%, industry 5%
         CASE WHEN pg_temp.u(a.kl, 101) < 0.15 THEN 1
              WHEN pg_temp.u(a.kl, 101) < 0.35 THEN 2
              WHEN pg_temp.u(a.kl, 101) < 0.55 THEN 3
              WHEN pg_temp.u(a.kl, 101) < 0.75 THEN 4
              WHEN pg_temp.u(a.kl, 101) < 0.95 THEN 5
              ELSE 6 END AS destino,
         pg_temp.u(a.kl, 102) AS u_sexo,
         1 + floor(pg_temp.u(a.kl, 103) * 240)::int AS fornecedor,
         pg_temp.u(a.kl, 104) AS u_endereco,
         1 + floor(pg_temp.u(a.kl, 105) * 3)::int AS currais
    FROM acumulado a
   WHERE a.anteriores < a.cabecas)
SELECT l.*,
       :base_lote::bigint + row_number() OVER (ORDER BY l.data, l.sequencia) AS id_lote_abate,
       :base_ordem::bigint + row_number() OVER (ORDER BY l.data, l.sequencia) AS id_ordem_compra_gado,
       -- lot numbers count up through each calendar year
       row_number() OVER (PARTITION BY extract(year FROM l.data) ORDER BY l.data, l.sequencia) AS numero_lote,
       s.sexo,
       l.destino IN (1, 2, 3) AS rastreavel,          -- SISBOV lots
       -- each lot hangs on one rail; females only on rails that mix products
       CASE WHEN s.sexo = 'M'
            THEN t.todos[1 + floor(l.u_endereco * cardinality(t.todos))::int]
            ELSE t.mistos[1 + floor(l.u_endereco * cardinality(t.mistos))::int] END AS endereco
  FROM lote l
 CROSS JOIN (SELECT CAST(:'trilhos' AS numeric[]) AS todos, CAST(:'trilhos_mistos' AS numeric[]) AS mistos) t
 CROSS JOIN LATERAL (SELECT CASE WHEN l.destino IN (1, 2) THEN 'M'
                                 WHEN l.destino = 3 THEN CASE WHEN l.u_sexo < 0.85 THEN 'M' ELSE 'F' END
                                 WHEN l.destino = 4 THEN CASE WHEN l.u_sexo < 0.50 THEN 'M' ELSE 'F' END
                                 WHEN l.destino = 5 THEN CASE WHEN l.u_sexo < 0.40 THEN 'M' ELSE 'F' END
                                 ELSE CASE WHEN l.u_sexo < 0.30 THEN 'M' ELSE 'F' END END AS sexo) s;

-- Downgrade of a destination by an anomaly reason: the first active procedence, from the
-- destination's own priority on, that the reason does not disqualify.
CREATE TEMP TABLE h_rebaixa ON COMMIT DROP AS
SELECT d.id_destino_abate AS destino, m.sigla AS motivo,
       (SELECT n.id_destino_abate
          FROM korva_pec.destino_abate n
         WHERE n.ativo = 1 AND n.tipo_destino IN ('P', 'I') AND n.prioridade >= d.prioridade
           AND NOT EXISTS (SELECT 1 FROM korva_pec.destino_abate_motivo dm
                            WHERE dm.id_destino_abate = n.id_destino_abate
                              AND dm.motivo_desclassificacao = m.sigla AND dm.desclassifica = 1)
         ORDER BY n.prioridade, n.id_destino_abate
         LIMIT 1) AS novo
  FROM korva_pec.destino_abate d
 CROSS JOIN korva_pec.motivo_desclassificacao m;

-- Destination typification chosen at the station for a procedence.
CREATE TEMP TABLE h_tipificacao ON COMMIT DROP AS
SELECT * FROM (VALUES (1, 1), (2, 1), (3, 2), (4, 3), (5, 4), (6, 5)) AS t(destino, tipificacao);

-- ---------------------------------------------------------------------------------------
-- One row per head with everything the rows of the head need.
CREATE TEMP TABLE h_cabeca ON COMMIT DROP AS
WITH base AS (
  SELECT l.data, l.k, l.id_lote_abate, l.id_ordem_compra_gado, l.sequencia AS sequencia_lote,
         l.seq_inicial, l.quantidade, l.destino, l.sexo, l.rastreavel, l.endereco, l.fornecedor,
         d.antes, d.usuario, d.inicio, d.ritmo, d.cabecas,
         s AS seq,
         l.k * 4096 + s AS kh
    FROM h_lote l
    JOIN h_dia d ON d.data = l.data
   CROSS JOIN LATERAL generate_series(l.seq_inicial, l.seq_inicial + l.quantidade - 1) s),
sorteio AS (
  SELECT b.*,
         CASE WHEN b.sexo = 'M' THEN CASE WHEN pg_temp.u(b.kh, 200) < 0.75 THEN 1 ELSE 2 END
              ELSE CASE WHEN pg_temp.u(b.kh, 200) < 0.70 THEN 4 ELSE 5 END END AS especie,
         pg_temp.u(b.kh, 201) AS u_raca,
         pg_temp.u(b.kh, 202) AS u_idade,
         pg_temp.u(b.kh, 203) AS u_documento,
         pg_temp.u(b.kh, 204) AS u_conformacao,
         pg_temp.u(b.kh, 205) AS u_qualidade,
         pg_temp.u(b.kh, 206) AS u_qualidade_b,
         pg_temp.u(b.kh, 207) AS u_meses,
         (pg_temp.u(b.kh, 208) + pg_temp.u(b.kh, 209) + pg_temp.u(b.kh, 210) - 1.5) AS u_peso,
         pg_temp.u(b.kh, 211) AS u_peso_b,
         pg_temp.u(b.kh, 212) AS u_dif,
         pg_temp.u(b.kh, 213) AS u_dif_motivo,
         pg_temp.u(b.kh, 214) AS u_dif_banda,
         pg_temp.u(b.kh, 215) AS u_camara,
         pg_temp.u(b.kh, 216) AS u_camara_motivo,
         pg_temp.u(b.kh, 217) AS u_endereco_b,
         pg_temp.u(b.kh, 250) AS u_ocorrencia_a,
         pg_temp.u(b.kh, 253) AS u_ocorrencia_b
    FROM base b),
animal AS (
  SELECT s.*,
         CASE WHEN s.especie IN (1, 2) THEN 'M' ELSE 'F' END AS sexo_animal,
         CASE WHEN s.sexo = 'M'
              THEN CASE WHEN s.u_raca < 0.62 THEN 1 WHEN s.u_raca < 0.68 THEN 2
                        WHEN s.u_raca < 0.85 THEN 3 ELSE 5 END
              ELSE CASE WHEN s.u_raca < 0.50 THEN 1 WHEN s.u_raca < 0.70 THEN 4
                        WHEN s.u_raca < 0.80 THEN 3 ELSE 5 END END AS raca,
         -- Age band chosen at the station. Hilton and China take up to 30 months, that is 2
         -- teeth at most (the few of 4 teeth are downgraded); heifers only up to 4 teeth.
         CASE WHEN s.destino IN (1, 3) THEN CASE WHEN s.u_idade < 0.02 THEN 1 WHEN s.u_idade < 0.98 THEN 2
                                                 ELSE 3 END
              WHEN s.especie = 5 THEN CASE WHEN s.u_idade < 0.60 THEN 2 ELSE 3 END
              WHEN s.especie = 4 THEN CASE WHEN s.u_idade < 0.05 THEN 2 WHEN s.u_idade < 0.30 THEN 3
                                           WHEN s.u_idade < 0.65 THEN 4 ELSE 5 END
              ELSE CASE WHEN s.u_idade < 0.35 THEN 2 WHEN s.u_idade < 0.70 THEN 3
                        WHEN s.u_idade < 0.88 THEN 4 ELSE 5 END END AS idade,
         CASE WHEN s.u_conformacao < 0.10 THEN 1 WHEN s.u_conformacao < 0.45 THEN 2
              WHEN s.u_conformacao < 0.80 THEN 3 WHEN s.u_conformacao < 0.95 THEN 4 ELSE 5 END AS conformacao,
         CASE WHEN s.u_qualidade < 0.03 THEN 1 WHEN s.u_qualidade < 0.20 THEN 2
              WHEN s.u_qualidade < 0.70 THEN 3 WHEN s.u_qualidade < 0.95 THEN 4 ELSE 5 END AS qualidade
    FROM sorteio s),
achados AS (
  SELECT a.*,
         i.meses_inicio, i.meses_fim,
         -- chronology finding of the station: an age band beyond 30 months in a Hilton or China lot
         CASE WHEN a.destino IN (1, 3) AND i.meses_fim > 30 THEN 'CRONOL' END AS motivo_cronologia,
         -- the animal document disagrees with the band chosen (1% of the SISBOV animals)
         a.rastreavel AND a.u_documento < 0.01 AS documento_diverge,
         -- the DIF line's findings (0.6% of the head), on a half or both
         CASE WHEN a.u_dif < 0.006 THEN
           CASE WHEN a.u_dif_motivo < 0.45 THEN 'CONTUSAO' WHEN a.u_dif_motivo < 0.65 THEN 'ABSCESSO'
                WHEN a.u_dif_motivo < 0.85 THEN 'ACABAM' ELSE 'RASTREAB' END END AS motivo_dif,
         CASE WHEN a.u_dif_banda < 0.4 THEN 'A' WHEN a.u_dif_banda < 0.8 THEN 'B' ELSE 'AB' END AS banda_dif,
         -- reasons given at the chamber destination check (0.2%): the half being recorded
         CASE WHEN a.u_camara < 0.002 THEN
           CASE WHEN a.u_camara_motivo < 0.6 THEN 'CAMARA' WHEN a.u_camara_motivo < 0.85 THEN 'PROTOCOL'
                ELSE 'COTA' END END AS motivo_camara,
         CASE WHEN floor(a.u_camara_motivo * 1000)::int % 2 = 0 THEN 'A' ELSE 'B' END AS banda_camara
    FROM animal a
    JOIN korva_pec.idade i ON i.id_idade = a.idade),
procedencia AS (
  -- Each half's procedence: the lot's destination, downgraded by every reason that touches
  -- the half (the least demanding destination wins).
  SELECT x.*,
         CASE WHEN x.motivo_cronologia IS NOT NULL OR x.documento_diverge OR x.motivo_dif IS NOT NULL
                   OR x.motivo_camara IS NOT NULL THEN
         (SELECT max(r.novo) FROM h_rebaixa r
           WHERE r.destino = x.destino
             AND r.motivo IN (x.motivo_cronologia,
                              CASE WHEN x.documento_diverge THEN 'I#D.I.A.' END,
                              CASE WHEN x.banda_dif IN ('A', 'AB') THEN x.motivo_dif END,
                              CASE WHEN x.banda_camara = 'A' THEN x.motivo_camara END)) END AS rebaixa_a,
         CASE WHEN x.motivo_cronologia IS NOT NULL OR x.documento_diverge OR x.motivo_dif IS NOT NULL
                   OR x.motivo_camara IS NOT NULL THEN
         (SELECT max(r.novo) FROM h_rebaixa r
           WHERE r.destino = x.destino
             AND r.motivo IN (x.motivo_cronologia,
                              CASE WHEN x.documento_diverge THEN 'I#D.I.A.' END,
                              CASE WHEN x.banda_dif IN ('B', 'AB') THEN x.motivo_dif END,
                              CASE WHEN x.banda_camara = 'B' THEN x.motivo_camara END)) END AS rebaixa_b
    FROM achados x)
SELECT p.data, p.k, p.kh, p.seq, p.id_lote_abate, p.id_ordem_compra_gado, p.sequencia_lote,
       p.seq_inicial, p.quantidade, p.destino, p.rastreavel, p.fornecedor, p.usuario,
       :base_registro::bigint + p.antes + p.seq AS id_registro_abate,
       :base_pesagem::bigint + p.antes + p.seq AS id_carcaca_pesagem,
       -- physical badges 1000-9999 go round, so no two head of a day share one
       lpad((1000 + (p.seq - 1 + p.k * 37) % 9000)::text, 4, '0') AS cracha,
       p.especie, p.sexo_animal AS sexo, p.raca, p.idade, p.conformacao,
       p.qualidade,
       CASE WHEN p.u_qualidade_b < 0.90 THEN p.qualidade
            WHEN p.u_qualidade_b < 0.95 THEN greatest(p.qualidade - 1, 1)
            ELSE least(p.qualidade + 1, 5) END AS qualidade_b,
       COALESCE(greatest(p.rebaixa_a, p.destino), p.destino) AS procedencia_a,
       COALESCE(greatest(p.rebaixa_b, p.destino), p.destino) AS procedencia_b,
       COALESCE(p.motivo_cronologia, CASE WHEN p.documento_diverge THEN 'I#D.I.A.' END,
                p.motivo_dif, p.motivo_camara) AS motivo,
       p.motivo_cronologia, p.documento_diverge, p.motivo_dif, p.banda_dif, p.motivo_camara, p.banda_camara,
       p.endereco AS endereco_a,
       -- band B hangs beside band A, or now and then on another rail
       CASE WHEN p.u_endereco_b < 0.95 THEN p.endereco
            WHEN p.sexo_animal = 'M' THEN t.todos[1 + floor(p.u_endereco_b * 1000)::int % cardinality(t.todos)]
            ELSE t.mistos[1 + floor(p.u_endereco_b * 1000)::int % cardinality(t.mistos)] END AS endereco_b,
       -- document age in months: within the band chosen; when they disagree, older than the
       -- band (younger for the last band)
       CASE WHEN p.documento_diverge AND p.meses_fim < 999 THEN p.meses_fim + 3 + floor(p.u_meses * 6)::int
            WHEN p.documento_diverge THEN p.meses_inicio - 4 - floor(p.u_meses * 6)::int
            ELSE p.meses_inicio + 1 + floor(p.u_meses * greatest(least(p.meses_fim, 60) - p.meses_inicio - 1, 1))::int
       END::integer AS meses_documento,
       -- SISBOV ear tag (15 digits) and chip
       CASE WHEN p.rastreavel THEN '105' || lpad(floor(pg_temp.u(p.kh, 240) * 1e11)::bigint::text, 11, '0')
                                   || floor(pg_temp.u(p.kh, 241) * 10)::int END AS numero_brinco,
       CASE WHEN p.rastreavel THEN '982000' || lpad(floor(pg_temp.u(p.kh, 242) * 1e9)::bigint::text, 9, '0') END
         AS tag_rfid,
       -- quality occurrences: about 5% of the halves, a few with two
       p.u_ocorrencia_a < 0.046 AS ocorrencia_a,
       p.u_ocorrencia_a < 0.004 AS ocorrencia_a2,
       p.u_ocorrencia_b < 0.046 AS ocorrencia_b,
       p.u_ocorrencia_b < 0.004 AS ocorrencia_b2,
       -- half weights (kg, to the 50 g of the scale)
       round((CASE p.especie WHEN 1 THEN 140 WHEN 2 THEN 151 WHEN 4 THEN 112 ELSE 104 END
              + p.u_peso * 20)::numeric * 20) / 20 AS peso1,
       round((CASE p.especie WHEN 1 THEN 140 WHEN 2 THEN 151 WHEN 4 THEN 112 ELSE 104 END
              + p.u_peso * 20 + (p.u_peso_b - 0.5) * 4)::numeric * 20) / 20 AS peso2,
       -- band A read and recorded, band B 8 to 19 s later; an hour's break after half the day
       p.inicio + make_interval(secs => (p.seq - 1) * p.ritmo + floor(pg_temp.u(p.kh, 230) * 5)
                                        + CASE WHEN p.seq > p.cabecas / 2 THEN 3600 ELSE 0 END) AS hora_a,
       8 + floor(pg_temp.u(p.kh, 231) * 12)::int AS intervalo_b
  FROM procedencia p
 CROSS JOIN (SELECT CAST(:'trilhos' AS numeric[]) AS todos, CAST(:'trilhos_mistos' AS numeric[]) AS mistos) t;

-- SISBOV animals carry an animal document.
CREATE TEMP TABLE h_documento ON COMMIT DROP AS
SELECT c.id_registro_abate,
       :base_dia::bigint + row_number() OVER (ORDER BY c.id_registro_abate) AS id_dia,
       (c.data - make_interval(months => c.meses_documento,
                               days => floor(pg_temp.u(c.kh, 232) * 28)::int))::timestamp(0) AS data_nascimento,
       (SELECT i.id_idade FROM korva_pec.idade i
         WHERE c.meses_documento BETWEEN i.meses_inicio AND i.meses_fim
         ORDER BY i.id_idade LIMIT 1) AS id_idade
  FROM h_cabeca c
 WHERE c.rastreavel;
CREATE UNIQUE INDEX ON h_documento (id_registro_abate);
ANALYZE h_dia;
ANALYZE h_lote;
ANALYZE h_cabeca;
ANALYZE h_documento;

-- ---------------------------------------------------------------------------------------
-- Suppliers, properties, purchase orders and their species, lots and pens.
INSERT INTO korva_ven.entidade (id_entidade, cpf_cnpj, rg_inscricao)
SELECT id_entidade, cpf_cnpj, inscricao FROM h_fornecedor ORDER BY i;

INSERT INTO korva_pec.propriedade_rural (id_propriedade_rural, cnpj_propriedade, inscricao_produtor)
SELECT id_propriedade_rural, cnpj_propriedade, inscricao FROM h_fornecedor ORDER BY i;

INSERT INTO korva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_propriedade_rural, id_entidade_proprietario)
SELECT l.id_ordem_compra_gado, 1, f.id_propriedade_rural, f.id_entidade
  FROM h_lote l
  JOIN h_fornecedor f ON f.i = l.fornecedor
 ORDER BY l.id_ordem_compra_gado;

INSERT INTO korva_pec.ordem_compra_gado_item (id_ordem_compra_gado_item, id_ordem_compra_gado, id_especie_gado)
SELECT :base_item::bigint + row_number() OVER (ORDER BY l.id_ordem_compra_gado, e.especie),
       l.id_ordem_compra_gado, e.especie
  FROM h_lote l
 CROSS JOIN LATERAL (VALUES (CASE l.sexo WHEN 'M' THEN 1 ELSE 4 END),
                            (CASE l.sexo WHEN 'M' THEN 2 ELSE 5 END)) AS e(especie);

INSERT INTO korva_pec.lote_abate (id_lote_abate, numero_lote, sequencia, id_destino_abate, id_ordem_compra_gado)
SELECT id_lote_abate, numero_lote, sequencia, destino, id_ordem_compra_gado
  FROM h_lote
 ORDER BY id_lote_abate;

-- One to three pens per lot; their head counts add up to the lot's.
INSERT INTO korva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, quantidade)
SELECT :base_curral::bigint + row_number() OVER (ORDER BY l.id_lote_abate, c),
       l.id_lote_abate,
       CASE WHEN c < least(l.currais, l.quantidade) THEN l.quantidade / least(l.currais, l.quantidade)
            ELSE l.quantidade - (least(l.currais, l.quantidade) - 1) * (l.quantidade / least(l.currais, l.quantidade)) END
  FROM h_lote l
 CROSS JOIN LATERAL generate_series(1, least(l.currais, l.quantidade)) c;

INSERT INTO korva_pec.dia (id_dia, data_nascimento, id_idade)
SELECT id_dia, data_nascimento, id_idade FROM h_documento ORDER BY id_dia;

-- ---------------------------------------------------------------------------------------
-- Carcass weighings: the scale after the station weighed both halves and copied the
-- classification (band B's quality last, as the station writes it).
INSERT INTO korva_pec.carcaca_pesagem (
  id_carcaca_pesagem, id_lote_abate, nome_terminal, local_pesagem_dif, peso1, peso2,
  id_classificacao_pesagem, id_endereco_almoxarifado, id_endereco_almoxarifado_b, id_especie_gado,
  id_tipificacao_gado, id_tipificacao_gado_b, id_tipificacao_carcaca, id_qualidade_carcaca,
  codigo_almoxarifado, id_idade)
SELECT c.id_carcaca_pesagem, c.id_lote_abate, 'BALANCA01', 'A', c.peso1, c.peso2,
       k.id_classificacao_pesagem, c.endereco_a, c.endereco_b, c.especie,
       ta.tipificacao, tb.tipificacao, c.conformacao, c.qualidade_b,
       10, c.idade
  FROM h_cabeca c
  JOIN h_tipificacao ta ON ta.destino = c.procedencia_a
  JOIN h_tipificacao tb ON tb.destino = c.procedencia_b
  LEFT JOIN korva_pec.classificacao_pesagem k
         ON k.codigo_empresa = 1 AND k.id_especie_gado = c.especie AND k.ativo = 1
        AND c.peso1 + c.peso2 BETWEEN k.peso_inicial AND k.peso_final
 ORDER BY c.id_carcaca_pesagem;

-- Slaughter records, both halves classified at the station.
INSERT INTO korva_pec.registro_abate (
  id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, data_abate, cracha,
  id_especie, sexo, id_raca, id_idade, id_dia, numero_brinco, tag_rfid, id_linha_producao,
  procedencia_final, procedencia_final_b, procedencia_classfinal, procedencia_classfinal_b,
  id_classificacao_auto, id_classificacao_auto_b, motivo_desclassificacao,
  classificado, classificado_banda_b, ultima_banda_classificada,
  usuario_classificacao, data_classificacao, usuario_class_banda_b, data_class_banda_b,
  classificado_dif, classificado_dif_banda_b,
  id_tipificacao, id_qualidade, id_tipificacao_carcaca, id_tipificacao_b, id_qualidade_b,
  id_endereco_almoxarifado, id_endereco_almoxarifado_b, id_carcaca_pesagem, id_nomenclatura_abate,
  ultimo_ponto_atualizado, imprimiu, procedencia_impressao, procedencia_impressao_b,
  segunda_via, usuario_segunda_via, procedencia_imp_segunda_via, procedencia_imp_segunda_via_b,
  data_imp_segunda_via)
SELECT c.id_registro_abate, 1, c.id_lote_abate, c.seq, c.data::timestamp(0),
       c.cracha || '/' || c.seq,
       c.especie, c.sexo, c.raca, c.idade, d.id_dia, c.numero_brinco, c.tag_rfid, 1,
       c.procedencia_a, c.procedencia_b, c.procedencia_a, c.procedencia_b,
       CASE WHEN c.rastreavel THEN c.qualidade * 10 END,
       CASE WHEN c.rastreavel THEN c.qualidade_b * 10 END,
       CASE WHEN c.procedencia_a <> c.destino OR c.procedencia_b <> c.destino THEN c.motivo END,
       1, 1, 'B',
       c.usuario, c.hora_a, c.usuario, c.hora_a + make_interval(secs => c.intervalo_b),
       0, 0,
       ta.tipificacao, c.qualidade, c.conformacao, tb.tipificacao, c.qualidade_b,
       c.endereco_a, c.endereco_b, c.id_carcaca_pesagem,
       (SELECT n.id_nomenclatura_abate
          FROM korva_pec.nomenclatura_abate n
         WHERE n.codigo_empresa = 1 AND n.id_especie_gado = c.especie AND n.id_idade = c.idade
           AND n.id_qualidade_carcaca = c.qualidade
           AND n.id_classificacao_pesagem = cp.id_classificacao_pesagem
           AND c.raca IN (SELECT r.id_raca FROM korva_pec.raca r WHERE r.controla_classificacao_raca = 1)
         ORDER BY n.id_nomenclatura_abate LIMIT 1),
       'FIN', 1, c.procedencia_a, c.procedencia_b,
       -- a second copy of the labels now and then (a torn label)
       CASE WHEN pg_temp.u(c.kh, 243) < 0.004 THEN 1 END,
       CASE WHEN pg_temp.u(c.kh, 243) < 0.004 THEN c.usuario END,
       CASE WHEN pg_temp.u(c.kh, 243) < 0.004 THEN c.procedencia_a END,
       CASE WHEN pg_temp.u(c.kh, 243) < 0.004 THEN c.procedencia_b END,
       CASE WHEN pg_temp.u(c.kh, 243) < 0.004
            THEN c.hora_a + make_interval(secs => c.intervalo_b + 60 + floor(pg_temp.u(c.kh, 244) * 600)) END
  FROM h_cabeca c
  JOIN h_tipificacao ta ON ta.destino = c.procedencia_a
  JOIN h_tipificacao tb ON tb.destino = c.procedencia_b
  JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = c.id_carcaca_pesagem
  LEFT JOIN h_documento d ON d.id_registro_abate = c.id_registro_abate
 ORDER BY c.id_registro_abate;

-- Stock positions of the labelled carcasses, released for exit with their chamber.
INSERT INTO korva.posicao_etiqueta (id_posicao_etiqueta, id_carcaca_pesagem, tipo, data_abate, liberado_saida)
OVERRIDING SYSTEM VALUE
SELECT :base_posicao::bigint + (c.id_carcaca_pesagem - :base_pesagem::bigint), c.id_carcaca_pesagem, 'G',
       c.data::timestamp(0), 1
  FROM h_cabeca c
 ORDER BY c.id_carcaca_pesagem;

-- ---------------------------------------------------------------------------------------
-- Quality occurrences noted at the station, with the half being recorded.
CREATE TEMP TABLE h_ocorrencia ON COMMIT DROP AS
SELECT c.id_registro_abate, c.kh, c.hora_a, c.intervalo_b, o.banda, o.n,
       CASE WHEN o.u_tipo < 0.35 THEN 1 WHEN o.u_tipo < 0.60 THEN 2 WHEN o.u_tipo < 0.70 THEN 3
            WHEN o.u_tipo < 0.75 THEN 4 WHEN o.u_tipo < 0.85 THEN 5 WHEN o.u_tipo < 0.95 THEN 6
            ELSE 7 END AS id_ocorrencia_qualidade
  FROM h_cabeca c
 CROSS JOIN LATERAL (VALUES ('A', 1, c.ocorrencia_a,  pg_temp.u(c.kh, 251)),
                            ('A', 2, c.ocorrencia_a2, pg_temp.u(c.kh, 252)),
                            ('B', 1, c.ocorrencia_b,  pg_temp.u(c.kh, 254)),
                            ('B', 2, c.ocorrencia_b2, pg_temp.u(c.kh, 255)))
       AS o(banda, n, sim, u_tipo)
 WHERE o.sim;

INSERT INTO korva_pec.registro_abate_ocorrencia (
  id_registro_abate_ocorrencia, id_registro_abate, id_ocorrencia_qualidade, banda)
SELECT :base_ocorrencia::bigint + row_number() OVER (ORDER BY id_registro_abate, banda, n),
       id_registro_abate, id_ocorrencia_qualidade, banda
  FROM h_ocorrencia
 ORDER BY id_registro_abate, banda, n;

-- Anomaly history: the DIF line's findings (before the station), the station's chronology
-- and animal document findings (band A, when the age band is chosen) and the reasons given at
-- the chamber destination check (the half being recorded).
INSERT INTO korva_pec.historico_anomalia (
  id_historico_anomalia, id_registro_abate, resultado_classificacao, motivo_desclassificacao,
  ponto_controle, banda, data_hora)
SELECT :base_anomalia::bigint + row_number() OVER (ORDER BY a.id_registro_abate, a.data_hora, a.motivo),
       a.id_registro_abate, 'NE', a.motivo, a.ponto, a.banda, a.data_hora
  FROM (SELECT c.id_registro_abate, c.motivo_dif AS motivo, 'DIF' AS ponto, c.banda_dif AS banda,
               c.hora_a - make_interval(mins => 20 + floor(pg_temp.u(c.kh, 260) * 40)::int) AS data_hora
          FROM h_cabeca c WHERE c.motivo_dif IS NOT NULL
        UNION ALL
        SELECT c.id_registro_abate, c.motivo_cronologia, 'FIN', 'A', c.hora_a
          FROM h_cabeca c WHERE c.motivo_cronologia IS NOT NULL
        UNION ALL
        SELECT c.id_registro_abate, 'I#D.I.A.', 'FIN', 'A', c.hora_a
          FROM h_cabeca c WHERE c.documento_diverge
        UNION ALL
        SELECT c.id_registro_abate, c.motivo_camara, 'FIN', c.banda_camara,
               CASE c.banda_camara WHEN 'A' THEN c.hora_a ELSE c.hora_a + make_interval(secs => c.intervalo_b) END
          FROM h_cabeca c WHERE c.motivo_camara IS NOT NULL) a
 ORDER BY 1;

-- ---------------------------------------------------------------------------------------
-- Audit trail of the station (configuration ativa_log_auditoria 0): one row per half read,
-- a second or two before its recording, and the readings of a half already classified
-- (about 1.5% of the head: no lot, no record).
INSERT INTO korva.log_korva (id_log_korva, usuario, data, form, action, observacao)
OVERRIDING SYSTEM VALUE
SELECT :base_log::bigint + row_number() OVER (ORDER BY l.data, l.id_registro_abate, l.ordem),
       l.usuario, l.data, 'F_ClassificacaoFinal', 'UPDATE', l.observacao
  FROM (SELECT c.id_registro_abate, 1 AS ordem, c.usuario,
               c.hora_a - make_interval(secs => 1 + floor(pg_temp.u(c.kh, 270) * 2)) AS data,
               'ID_LOTE_ABATE:' || c.id_lote_abate || '; ID_REGISTRO_ABATE:' || c.id_registro_abate
                 || '; Codigo de Barras:' || c.cracha || to_char(c.data, 'DDMMYYYY') || 'A' AS observacao
          FROM h_cabeca c
        UNION ALL
        SELECT c.id_registro_abate, 2, c.usuario,
               c.hora_a + make_interval(secs => c.intervalo_b - 1 - floor(pg_temp.u(c.kh, 271) * 2)),
               'ID_LOTE_ABATE:' || c.id_lote_abate || '; ID_REGISTRO_ABATE:' || c.id_registro_abate
                 || '; Codigo de Barras:' || c.cracha || to_char(c.data, 'DDMMYYYY') || 'B'
          FROM h_cabeca c
        UNION ALL
        SELECT c.id_registro_abate, 3, c.usuario,
               c.hora_a + make_interval(secs => c.intervalo_b + 3),
               'ID_LOTE_ABATE:; ID_REGISTRO_ABATE:; Codigo de Barras:' || c.cracha || to_char(c.data, 'DDMMYYYY')
                 || CASE WHEN pg_temp.u(c.kh, 273) < 0.5 THEN 'A' ELSE 'B' END
          FROM h_cabeca c
         WHERE pg_temp.u(c.kh, 272) < 0.015) l
 ORDER BY 1;

-- Traceability sends after each recording (EnviaClassificacaoAbate, resource 2): side 1 after
-- band A; sides 1 and 2 after band B. The body is the station's, with the record as it was at
-- that moment (not weighed yet: the scale comes after the station). About 0.4% of the sends
-- fail once (read time-out) and go at the second attempt.
CREATE TEMP TABLE h_envio ON COMMIT DROP AS
SELECT c.id_registro_abate, c.kh, c.usuario, e.lado, e.ordem,
       c.hora_a + make_interval(secs => e.segundos) AS quando,
       'Lote ' || c.id_ordem_compra_gado || '-' || c.sequencia_lote || ' - Sequêncial ' || c.seq
         || ' - Banda ' || e.lado AS identificador,
       '{"in_id_acabamento":' || c.qualidade
       || ',"in_id_conformacao":' || c.conformacao
       || ',"in_flag_contusao":'
       || CASE WHEN (e.lado = 1 AND c.ocorrencia_a) OR (e.lado = 2 AND c.ocorrencia_b) THEN 1 ELSE 0 END
       || ',"in_dt_abate":"' || to_char(c.data, 'YYYY-MM-DD')
       || '","in_id_destino_abate":' || ta.tipificacao
       || ',"in_id_destino_mercado":' || CASE e.lado WHEN 1 THEN c.procedencia_a ELSE c.procedencia_b END
       || ',"in_st_genero_animal":"' || CASE WHEN c.sexo = 'F' THEN 'F' WHEN c.especie = 2 THEN 'MI' ELSE 'MC' END
       || '","in_st_forn_cpf_cnpj":"' || COALESCE(f.cnpj_propriedade, f.cpf_cnpj)
       || '","in_nr_escala_abate":' || c.sequencia_lote
       || ',"in_id_empresa_abate":"1","in_st_forn_ie":"' || f.inscricao
       || '","in_id_status_integracao":0,"in_nr_banda":' || e.lado
       || ',"in_id_maturidade":' || c.idade
       || ',"in_nr_lote_abate":"' || c.id_ordem_compra_gado || '-' || c.sequencia_lote
       || '","in_id_raca":' || c.raca
       || ',"in_nr_sequencial":' || c.seq
       || ',"in_nr_sequencial_final":' || (c.seq_inicial + c.quantidade - 1)
       || ',"in_st_sisbov":"' || COALESCE(c.numero_brinco, '')
       || '","in_st_chip":"' || COALESCE(c.tag_rfid, '')
       || '","in_peso":"0.00","in_dif":"N","in_cod_barra_ind":"R' || lpad(c.id_registro_abate::text, 13, '0')
       || '"}' AS corpo
  FROM h_cabeca c
  JOIN h_fornecedor f ON f.i = c.fornecedor
  JOIN h_tipificacao ta ON ta.destino = c.procedencia_a
 CROSS JOIN LATERAL (VALUES (1, 1, 1), (1, 2, c.intervalo_b + 1), (2, 3, c.intervalo_b + 2))
       AS e(lado, ordem, segundos);

INSERT INTO korva_mat.integracao_log (
  id_integracao_log, id_integracao_recurso, datahora, datahora_texto, identificador, chave,
  situacao, json_envio, json_retorno, mensagem_retorno, usuario)
OVERRIDING SYSTEM VALUE
SELECT :base_integracao::bigint + row_number() OVER (ORDER BY t.quando, t.id_registro_abate, t.ordem, t.tentativa),
       2, t.quando, to_char(t.quando, 'DD/MM/YYYY  HH24:MI:SS'), t.identificador, 2,
       CASE t.tentativa WHEN 1 THEN 'Falha na Execução' ELSE 'Executada' END,
       t.corpo,
       CASE t.tentativa WHEN 1 THEN '{"msg":"Read timed out.","success":false}'
            ELSE '{"success":true,"msg":"EnviaClassificacaoAbate: registro recebido"}' END,
       CASE t.tentativa WHEN 1 THEN 'Read timed out.' ELSE 'EnviaClassificacaoAbate: registro recebido' END,
       t.usuario
  FROM (SELECT e.*, 2 AS tentativa FROM h_envio e
        UNION ALL
        SELECT e.*, 1 FROM h_envio e WHERE pg_temp.u(e.kh, 280 + e.ordem) < 0.004) t
 ORDER BY 1;

-- Printer graphics sent to the station's printer before the day's first label, now and then.
INSERT INTO korva_pcp.arquivos_grf_impressao (
  id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo, data_impressao,
  usuario_impressao, estacao_trabalho, porta_impressao)
SELECT :base_grf::bigint + row_number() OVER (ORDER BY d.data, g.id_arquivos_grf),
       g.id_arquivos_grf, p.descricao, g.nome_arquivo, d.inicio - interval '12 minutes',
       d.usuario, :'estacao_classificacao', 'LPT1'
  FROM h_dia d
 CROSS JOIN korva_pcp.arquivos_grf g
  JOIN korva_pcp.pacote_grf p ON p.id_pacote_grf = g.id_pacote_grf
 WHERE d.carregou_grafico
 ORDER BY 1;

-- Chamber openings: every chamber of company 1 was released after each slaughter day (the
-- entries the demo already has for a date stay as they are).
INSERT INTO korva_pec.historico_abertura_camara (id_historico_abertura_camara, id_camara, data_abate, liberada)
SELECT :base_abertura::bigint + row_number() OVER (ORDER BY d.data, c.id_camara),
       c.id_camara, d.data::timestamp(0), 1
  FROM h_dia d
 CROSS JOIN (SELECT DISTINCT e.id_camara
               FROM korva_mat.endereco_almoxarifado e
               JOIN korva_mat.almoxarifado a ON a.codigo_almoxarifado = e.codigo_almoxarifado
              WHERE a.codigo_empresa = 1 AND e.id_camara IS NOT NULL) c
 WHERE NOT EXISTS (SELECT 1 FROM korva_pec.historico_abertura_camara h
                    WHERE h.id_camara = c.id_camara AND h.data_abate = d.data)
 ORDER BY 1;

-- ---------------------------------------------------------------------------------------
-- Every sequence of the tables written goes past the highest key (never backwards).
DO $$
DECLARE
  s      record;
  maximo bigint;
  atual  bigint;
BEGIN
  FOR s IN
    SELECT v.sequencia::regclass AS sequencia, v.tabela, v.coluna
      FROM (VALUES
        ('korva_pec.sq_registro_abate_ocorrencia', 'korva_pec.registro_abate_ocorrencia', 'id_registro_abate_ocorrencia'),
        ('korva_pec.sq_historico_anomalia',        'korva_pec.historico_anomalia',        'id_historico_anomalia'),
        ('korva_pcp.sq_arquivos_grf_impressao',    'korva_pcp.arquivos_grf_impressao',    'id_arquivos_grf_impressao'),
        (pg_get_serial_sequence('korva.log_korva', 'id_log_korva'),               'korva.log_korva',          'id_log_korva'),
        (pg_get_serial_sequence('korva_mat.integracao_log', 'id_integracao_log'), 'korva_mat.integracao_log', 'id_integracao_log'),
        (pg_get_serial_sequence('korva.posicao_etiqueta', 'id_posicao_etiqueta'), 'korva.posicao_etiqueta',   'id_posicao_etiqueta'))
        AS v(sequencia, tabela, coluna)
  LOOP
    EXECUTE format('SELECT max(%I)::bigint FROM %s', s.coluna, s.tabela) INTO maximo;
    EXECUTE format('SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM %s', s.sequencia) INTO atual;
    IF maximo IS NOT NULL AND maximo > atual THEN
      PERFORM setval(s.sequencia, maximo, true);
    END IF;
  END LOOP;
END
$$;

SELECT count(DISTINCT data) AS dias_gerados, count(*) AS registros_gerados,
       to_char(min(data), 'DD/MM/YYYY') AS de, to_char(max(data), 'DD/MM/YYYY') AS ate
  FROM h_cabeca \gset
COMMIT;

-- Visibility and statistics for the plans: the history is old data, all visible, and every
-- table has statistics (the demo's catalogues never reach autovacuum's threshold, and the
-- planner's guesses for empty statistics choose poor joins on a big table).
VACUUM korva_pec.registro_abate;
VACUUM korva_pec.carcaca_pesagem;
VACUUM korva.posicao_etiqueta;
VACUUM korva_pec.registro_abate_ocorrencia;
VACUUM korva_pec.historico_anomalia;
VACUUM korva.log_korva;
VACUUM korva_mat.integracao_log;
VACUUM korva_pec.dia;
ANALYZE;

\echo :dias_gerados :registros_gerados :de :ate
