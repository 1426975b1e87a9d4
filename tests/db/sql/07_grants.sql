-- Rights of korva_user: after SET ROLE korva_user the station reads every
-- table it needs and writes exactly what its statements write.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- Shared rows of the schema tests, and more of its own (999900xx).
\ir ../fixtures/linhas_teste.sql
INSERT INTO korva_pec.registro_abate (id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, data_abate,
                                      cracha, id_especie)
VALUES (99990401, 99990, 99990001, 1, '2024-05-10', '0001/1', 99990001);
INSERT INTO korva_pec.ocorrencia_qualidade (id_ocorrencia_qualidade, codigo) VALUES (99990001, 'TST-OC1');
INSERT INTO korva_pec.motivo_desclassificacao (sigla, descricao, ativo) VALUES ('TST_M1', 'Teste motivo', 1);
INSERT INTO korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) VALUES (99990001, 99990, 'TST-ESTACAO');
INSERT INTO korva_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (99990001, 'TST pacote');
INSERT INTO korva_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo)
  VALUES (99990001, 99990001, 'tst.grf', '~DGTST');
INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES (99990001, 'TST layout', 1);

-- Static checks over every table of the ERP schemas.
DO $$
DECLARE
  t record;
BEGIN
  FOR t IN
    SELECT c.oid::regclass AS tabela, c.relname
      FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE n.nspname IN ('korva', 'korva_fis', 'korva_rh', 'korva_mat', 'korva_ven', 'korva_pcp', 'korva_pec')
       AND c.relkind IN ('r', 'v')
  LOOP
    IF t.relname IN ('papel_senha', 'papel_desafio', 'papel_concessao', 'clausula_in_dados') THEN
      ASSERT NOT has_table_privilege('korva_user', t.tabela, 'SELECT'), format('%s must be closed', t.tabela);
    ELSE
      ASSERT has_table_privilege('korva_user', t.tabela, 'SELECT'), format('cannot read %s', t.tabela);
    END IF;
  END LOOP;
  ASSERT NOT has_table_privilege('korva_user', 'korva_ven.layout_exp', 'UPDATE'), 'layouts are read only';
  ASSERT NOT has_table_privilege('korva_user', 'korva_pec.registro_abate', 'INSERT'), 'no new records';
  ASSERT NOT has_table_privilege('korva_user', 'korva_pec.registro_abate', 'DELETE'), 'no deleted records';
  ASSERT NOT has_table_privilege('korva_user', 'korva_pec.parametros', 'UPDATE'), 'parameters read only';
  ASSERT NOT has_function_privilege('public', 'korva_mat.pkg_integracao_log_inserir_log_ecotrace(double precision,varchar,varchar,double precision,varchar,text,text,text)', 'EXECUTE'),
         'SECURITY DEFINER writer not open to PUBLIC';
  ASSERT NOT has_function_privilege('public', 'korva_ven.pkg_layout_exp_setar_data_utilizacao(double precision)', 'EXECUTE'),
         'SECURITY DEFINER writer not open to PUBLIC';
  ASSERT has_function_privilege('public', 'korva.papel_desafio(varchar)', 'EXECUTE')
         AND has_function_privilege('public', 'korva.papel_entrar(varchar,text)', 'EXECUTE'),
         'the role password challenge runs before SET ROLE';
END $$;

SET ROLE korva_user;

-- Reads (a sample of the statements' tables and the view).
DO $$
BEGIN
  PERFORM 1 FROM korva.config_korva;
  PERFORM 1 FROM korva_fis.empresa WHERE codigo_empresa = 99990;
  PERFORM 1 FROM korva_rh.funcionario;
  PERFORM 1 FROM korva_mat.integracao_api;
  PERFORM 1 FROM korva_mat.integracao_recurso;
  PERFORM 1 FROM korva_ven.layout_exp_campo;
  PERFORM 1 FROM korva_pcp.parametro_balanca p WHERE p.estacao = 'TST-ESTACAO';
  PERFORM 1 FROM korva_pec.parametros;
  PERFORM 1 FROM korva.v_posicao_etiqueta;
  ASSERT (SELECT count(*) FROM korva_pec.registro_abate WHERE id_registro_abate = 99990401) = 1, 'record visible';
END $$;

-- Writes of the station.
UPDATE korva_pec.registro_abate
   SET classificado = 1, usuario_classificacao = '', id_tipificacao = 99990001, ultima_banda_classificada = 'A',
       ultimo_ponto_atualizado = 'FIN'
 WHERE id_registro_abate = 99990401;
INSERT INTO korva_pec.registro_abate_ocorrencia (id_registro_abate_ocorrencia, id_registro_abate,
                                                 id_ocorrencia_qualidade, banda)
VALUES (nextval('korva_pec.sq_registro_abate_ocorrencia'), 99990401, 99990001, 'A');
INSERT INTO korva_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, resultado_classificacao,
                                          motivo_desclassificacao, ponto_controle, banda)
VALUES (nextval('korva_pec.sq_historico_anomalia'), 99990401, 'NE', 'TST_M1', 'FIN', 'A');
DELETE FROM korva_pec.historico_anomalia WHERE id_registro_abate = 99990401 AND motivo_desclassificacao = 'TST_M1';
INSERT INTO korva.log_korva (usuario, data, form, action, observacao)
VALUES (korva.usuario(), korva.sysdate(), 'F_ClassificacaoFinal', 'UPDATE', 'ID_LOTE_ABATE:99990001; TST07');
INSERT INTO korva.clausula_in (chave, numero) VALUES (99, 99990001);
DELETE FROM korva.clausula_in WHERE chave = 99;
INSERT INTO korva_pcp.arquivos_grf_impressao (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote,
                                              nome_arquivo, data_impressao, usuario_impressao, estacao_trabalho,
                                              porta_impressao)
VALUES (nextval('korva_pcp.sq_arquivos_grf_impressao'), 99990001, 'TST pacote', 'tst.grf', korva.sysdate(),
        btrim(korva.usuario()), 'TST-ESTACAO', 'LPT1');
INSERT INTO korva_pec.carcaca_pesagem_ecotrace (id_carcaca_pesagem, codigo_barra, data_abate)
VALUES (99990001, 'TST07', to_timestamp('10/05/2024', 'DD/MM/YYYY'));
UPDATE korva_pec.carcaca_pesagem SET id_endereco_almoxarifado = 0, id_idade = 0 WHERE id_carcaca_pesagem = 99990001;
UPDATE korva_pcp.parametro_balanca SET qtde_impressoras_estacao = 1, porta_impressora_1 = 'LPT1'
 WHERE id_parametro_balanca = 99990001;

-- Routines of the station.
SELECT korva.set_nls_parameters();
SELECT korva.pkg_korva_set_empresa(99990);
SELECT korva.log_korva_gravar('F_ClassificacaoFinal', 'UPDATE', 'TST07 H1');
SELECT korva_pec.registro_abate_registrar_impressao('0001', 0, 99990, '2024-05-10');
SELECT korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(99990001, '2024-05-10', 'A');
SELECT korva_ven.pkg_layout_exp_setar_data_utilizacao(99990001);
SELECT korva_mat.pkg_integracao_log_inserir_log_ecotrace(1, '10/05/2024  10:00:00', 'TST07', 1, 'Executada',
                                                         '{}', '{}', 'ok');
SELECT korva_pec.pkg_registro_abate_estornar_classificacao_final(99990401, 'A');

-- What the role must not do.
DO $$
BEGIN
  BEGIN
    PERFORM 1 FROM korva.papel_senha;
    RAISE EXCEPTION 'read korva.papel_senha';
  EXCEPTION WHEN insufficient_privilege THEN NULL;
  END;
  BEGIN
    PERFORM 1 FROM korva.clausula_in_dados;
    RAISE EXCEPTION 'read other sessions'' IN lists';
  EXCEPTION WHEN insufficient_privilege THEN NULL;
  END;
  BEGIN
    UPDATE korva_ven.layout_exp SET descricao = 'x' WHERE id_layout_exp = 99990001;
    RAISE EXCEPTION 'updated a layout';
  EXCEPTION WHEN insufficient_privilege THEN NULL;
  END;
  BEGIN
    DELETE FROM korva_pec.registro_abate WHERE id_registro_abate = 99990401;
    RAISE EXCEPTION 'deleted a record';
  EXCEPTION WHEN insufficient_privilege THEN NULL;
  END;
  BEGIN
    INSERT INTO korva_fis.empresa (codigo_empresa) VALUES (99991);
    RAISE EXCEPTION 'created a company';
  EXCEPTION WHEN insufficient_privilege THEN NULL;
  END;
  BEGIN
    PERFORM korva.papel_senha_definir('korva_user', 'X');
    RAISE EXCEPTION 'changed the role password';
  EXCEPTION WHEN insufficient_privilege THEN NULL;
  END;
END $$;

RESET ROLE;

DO $$
BEGIN
  ASSERT (SELECT imprimiu FROM korva_pec.registro_abate WHERE id_registro_abate = 99990401) = 1, 'print registered';
  ASSERT (SELECT classificado FROM korva_pec.registro_abate WHERE id_registro_abate = 99990401) = 0, 'reversed';
  ASSERT EXISTS (SELECT 1 FROM korva.log_korva WHERE observacao = 'TST07 H1' AND usuario = upper(session_user)),
         'audit row by H1';
  ASSERT EXISTS (SELECT 1 FROM korva_mat.integracao_log WHERE identificador = 'TST07'), 'log row';
END $$;
