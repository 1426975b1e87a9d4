-- Database-side rules on the slaughter record: B1 (band A user and time), B2 (procedences)
-- and B3 ('' becomes NULL).
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- Shared rows of the schema tests.
\ir ../fixtures/linhas_teste.sql

INSERT INTO korva_pec.registro_abate
  (id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, data_abate, cracha, id_especie,
   classificado, classificado_banda_b, procedencia_final, procedencia_final_b, procedencia_classfinal)
VALUES
  (99990201, 99990, 99990001, 1, '2024-05-10', '0001/1', 99990001, 0, 0, NULL,     NULL,     NULL),
  (99990202, 99990, 99990001, 2, '2024-05-10', '0002/2', 99990001, 0, 0, 99990002, NULL,     NULL),
  (99990203, 99990, 99990001, 3, '2024-05-10', '0003/3', 99990001, 0, 0, 99990002, 99990003, 99990001),
  (99990204, 99990, 99990001, 4, '2024-05-10', '0004/4', 99990001, 0, 0, NULL,     NULL,     NULL),
  (99990205, 99990, 99990001, 5, '2024-05-10', '0005/5', 99990001, 0, 0, NULL,     NULL,     NULL);

-- B1: band A recorded with the station's empty user text: user and time are filled.
UPDATE korva_pec.registro_abate
   SET classificado = 1, usuario_classificacao = '', ultima_banda_classificada = 'A', ultimo_ponto_atualizado = 'FIN'
 WHERE id_registro_abate = 99990201;
-- ... and with a NULL user (the data layer binds '' as NULL).
UPDATE korva_pec.registro_abate
   SET classificado = 1, usuario_classificacao = NULL, ultima_banda_classificada = 'AB'
 WHERE id_registro_abate = 99990202;
-- A user of its own is kept.
UPDATE korva_pec.registro_abate
   SET classificado = 1, usuario_classificacao = 'SUPERVISOR'
 WHERE id_registro_abate = 99990203;
-- Band B alone fills nothing of band A.
UPDATE korva_pec.registro_abate
   SET classificado_banda_b = 1, usuario_class_banda_b = 'OPERADOR_B',
       data_class_banda_b = '2024-05-10 09:00:00', ultima_banda_classificada = 'B'
 WHERE id_registro_abate = 99990204;

DO $$
DECLARE
  r korva_pec.registro_abate;
  v_agora timestamp := korva.sysdate();
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990201;
  ASSERT r.usuario_classificacao = upper(session_user), format('user from '''': %s', r.usuario_classificacao);
  ASSERT r.data_classificacao IS NOT NULL AND r.data_classificacao = date_trunc('second', r.data_classificacao)
     AND r.data_classificacao BETWEEN v_agora - interval '1 minute' AND v_agora, 'time from ''''';

  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990202;
  ASSERT r.usuario_classificacao = upper(session_user), 'user from NULL';
  ASSERT r.data_classificacao IS NOT NULL, 'time from NULL';

  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990203;
  ASSERT r.usuario_classificacao = 'SUPERVISOR', 'own user kept';
  ASSERT r.data_classificacao IS NOT NULL, 'time filled';

  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990204;
  ASSERT r.usuario_classificacao IS NULL AND r.data_classificacao IS NULL, 'band B alone fills no band A column';
  ASSERT r.usuario_class_banda_b = 'OPERADOR_B' AND r.data_class_banda_b = timestamp '2024-05-10 09:00:00',
         'band B values as written';
END $$;

-- B1 keeps the first classification time on later updates of a classified record.
CREATE TEMP TABLE antes AS
  SELECT data_classificacao FROM korva_pec.registro_abate WHERE id_registro_abate = 99990201;
SELECT pg_sleep(1.1) \gset
UPDATE korva_pec.registro_abate SET imprimiu = 1 WHERE id_registro_abate = 99990201;
DO $$
BEGIN
  ASSERT (SELECT data_classificacao FROM korva_pec.registro_abate WHERE id_registro_abate = 99990201)
         = (SELECT data_classificacao FROM antes), 'time kept on a later update';
END $$;

-- B1 on insert of an already classified record without time or user.
INSERT INTO korva_pec.registro_abate (id_registro_abate, codigo_empresa, id_lote_abate, data_abate, classificado,
                                      usuario_classificacao)
VALUES (99990206, 99990, 99990001, '2024-05-10', 1, '');
DO $$
BEGIN
  ASSERT (SELECT data_classificacao IS NOT NULL AND usuario_classificacao = upper(session_user)
            FROM korva_pec.registro_abate WHERE id_registro_abate = 99990206), 'insert classified';
END $$;

-- B2: procedences of the classification, when empty: the record's final procedence of the
-- band, else of band A, else the lot's destination; a value already there is kept.
DO $$
DECLARE r korva_pec.registro_abate;
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990201;
  ASSERT r.procedencia_classfinal = 99990001, 'lot destination';
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990202;
  ASSERT r.procedencia_classfinal = 99990002, 'final procedence';
  ASSERT r.procedencia_classfinal_b IS NULL, 'band B not classified: no band B procedence';
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990203;
  ASSERT r.procedencia_classfinal = 99990001, 'procedence already set is kept';
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990204;
  ASSERT r.procedencia_classfinal IS NULL AND r.procedencia_classfinal_b = 99990001, 'band B: lot destination';
END $$;
UPDATE korva_pec.registro_abate SET classificado_banda_b = 1 WHERE id_registro_abate = 99990203;
DO $$
BEGIN
  ASSERT (SELECT procedencia_classfinal_b FROM korva_pec.registro_abate WHERE id_registro_abate = 99990203)
         = 99990003, 'band B: its own final procedence';
END $$;

-- B3: '' becomes NULL in the text columns the station writes.
UPDATE korva_pec.registro_abate
   SET usuario_class_banda_b = '', usuario_segunda_via = '', motivo_desclassificacao = ''
 WHERE id_registro_abate = 99990205;
INSERT INTO korva_pec.ocorrencia_qualidade (id_ocorrencia_qualidade, codigo) VALUES (99990001, 'TST-OC1');
INSERT INTO korva_pec.registro_abate_ocorrencia (id_registro_abate_ocorrencia, id_registro_abate,
                                                 id_ocorrencia_qualidade, banda)
VALUES (nextval('korva_pec.sq_registro_abate_ocorrencia'), 99990205, 99990001, '');
INSERT INTO korva_pec.motivo_desclassificacao (sigla, descricao, ativo) VALUES ('TST_M1', 'Teste motivo', 1);
INSERT INTO korva_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, resultado_classificacao,
                                          motivo_desclassificacao, ponto_controle, banda)
VALUES (nextval('korva_pec.sq_historico_anomalia'), 99990205, 'NE', 'TST_M1', '', '');
INSERT INTO korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta_impressora_1,
                                         porta_impressora_2)
VALUES (99990001, 99990, 'TST-ESTACAO', 'LPT1', '');
UPDATE korva_pcp.parametro_balanca SET porta_impressora_1 = '' WHERE id_parametro_balanca = 99990001;
INSERT INTO korva.clausula_in (chave, caracter) VALUES (99990001, '');
DO $$
DECLARE r korva_pec.registro_abate;
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990205;
  ASSERT r.usuario_class_banda_b IS NULL AND r.usuario_segunda_via IS NULL AND r.motivo_desclassificacao IS NULL,
         'registro_abate texts';
  ASSERT (SELECT banda IS NULL FROM korva_pec.registro_abate_ocorrencia WHERE id_registro_abate = 99990205),
         'occurrence band';
  ASSERT (SELECT banda IS NULL AND ponto_controle IS NULL AND data_hora IS NOT NULL
            FROM korva_pec.historico_anomalia WHERE id_registro_abate = 99990205), 'anomaly band and point';
  ASSERT (SELECT porta_impressora_1 IS NULL AND porta_impressora_2 IS NULL
            FROM korva_pcp.parametro_balanca WHERE id_parametro_balanca = 99990001), 'printer ports';
  ASSERT (SELECT caracter IS NULL FROM korva.clausula_in WHERE chave = 99990001), 'clausula_in text';
END $$;

-- A band padded by a fixed-width client field is refused, not stored.
DO $$
BEGIN
  BEGIN
    INSERT INTO korva_pec.registro_abate_ocorrencia (id_registro_abate_ocorrencia, id_registro_abate,
                                                     id_ocorrencia_qualidade, banda)
    VALUES (nextval('korva_pec.sq_registro_abate_ocorrencia'), 99990205, 99990001, 'A ');
    RAISE EXCEPTION 'band "A " accepted';
  EXCEPTION WHEN check_violation THEN
    NULL;
  END;
END $$;
