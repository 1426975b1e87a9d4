-- R7: korva_mat.pkg_integracao_log_inserir_log_ecotrace stores one row with the eight values.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

SELECT korva_mat.pkg_integracao_log_inserir_log_ecotrace(
  17::double precision, '05/03/2024  14:07:09', 'Lote 9999 - Sequêncial 12 - Banda A - TST12',
  17::double precision, 'Executada', '{"nr_banda":1}', '{"success":true,"msg":"ok"}', 'ok');

DO $$
DECLARE
  l korva_mat.integracao_log;
BEGIN
  ASSERT (SELECT count(*) FROM korva_mat.integracao_log
           WHERE identificador = 'Lote 9999 - Sequêncial 12 - Banda A - TST12') = 1, 'exactly one row';
  SELECT * INTO l FROM korva_mat.integracao_log WHERE identificador = 'Lote 9999 - Sequêncial 12 - Banda A - TST12';
  ASSERT l.id_integracao_recurso = 17, 'id_integracao_recurso';
  ASSERT l.datahora = timestamp '2024-03-05 14:07:09', format('datahora %s', l.datahora);
  ASSERT l.datahora_texto = '05/03/2024  14:07:09', 'datahora as sent';
  ASSERT l.chave = 17, 'chave';
  ASSERT l.situacao = 'Executada', 'situacao';
  ASSERT l.json_envio = '{"nr_banda":1}', 'json_envio';
  ASSERT l.json_retorno = '{"success":true,"msg":"ok"}', 'json_retorno';
  ASSERT l.mensagem_retorno = 'ok', 'mensagem_retorno';
  ASSERT l.usuario = korva.usuario(), 'user';
END $$;

-- A failed call: resource 0 (no FK), no JSON answer (NULL), Portuguese text.
SELECT korva_mat.pkg_integracao_log_inserir_log_ecotrace(
  0, '31/12/2024  23:59:59', 'TST12 falha', 0, 'Falha na Execução',
  'Falha antes do envio', NULL, 'Connection refused');
DO $$
DECLARE
  l korva_mat.integracao_log;
BEGIN
  SELECT * INTO l FROM korva_mat.integracao_log WHERE identificador = 'TST12 falha';
  ASSERT l.id_integracao_recurso = 0 AND l.chave = 0, 'resource 0 kept';
  ASSERT l.datahora = timestamp '2024-12-31 23:59:59', 'datahora';
  ASSERT l.situacao = 'Falha na Execução' AND l.json_envio = 'Falha antes do envio', 'texts';
  ASSERT l.json_retorno IS NULL AND l.mensagem_retorno = 'Connection refused', 'NULL answer';
END $$;

-- A time text that does not convert keeps the row (datahora NULL, the text as sent).
SELECT korva_mat.pkg_integracao_log_inserir_log_ecotrace(5, '32/13/2024  25:00:00', 'TST12 data', 5, 'Executada',
                                                         '{}', '{}', 'x');
DO $$
BEGIN
  ASSERT (SELECT datahora IS NULL AND datahora_texto = '32/13/2024  25:00:00'
            FROM korva_mat.integracao_log WHERE identificador = 'TST12 data'), 'unconvertible time';
END $$;

-- korva_user may call it, but not insert into the log itself.
SET ROLE korva_user;
SELECT korva_mat.pkg_integracao_log_inserir_log_ecotrace(5, '01/01/2025  00:00:00', 'TST12 papel', 5, 'Executada',
                                                         '{}', '{}', 'x');
DO $$
BEGIN
  BEGIN
    INSERT INTO korva_mat.integracao_log (identificador) VALUES ('TST12 direto');
    RAISE EXCEPTION 'korva_user inserted into integracao_log';
  EXCEPTION WHEN insufficient_privilege THEN
    NULL;
  END;
END $$;
RESET ROLE;
DO $$
BEGIN
  ASSERT (SELECT usuario FROM korva_mat.integracao_log WHERE identificador = 'TST12 papel') = upper(session_user),
         'the login user, not the definer';
END $$;
