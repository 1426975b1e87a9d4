-- R5: korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara: the destination to
-- which a chamber's carcasses of a slaughter date and band are downgraded (the greatest
-- prioridade among the destinations their anomaly reasons disqualify to), or NULL.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- Shared rows of the schema tests.
\ir ../fixtures/linhas_teste.sql

-- Reasons: M1 disqualifies to D2, M2 to D3, M3 to the inactive D4, M4 names D3 without
-- disqualifying.
INSERT INTO korva_pec.motivo_desclassificacao (sigla, descricao, ativo) VALUES
  ('TST_M1', 'Teste motivo 1', 1), ('TST_M2', 'Teste motivo 2', 1),
  ('TST_M3', 'Teste motivo 3', 1), ('TST_M4', 'Teste motivo 4', 1);
INSERT INTO korva_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, desclassifica) VALUES
  (99990002, 'TST_M1', 1), (99990003, 'TST_M2', 1), (99990004, 'TST_M3', 1), (99990003, 'TST_M4', 0);

-- Records of 10 May: 301 band A at E1 (chamber 1), 302 band A at E2 (chamber 1),
-- 303 band B at E1 (chamber 1), 304 band A at E3 (chamber 2); 305 band A at E1 on 11 May.
INSERT INTO korva_pec.registro_abate (id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, data_abate,
                                      id_endereco_almoxarifado, id_endereco_almoxarifado_b)
VALUES (99990301, 99990, 99990001, 1, '2024-05-10', 99990001, NULL),
       (99990302, 99990, 99990001, 2, '2024-05-10', 99990002, NULL),
       (99990303, 99990, 99990001, 3, '2024-05-10', NULL,     99990001),
       (99990304, 99990, 99990001, 4, '2024-05-10', 99990003, NULL),
       (99990305, 99990, 99990001, 5, '2024-05-11', 99990001, NULL);

CREATE TEMP TABLE anomalia_seq (n integer);

-- No anomaly rows: NULL.
DO $$
BEGIN
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-10', 'A') IS NULL,
         'no anomalies: NULL';
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-10', 'AB') IS NULL,
         'no anomalies (AB): NULL';
END $$;

-- Anomalies that do not disqualify, or point to an inactive destination: still NULL.
INSERT INTO korva_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, resultado_classificacao,
                                          motivo_desclassificacao, ponto_controle, banda)
VALUES (nextval('korva_pec.sq_historico_anomalia'), 99990301, 'NE', 'TST_M4', 'FIN', 'A'),
       (nextval('korva_pec.sq_historico_anomalia'), 99990301, 'NE', 'TST_M3', 'FIN', 'A');
DO $$
BEGIN
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-10', 'A') IS NULL,
         'non-disqualifying or inactive: NULL';
END $$;

-- One disqualifying anomaly (M1 → D2) on band A of 301.
INSERT INTO korva_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, resultado_classificacao,
                                          motivo_desclassificacao, ponto_controle, banda)
VALUES (nextval('korva_pec.sq_historico_anomalia'), 99990301, 'NE', 'TST_M1', 'FIN', 'A');
DO $$
BEGIN
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-10', 'A') = 99990002,
         'band A of chamber 1: D2';
  -- a float chamber id and a date with a time of day, as the module may bind them
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001::double precision,
           '2024-05-10 15:30:00', 'A') = 99990002, 'float id, date with time';
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-10', 'B') IS NULL,
         'band B side has no anomaly';
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-11', 'A') IS NULL,
         'another date';
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990002, '2024-05-10', 'A') IS NULL,
         'another chamber';
END $$;

-- A second record of the chamber, anomaly M2 → D3 for both halves ('AB'): D3 is less
-- demanding (greater prioridade), so the chamber is downgraded to D3.
INSERT INTO korva_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, resultado_classificacao,
                                          motivo_desclassificacao, ponto_controle, banda)
VALUES (nextval('korva_pec.sq_historico_anomalia'), 99990302, 'NE', 'TST_M2', 'FIN', 'AB');
DO $$
BEGIN
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-10', 'A') = 99990003,
         'greatest prioridade wins: D3';
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-10', 'B') IS NULL,
         '302 lies in chamber 1 on the band A side only';
END $$;

-- Band B side: 303 stores its band B at E1, anomaly M1 of band B.
INSERT INTO korva_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, resultado_classificacao,
                                          motivo_desclassificacao, ponto_controle, banda)
VALUES (nextval('korva_pec.sq_historico_anomalia'), 99990303, 'NE', 'TST_M1', 'FIN', 'B'),
       -- an anomaly of band A of 303 does not count: its band A is not in the chamber
       (nextval('korva_pec.sq_historico_anomalia'), 99990303, 'NE', 'TST_M2', 'FIN', 'A');
DO $$
BEGIN
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-10', 'B') = 99990002,
         'band B of chamber 1: D2';
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-10', 'AB') = 99990003,
         'AB looks at both sides: D3';
  ASSERT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990002, '2024-05-10', 'AB') IS NULL,
         'chamber 2 has no anomaly';
END $$;

-- As used by Q_ProcedenciaRebaixada.
DO $$
BEGIN
  ASSERT (SELECT d.sigla
            FROM korva_mat.endereco_almoxarifado e
            JOIN korva_pec.destino_abate d
              ON d.id_destino_abate = korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(
                                        e.id_camara, timestamp '2024-05-10', 'A')
           WHERE e.id_endereco_almoxarifado = 99990002) = 'TST_D3', 'query';
END $$;
