-- The bench plant: what bench_estacao needs on top of a plant loaded with `db/load NAME --demo`
-- (and, for the history, db/bench/gerar). Run by bench_estacao at every start, as a superuser;
-- the set-up itself happens once per database (the schema bancada marks it).
--
-- What it changes, and why:
--   * the traceability service is unregistered (its registry rows renamed): a recording makes
--     no HTTP call, and nothing waits on a time-out;
--   * company 1 prints no label after a recording (local_imp_etq_rastreabilidade 1), asks no
--     chamber destination question (valida_destino_camara 0) and has the quality chosen by the
--     operator (utiliza_class_auto_carcaca 0), as the recording tests have it;
--   * chamber 2 and its rails 6 and 7 take any number of halves: every recording of a long run
--     passes the capacity checks the same way;
--   * the demo day's weighings that wait for a half have both halves weighed: the band B of the
--     half that takes one is not held back for the scale ("Aguarde a pesagem da segunda banda");
--   * workstations BANCADA01..BANCADA08, copies of the demo's classification workstation;
--   * for each of them a set of badges of its own on the demo day: the demo's unclassified
--     carcasses (sequences 12 to 40) copied as sequences k012..k040, badges 'k012'..'k040';
--   * the demo day's records and weighings as they are now, for bancada.repor(), which puts
--     them back (set-based, triggers off) and removes the rows the recordings added.

CREATE SCHEMA IF NOT EXISTS bancada;

DO $prep$
DECLARE
  v_hoje timestamp(0) := current_date;
  v_colunas text;
BEGIN
  IF to_regclass('bancada.registro_inicial') IS NOT NULL THEN
    RETURN;
  END IF;

  UPDATE korva_mat.integracao_api
     SET nome = left('FORA DA BANCADA ' || id_integracao_api || ' ' || nome, 60)
   WHERE nome NOT LIKE 'FORA DA BANCADA %';

  UPDATE korva_pec.parametros
     SET local_imp_etq_rastreabilidade = 1,
         valida_destino_camara = 0,
         utiliza_class_auto_carcaca = 0
   WHERE codigo_empresa = 1;

  UPDATE korva_mat.camara SET capacidade = 999999 WHERE id_camara = 2;
  UPDATE korva_mat.endereco_almoxarifado SET numero_posicoes = 99999 WHERE id_endereco_almoxarifado IN (6, 7);

  UPDATE korva_pec.carcaca_pesagem c
     SET peso2 = c.peso1
   WHERE COALESCE(c.peso2, 0) = 0 AND COALESCE(c.peso1, 0) > 0
     AND c.id_lote_abate IN (SELECT id_lote_abate FROM korva_pec.registro_abate
                              WHERE codigo_empresa = 1 AND data_abate = v_hoje)
     AND NOT EXISTS (SELECT 1 FROM korva_pec.registro_abate r WHERE r.id_carcaca_pesagem = c.id_carcaca_pesagem);

  -- The workstations: the demo's classification workstation (row 1) under the bench's names.
  SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO v_colunas
    FROM pg_attribute
   WHERE attrelid = 'korva_pcp.parametro_balanca'::regclass AND attnum > 0 AND NOT attisdropped
     AND attname NOT IN ('id_parametro_balanca', 'estacao');
  EXECUTE format(
    'INSERT INTO korva_pcp.parametro_balanca (id_parametro_balanca, estacao, %1$s)
     SELECT (SELECT max(id_parametro_balanca) FROM korva_pcp.parametro_balanca) + k,
            ''BANCADA0'' || k, %1$s
       FROM korva_pcp.parametro_balanca, generate_series(1, 8) k
      WHERE id_parametro_balanca = 1
        AND NOT EXISTS (SELECT 1 FROM korva_pcp.parametro_balanca b
                         WHERE b.codigo_empresa = 1 AND b.estacao = ''BANCADA0'' || k)', v_colunas);

  -- The badges of each workstation: copies of the demo's unclassified carcasses.
  SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO v_colunas
    FROM pg_attribute
   WHERE attrelid = 'korva_pec.registro_abate'::regclass AND attnum > 0 AND NOT attisdropped
     AND attname NOT IN ('id_registro_abate', 'sequencia_abate', 'cracha');
  EXECUTE format(
    'INSERT INTO korva_pec.registro_abate (id_registro_abate, sequencia_abate, cracha, %1$s)
     SELECT (SELECT max(id_registro_abate) FROM korva_pec.registro_abate)
              + row_number() OVER (ORDER BY k, r.sequencia_abate),
            k * 1000 + r.sequencia_abate,
            lpad((k * 1000 + r.sequencia_abate)::text, 4, ''0'') || ''/'' || (k * 1000 + r.sequencia_abate),
            %1$s
       FROM korva_pec.registro_abate r, generate_series(1, 8) k
      WHERE r.codigo_empresa = 1 AND r.data_abate = $1 AND r.sequencia_abate BETWEEN 12 AND 40',
    v_colunas) USING v_hoje;

  CREATE TABLE bancada.registro_inicial AS
    SELECT * FROM korva_pec.registro_abate WHERE codigo_empresa = 1 AND data_abate = v_hoje;
  ALTER TABLE bancada.registro_inicial ADD PRIMARY KEY (id_registro_abate);
  CREATE TABLE bancada.pesagem_inicial AS
    SELECT * FROM korva_pec.carcaca_pesagem
     WHERE id_lote_abate IN (SELECT id_lote_abate FROM bancada.registro_inicial);
  ALTER TABLE bancada.pesagem_inicial ADD PRIMARY KEY (id_carcaca_pesagem);
  -- Rows of the demo day above these keys were written by the benchmarks.
  CREATE TABLE bancada.marca AS
    SELECT (SELECT COALESCE(max(id_historico_anomalia), 0) FROM korva_pec.historico_anomalia) AS anomalia,
           (SELECT COALESCE(max(id_registro_abate_ocorrencia), 0) FROM korva_pec.registro_abate_ocorrencia)
             AS ocorrencia,
           (SELECT COALESCE(max(id_log_korva), 0) FROM korva.log_korva) AS auditoria;
END
$prep$;

-- The demo day as it was set up: records and weighings back, the anomaly, occurrence and audit
-- rows of the day that the benchmarks wrote removed. The history of other days is not touched.
CREATE OR REPLACE FUNCTION bancada.repor() RETURNS void
LANGUAGE plpgsql AS $repor$
DECLARE
  v_tabela record;
  v_colunas text;
  v_valores text;
BEGIN
  -- The rows go back as they were: no trigger recomputes them on the way.
  SET LOCAL session_replication_role = replica;
  DELETE FROM korva_pec.historico_anomalia
   WHERE id_historico_anomalia > (SELECT anomalia FROM bancada.marca)
     AND id_registro_abate IN (SELECT id_registro_abate FROM bancada.registro_inicial);
  DELETE FROM korva_pec.registro_abate_ocorrencia
   WHERE id_registro_abate_ocorrencia > (SELECT ocorrencia FROM bancada.marca)
     AND id_registro_abate IN (SELECT id_registro_abate FROM bancada.registro_inicial);
  DELETE FROM korva.log_korva
   WHERE id_log_korva > (SELECT auditoria FROM bancada.marca) AND data >= current_date;
  FOR v_tabela IN
    SELECT * FROM (VALUES ('korva_pec', 'registro_abate', 'registro_inicial', 'id_registro_abate'),
                          ('korva_pec', 'carcaca_pesagem', 'pesagem_inicial', 'id_carcaca_pesagem'))
                  AS t(esquema, tabela, copia, chave)
  LOOP
    SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum),
           string_agg('s.' || quote_ident(attname), ', ' ORDER BY attnum)
      INTO v_colunas, v_valores
      FROM pg_attribute
     WHERE attrelid = format('%I.%I', v_tabela.esquema, v_tabela.tabela)::regclass
       AND attnum > 0 AND NOT attisdropped AND attname <> v_tabela.chave;
    EXECUTE format('UPDATE %1$I.%2$I t SET (%4$s) = (%5$s) FROM bancada.%3$I s
                     WHERE t.%6$I = s.%6$I AND t::text <> s::text',
                   v_tabela.esquema, v_tabela.tabela, v_tabela.copia, v_colunas, v_valores, v_tabela.chave);
  END LOOP;
END
$repor$;

-- Whether the demo day is as bancada.repor() leaves it (0 rows differ).
CREATE OR REPLACE FUNCTION bancada.diferencas() RETURNS bigint
LANGUAGE sql STABLE AS $dif$
  SELECT (SELECT count(*) FROM korva_pec.registro_abate r JOIN bancada.registro_inicial s USING (id_registro_abate)
           WHERE row_to_json(r)::jsonb <> row_to_json(s)::jsonb)
       + (SELECT count(*) FROM korva_pec.carcaca_pesagem c JOIN bancada.pesagem_inicial s USING (id_carcaca_pesagem)
           WHERE row_to_json(c)::jsonb <> row_to_json(s)::jsonb)
$dif$;
