-- Role KORVA_USER and its rights. Roles are cluster-wide: the role is
-- created only when missing, so the schema loads into several databases of one cluster.
-- Login roles are not members of korva_user: the session set-up answers the role password
-- challenge and korva.papel_entrar makes the session korva_user (520_papel_senha.sql). Because
-- USER must stay the login name, the routines and triggers use session_user (korva.usuario()).
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'korva_user') THEN
    CREATE ROLE korva_user NOLOGIN;
  END IF;
EXCEPTION WHEN duplicate_object THEN
  NULL;   -- created meanwhile by a concurrent load
END
$$;
COMMENT ON ROLE korva_user IS 'rights of the classification station; taken through korva.papel_entrar with the role password';

GRANT USAGE ON SCHEMA korva, korva_fis, korva_rh, korva_mat, korva_ven, korva_pcp, korva_pec TO korva_user;
-- The role password challenge runs before SET ROLE, with the login's own rights.
GRANT USAGE ON SCHEMA korva TO PUBLIC;

-- Read: every table and view of the ERP schemas ...
GRANT SELECT ON ALL TABLES IN SCHEMA korva, korva_fis, korva_rh, korva_mat, korva_ven, korva_pcp, korva_pec
  TO korva_user;
-- ... but not the role password's keys and challenges, nor other sessions' IN lists (the view
-- shows its own).
REVOKE ALL ON korva.papel_senha, korva.papel_desafio, korva.papel_concessao, korva.clausula_in_dados
  FROM korva_user;

-- Write: what the station's own statements write.
GRANT INSERT ON korva_pec.registro_abate_ocorrencia, korva_pec.historico_anomalia, korva.log_korva,
                korva.clausula_in, korva_pcp.arquivos_grf_impressao, korva_pec.carcaca_pesagem_ecotrace
  TO korva_user;
GRANT UPDATE ON korva_pec.registro_abate, korva_pec.carcaca_pesagem, korva_pcp.parametro_balanca
  TO korva_user;
-- The traceability queue: the recording writes its sends, the senders mark what they did.
GRANT INSERT, UPDATE ON korva_mat.integracao_fila TO korva_user;
GRANT DELETE ON korva_pec.historico_anomalia, korva.clausula_in TO korva_user;
GRANT USAGE ON SEQUENCE korva_pec.sq_registro_abate_ocorrencia, korva_pec.sq_historico_anomalia,
                        korva_pcp.sq_arquivos_grf_impressao
  TO korva_user;

-- Routines of the ERP packages: korva_user only (R6, R7 are SECURITY DEFINER: they write
-- layout_exp and integracao_log, which the role cannot).
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA korva_pec, korva_mat, korva_ven FROM PUBLIC;
GRANT EXECUTE ON FUNCTION
  korva_pec.pkg_registro_abate_estornar_classificacao_final(double precision, varchar),
  korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(double precision, timestamp, varchar),
  korva_pec.registro_abate_registrar_impressao(varchar, double precision, double precision, timestamp),
  korva_ven.pkg_layout_exp_setar_data_utilizacao(double precision),
  korva_mat.pkg_integracao_log_inserir_log_ecotrace(double precision, varchar, varchar, double precision,
                                                    varchar, text, text, text),
  korva.log_korva_gravar(varchar, varchar, varchar)
  TO korva_user;
REVOKE EXECUTE ON FUNCTION korva.log_korva_gravar(varchar, varchar, varchar),
                           korva.clausula_in_limpar()
  FROM PUBLIC;
-- The compatibility functions of korva (sysdate, usuario, months_between, to_char,
-- set_nls_parameters, pkg_korva_set_empresa/get_empresa) and the role password challenge
-- (papel_desafio, papel_conferir, papel_entrar) keep PostgreSQL's default EXECUTE for PUBLIC.
