-- The database itself: UTF8 with the ICU pt-BR collation; the named objects exist.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

DO $$
BEGIN
  ASSERT pg_encoding_to_char((SELECT encoding FROM pg_database WHERE datname = current_database())) = 'UTF8', 'UTF8';
  ASSERT (SELECT datlocprovider FROM pg_database WHERE datname = current_database()) = 'i', 'ICU provider';
  ASSERT (SELECT daticulocale FROM pg_database WHERE datname = current_database()) IN ('pt-BR', 'pt_BR'), 'pt-BR';
  ASSERT upper('ção') = 'ÇÃO', 'upper of accented letters';
  ASSERT lower('ÉÊÃ') = 'éêã', 'lower of accented letters';
  ASSERT 'ação' < 'acionar' , 'Portuguese order (accents are secondary)';

  ASSERT to_regclass('korva_pec.sq_registro_abate_ocorrencia') IS NOT NULL, 'sequence 1';
  ASSERT to_regclass('korva_pec.sq_historico_anomalia') IS NOT NULL, 'sequence 2';
  ASSERT to_regclass('korva_pcp.sq_arquivos_grf_impressao') IS NOT NULL, 'sequence 3';
  ASSERT to_regclass('korva.v_posicao_etiqueta') IS NOT NULL, 'view';
  ASSERT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_user' AND NOT rolcanlogin), 'role NOLOGIN';
  -- The view's columns keep their declared types (the module reads them through the map).
  ASSERT (SELECT format_type(atttypid, atttypmod) FROM pg_attribute
           WHERE attrelid = 'korva.v_posicao_etiqueta'::regclass AND attname = 'id') = 'numeric(8,0)', 'view id type';
  -- No quoted upper-case identifiers anywhere (O35).
  ASSERT NOT EXISTS (SELECT 1 FROM information_schema.columns
                      WHERE table_schema LIKE 'korva%' AND column_name <> lower(column_name)), 'lower-case columns';
  ASSERT NOT EXISTS (SELECT 1 FROM information_schema.tables
                      WHERE table_schema LIKE 'korva%' AND table_name <> lower(table_name)), 'lower-case tables';
END $$;

-- A slaughter date carries no time of day.
INSERT INTO korva_fis.empresa (codigo_empresa) VALUES (99990);
DO $$
BEGIN
  BEGIN
    INSERT INTO korva_pec.registro_abate (id_registro_abate, codigo_empresa, data_abate)
    VALUES (99990601, 99990, '2024-05-10 10:00:00');
    RAISE EXCEPTION 'slaughter date with a time accepted';
  EXCEPTION WHEN check_violation THEN
    NULL;
  END;
  -- An empty lookup text is refused, so that an empty key finds nothing.
  BEGIN
    INSERT INTO korva_pec.idade (id_idade, descricao) VALUES (99990601, '');
    RAISE EXCEPTION 'empty description accepted';
  EXCEPTION WHEN check_violation THEN
    NULL;
  END;
END $$;
