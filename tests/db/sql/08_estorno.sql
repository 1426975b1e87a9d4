-- R4: korva_pec.pkg_registro_abate_estornar_classificacao_final undoes band A, band B, or
-- both halves ("AB"), and nothing else.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- Shared rows of the schema tests.
\ir ../fixtures/linhas_teste.sql

-- Classified records: 101, 103, 105 both halves (split mode); 102 the whole carcass ("AB");
-- 104 band A already weighed; 106 band A linked to a weighing without weights.
INSERT INTO korva_pec.registro_abate
  (id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, data_abate, cracha, id_especie,
   classificado, classificado_dif, usuario_classificacao, data_classificacao,
   id_tipificacao, id_qualidade, id_endereco_almoxarifado,
   classificado_banda_b, classificado_dif_banda_b, usuario_class_banda_b, data_class_banda_b,
   id_tipificacao_b, id_qualidade_b, id_endereco_almoxarifado_b,
   id_tipificacao_carcaca, id_idade, ultima_banda_classificada, ultimo_ponto_atualizado,
   procedencia_final, id_carcaca_pesagem)
SELECT id, 99990, 99990001, id - 99990100, timestamp '2024-05-10', lpad((id - 99990100)::text, 4, '0') || '/' || (id - 99990100),
       99990001,
       1, 1, 'OPERADOR_A', timestamp '2024-05-10 08:00:00', 99990001, 99990001, 99990001,
       b, b, CASE WHEN b = 1 THEN 'OPERADOR_B' END, CASE WHEN b = 1 THEN timestamp '2024-05-10 08:01:00' END,
       CASE WHEN b = 1 THEN 99990002 END, CASE WHEN b = 1 THEN 99990002 END, CASE WHEN b = 1 THEN 99990002 END,
       99990001, 99990001, CASE WHEN b = 1 THEN 'B' WHEN id = 99990102 THEN 'AB' ELSE 'A' END, 'FIN',
       99990003, pesagem
  FROM (VALUES (99990101, 1, NULL::numeric), (99990102, 0, NULL), (99990103, 1, NULL),
               (99990104, 0, 99990001), (99990105, 1, NULL), (99990106, 0, 99990002)) v(id, b, pesagem);

-- Band B of 101: B undone, A untouched, the last band goes back to A.
SELECT korva_pec.pkg_registro_abate_estornar_classificacao_final(99990101::double precision, 'B');
DO $$
DECLARE r korva_pec.registro_abate;
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990101;
  ASSERT r.classificado_banda_b = 0 AND r.classificado_dif_banda_b = 0, 'B flags cleared';
  ASSERT r.usuario_class_banda_b IS NULL AND r.data_class_banda_b IS NULL, 'B user and time cleared';
  ASSERT r.id_tipificacao_b IS NULL AND r.id_qualidade_b IS NULL AND r.id_endereco_almoxarifado_b IS NULL,
         'B ids and address cleared';
  ASSERT r.classificado = 1 AND r.classificado_dif = 1, 'A flags kept';
  ASSERT r.usuario_classificacao = 'OPERADOR_A' AND r.data_classificacao = timestamp '2024-05-10 08:00:00',
         'A user and time kept';
  ASSERT r.id_tipificacao = 99990001 AND r.id_qualidade = 99990001 AND r.id_endereco_almoxarifado = 99990001,
         'A ids kept';
  ASSERT r.id_tipificacao_carcaca = 99990001 AND r.id_idade = 99990001, 'whole-carcass ids kept while A stays';
  ASSERT r.ultima_banda_classificada = 'A', format('last band %s', r.ultima_banda_classificada);
  ASSERT r.id_especie = 99990001 AND r.procedencia_final = 99990003, 'species and procedence untouched';
END $$;

-- Then band A of 101: nothing stays classified; the whole-carcass values go too.
SELECT korva_pec.pkg_registro_abate_estornar_classificacao_final(99990101, 'A');
DO $$
DECLARE r korva_pec.registro_abate;
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990101;
  ASSERT r.classificado = 0 AND r.classificado_dif = 0, 'A flags cleared';
  ASSERT r.usuario_classificacao IS NULL AND r.data_classificacao IS NULL, 'A user and time cleared';
  ASSERT r.id_tipificacao IS NULL AND r.id_qualidade IS NULL AND r.id_endereco_almoxarifado IS NULL,
         'A ids and address cleared';
  ASSERT r.id_tipificacao_carcaca IS NULL AND r.id_idade IS NULL, 'carcass typification and age cleared';
  ASSERT r.ultima_banda_classificada IS NULL, 'no last band';
  ASSERT r.id_especie = 99990001, 'species kept';
END $$;

-- Whole carcass (no split mode): "AB" undoes it.
SELECT korva_pec.pkg_registro_abate_estornar_classificacao_final(99990102, 'AB');
DO $$
DECLARE r korva_pec.registro_abate;
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990102;
  ASSERT r.classificado = 0 AND r.usuario_classificacao IS NULL AND r.data_classificacao IS NULL, 'AB: A undone';
  ASSERT r.id_tipificacao IS NULL AND r.id_qualidade IS NULL AND r.id_endereco_almoxarifado IS NULL, 'AB: A ids';
  ASSERT r.id_tipificacao_carcaca IS NULL AND r.id_idade IS NULL AND r.ultima_banda_classificada IS NULL,
         'AB: carcass values and last band';
END $$;

-- "AB" on a record with both halves classified undoes both.
SELECT korva_pec.pkg_registro_abate_estornar_classificacao_final(99990103, 'AB');
DO $$
DECLARE r korva_pec.registro_abate;
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990103;
  ASSERT r.classificado = 0 AND r.classificado_banda_b = 0, 'AB: both flags cleared';
  ASSERT r.classificado_dif = 0 AND r.classificado_dif_banda_b = 0, 'AB: both DIF flags cleared';
  ASSERT r.usuario_classificacao IS NULL AND r.data_classificacao IS NULL
     AND r.usuario_class_banda_b IS NULL AND r.data_class_banda_b IS NULL, 'AB: both users and times';
  ASSERT r.id_tipificacao IS NULL AND r.id_tipificacao_b IS NULL AND r.id_qualidade IS NULL
     AND r.id_qualidade_b IS NULL, 'AB: both typifications and qualities';
  ASSERT r.id_endereco_almoxarifado IS NULL AND r.id_endereco_almoxarifado_b IS NULL, 'AB: both addresses';
  ASSERT r.id_tipificacao_carcaca IS NULL AND r.id_idade IS NULL AND r.ultima_banda_classificada IS NULL,
         'AB: carcass values and last band';
END $$;

-- Band A first while band B stays: the last band becomes B (lower case and blanks accepted).
SELECT korva_pec.pkg_registro_abate_estornar_classificacao_final(99990105, ' a ');
DO $$
DECLARE r korva_pec.registro_abate;
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990105;
  ASSERT r.classificado = 0 AND r.id_tipificacao IS NULL AND r.data_classificacao IS NULL, 'A undone';
  ASSERT r.classificado_banda_b = 1 AND r.id_tipificacao_b = 99990002 AND r.usuario_class_banda_b = 'OPERADOR_B',
         'B kept';
  ASSERT r.id_tipificacao_carcaca = 99990001 AND r.id_idade = 99990001, 'carcass values kept while B stays';
  ASSERT r.ultima_banda_classificada = 'B', format('last band %s', r.ultima_banda_classificada);
END $$;

-- A half already weighed is refused and stays as it was.
DO $$
BEGIN
  BEGIN
    PERFORM korva_pec.pkg_registro_abate_estornar_classificacao_final(99990104, 'A');
    RAISE EXCEPTION 'weighed half reversed';
  EXCEPTION WHEN raise_exception THEN
    ASSERT SQLERRM LIKE 'Atenção! Carcaça já pesada%', SQLERRM;
  END;
  ASSERT (SELECT classificado FROM korva_pec.registro_abate WHERE id_registro_abate = 99990104) = 1,
         'weighed record still classified';
END $$;

-- A weighing link without weights is freed with the last band.
SELECT korva_pec.pkg_registro_abate_estornar_classificacao_final(99990106, 'A');
DO $$
BEGIN
  ASSERT (SELECT id_carcaca_pesagem FROM korva_pec.registro_abate WHERE id_registro_abate = 99990106) IS NULL,
         'weighing link freed';
END $$;

-- Invalid band text; unknown record changes nothing.
DO $$
BEGIN
  BEGIN
    PERFORM korva_pec.pkg_registro_abate_estornar_classificacao_final(99990104, 'C');
    RAISE EXCEPTION 'band C accepted';
  EXCEPTION WHEN invalid_parameter_value THEN
    NULL;
  END;
  BEGIN
    PERFORM korva_pec.pkg_registro_abate_estornar_classificacao_final(99990104, NULL);
    RAISE EXCEPTION 'NULL band accepted';
  EXCEPTION WHEN invalid_parameter_value THEN
    NULL;
  END;
  PERFORM korva_pec.pkg_registro_abate_estornar_classificacao_final(99990199, 'A');
END $$;

-- Classifying again after the reversal fills the band A user and time anew (trigger B1).
UPDATE korva_pec.registro_abate
   SET classificado = 1, usuario_classificacao = '', id_tipificacao = 99990001, ultima_banda_classificada = 'A'
 WHERE id_registro_abate = 99990101;
DO $$
DECLARE r korva_pec.registro_abate;
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990101;
  ASSERT r.data_classificacao IS NOT NULL AND r.usuario_classificacao = korva.usuario(), 'classified again';
END $$;
