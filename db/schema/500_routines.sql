-- Server routines R4-R7, helpers H1-H2, the role password check
-- and maintenance helpers. Naming: <schema>.<package>_<routine>; numeric parameters are
-- double precision (the module binds numbers as integers or floats; both cast implicitly)
-- and are converted to the key type before use, so the indexes serve. Every routine has a
-- fixed search_path and qualifies every name. SECURITY DEFINER only where the routine
-- writes or reads what korva_user may not (R6, R7, the password check, the purge).

-- R4 KORVA_PEC.PKG_REGISTRO_ABATE.estornar_classificacao_final.
-- Undoes what the final classification wrote for that band (the columns the recording writes):
--   band A ('A', or 'AB' for the whole carcass): classificado, classificado_dif, the band A
--     user and time (B1), id_tipificacao, id_qualidade, id_endereco_almoxarifado;
--   band B ('B', or 'AB'): classificado_banda_b, classificado_dif_banda_b, usuario_class_banda_b,
--     data_class_banda_b, id_tipificacao_b, id_qualidade_b, id_endereco_almoxarifado_b;
--   when no band stays classified, the whole-carcass values the classification set:
--     id_tipificacao_carcaca, id_idade, and the weighing link (id_carcaca_pesagem,
--     id_nomenclatura_abate), so that the weighing is free again for the link;
--   ultima_banda_classificada: the band still classified, else NULL.
-- Left alone: id_especie (the record's own species, rewritten by every classification),
-- ultimo_ponto_atualizado and motivo_desclassificacao (their earlier values are unknown),
-- the procedences (the carcass's destination, not the operator's choice) and the side rows
-- (occurrences and anomalies stay as history; an unaddressed record no longer counts for a
-- chamber). A half that has been weighed is refused: the station never offers one (its list
-- shows unweighed halves only) and undoing it would orphan the weighing's classification.
-- An unknown record changes nothing. The caller commits (auto-commit), as the Oracle block did.
CREATE FUNCTION korva_pec.pkg_registro_abate_estornar_classificacao_final(
  p_id_registro_abate double precision,
  p_banda varchar)
RETURNS void
LANGUAGE plpgsql VOLATILE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_id    numeric(8,0) := p_id_registro_abate::numeric(8,0);
  v_banda text := upper(btrim(p_banda));
  v_a     boolean;
  v_b     boolean;
  v_peso1 numeric;
  v_peso2 numeric;
BEGIN
  IF v_banda IS NULL OR v_banda NOT IN ('A', 'B', 'AB') THEN
    RAISE EXCEPTION 'Banda inválida para o estorno: "%"', p_banda USING ERRCODE = '22023';
  END IF;
  v_a := v_banda IN ('A', 'AB');
  v_b := v_banda IN ('B', 'AB');

  SELECT cp.peso1, cp.peso2 INTO v_peso1, v_peso2
    FROM korva_pec.registro_abate r
    JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
   WHERE r.id_registro_abate = v_id;
  IF (v_a AND coalesce(v_peso1, 0) > 0) OR (v_b AND coalesce(v_peso2, 0) > 0) THEN
    RAISE EXCEPTION 'Atenção! Carcaça já pesada, o estorno da classificação não é permitido!'
      USING ERRCODE = 'P0001';
  END IF;

  UPDATE korva_pec.registro_abate r
     SET classificado               = CASE WHEN v_a THEN 0    ELSE r.classificado END,
         classificado_dif           = CASE WHEN v_a THEN 0    ELSE r.classificado_dif END,
         usuario_classificacao      = CASE WHEN v_a THEN NULL ELSE r.usuario_classificacao END,
         data_classificacao         = CASE WHEN v_a THEN NULL ELSE r.data_classificacao END,
         id_tipificacao             = CASE WHEN v_a THEN NULL ELSE r.id_tipificacao END,
         id_qualidade               = CASE WHEN v_a THEN NULL ELSE r.id_qualidade END,
         id_endereco_almoxarifado   = CASE WHEN v_a THEN NULL ELSE r.id_endereco_almoxarifado END,
         classificado_banda_b       = CASE WHEN v_b THEN 0    ELSE r.classificado_banda_b END,
         classificado_dif_banda_b   = CASE WHEN v_b THEN 0    ELSE r.classificado_dif_banda_b END,
         usuario_class_banda_b      = CASE WHEN v_b THEN NULL ELSE r.usuario_class_banda_b END,
         data_class_banda_b         = CASE WHEN v_b THEN NULL ELSE r.data_class_banda_b END,
         id_tipificacao_b           = CASE WHEN v_b THEN NULL ELSE r.id_tipificacao_b END,
         id_qualidade_b             = CASE WHEN v_b THEN NULL ELSE r.id_qualidade_b END,
         id_endereco_almoxarifado_b = CASE WHEN v_b THEN NULL ELSE r.id_endereco_almoxarifado_b END,
         id_tipificacao_carcaca     = CASE WHEN s.resta_a OR s.resta_b THEN r.id_tipificacao_carcaca END,
         id_idade                   = CASE WHEN s.resta_a OR s.resta_b THEN r.id_idade END,
         id_carcaca_pesagem         = CASE WHEN s.resta_a OR s.resta_b THEN r.id_carcaca_pesagem END,
         id_nomenclatura_abate      = CASE WHEN s.resta_a OR s.resta_b THEN r.id_nomenclatura_abate END,
         ultima_banda_classificada  = CASE WHEN s.resta_b THEN 'B' WHEN s.resta_a THEN 'A' END
    FROM (SELECT NOT v_a AND coalesce(x.classificado, 0) = 1         AS resta_a,
                 NOT v_b AND coalesce(x.classificado_banda_b, 0) = 1 AS resta_b
            FROM korva_pec.registro_abate x
           WHERE x.id_registro_abate = v_id) s
   WHERE r.id_registro_abate = v_id;
END
$$;
COMMENT ON FUNCTION korva_pec.pkg_registro_abate_estornar_classificacao_final(double precision, varchar) IS
  'R4 KORVA_PEC.PKG_REGISTRO_ABATE.estornar_classificacao_final: undoes one band (A, B) or both (AB)';

-- R5 KORVA_PEC.PKG_HISTORICO_ANOMALIA.procedencia_rebaixada_camara.
-- Rule: take the records of that slaughter date stored at any address of the chamber on the
-- side of the band (band A side: id_endereco_almoxarifado, band B side:
-- id_endereco_almoxarifado_b; 'AB' looks at both sides), and their anomaly rows
-- (historico_anomalia) of that side (row band equal to the side, or 'AB', or NULL). Each
-- anomaly reason that disqualifies (destino_abate_motivo.desclassifica = 1) points to active
-- destinations. Smaller prioridade is the more demanding destination, so the
-- chamber is downgraded to the least demanding of them: the greatest prioridade (the lowest
-- rank, the most downgraded); ties go to the highest id. NULL when there is none. The caller
-- treats NULL, no row or a prioridade of 0 as "no downgraded procedence".
CREATE FUNCTION korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(
  p_id_camara double precision,
  p_data_abate timestamp,
  p_banda varchar)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  WITH lados AS (
    SELECT upper(btrim(p_banda)) IN ('A', 'AB') AS lado_a,
           upper(btrim(p_banda)) IN ('B', 'AB') AS lado_b,
           p_id_camara::numeric(8,0)            AS id_camara,
           date_trunc('day', p_data_abate)      AS data_abate
  ),
  anomalias AS (
    SELECT h.motivo_desclassificacao
      FROM lados l
      JOIN korva_mat.endereco_almoxarifado e ON e.id_camara = l.id_camara
      JOIN korva_pec.registro_abate r
        ON r.data_abate = l.data_abate AND r.id_endereco_almoxarifado = e.id_endereco_almoxarifado
      JOIN korva_pec.historico_anomalia h
        ON h.id_registro_abate = r.id_registro_abate AND coalesce(h.banda, 'AB') IN ('A', 'AB')
     WHERE l.lado_a
    UNION ALL
    SELECT h.motivo_desclassificacao
      FROM lados l
      JOIN korva_mat.endereco_almoxarifado e ON e.id_camara = l.id_camara
      JOIN korva_pec.registro_abate r
        ON r.data_abate = l.data_abate AND r.id_endereco_almoxarifado_b = e.id_endereco_almoxarifado
      JOIN korva_pec.historico_anomalia h
        ON h.id_registro_abate = r.id_registro_abate AND coalesce(h.banda, 'AB') IN ('B', 'AB')
     WHERE l.lado_b
  )
  SELECT d.id_destino_abate
    FROM anomalias a
    JOIN korva_pec.destino_abate_motivo dm
      ON dm.motivo_desclassificacao = a.motivo_desclassificacao AND dm.desclassifica = 1
    JOIN korva_pec.destino_abate d
      ON d.id_destino_abate = dm.id_destino_abate AND d.ativo = 1
   ORDER BY d.prioridade DESC NULLS LAST, d.id_destino_abate DESC
   LIMIT 1
$$;
COMMENT ON FUNCTION korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(double precision, timestamp, varchar) IS
  'R5: destination to which the chamber''s carcasses of that date and band are downgraded (greatest prioridade among disqualifying anomalies), or NULL';

-- R6 KORVA_VEN.PKG_LAYOUT_EXP.setar_data_utilizacao. korva_user may not
-- update layouts, hence SECURITY DEFINER. An unknown id updates nothing and raises nothing.
CREATE FUNCTION korva_ven.pkg_layout_exp_setar_data_utilizacao(p_id_layout_exp double precision)
RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
  UPDATE korva_ven.layout_exp
     SET data_utilizacao = korva.sysdate()
   WHERE id_layout_exp = p_id_layout_exp::numeric(8,0)
$$;
COMMENT ON FUNCTION korva_ven.pkg_layout_exp_setar_data_utilizacao(double precision) IS
  'R6 KORVA_VEN.PKG_LAYOUT_EXP.setar_data_utilizacao: records that the layout was used';

-- R7 KORVA_MAT.PKG_INTEGRACAO_LOG.inserir_log_ecotrace: one log row with the
-- eight values. datahora arrives as "dd/mm/yyyy  hh:mm:ss" (two blanks): kept verbatim in
-- datahora_texto and converted into datahora; a text that does not convert leaves datahora
-- NULL rather than losing the row (the caller swallows every failure). json_retorno keeps
-- '' apart from NULL: it is stored as given. SECURITY DEFINER: korva_user cannot insert.
CREATE FUNCTION korva_mat.pkg_integracao_log_inserir_log_ecotrace(
  p_id_integracao_recurso double precision,
  p_datahora varchar,
  p_identificador varchar,
  p_chave double precision,
  p_situacao varchar,
  p_json_envio text,
  p_json_retorno text,
  p_mensagem_retorno text)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_datahora timestamp;
BEGIN
  BEGIN
    IF p_datahora ~ '^\s*\d{1,2}/\d{1,2}/\d{4}\s+\d{1,2}:\d{1,2}:\d{1,2}\s*$' THEN
      v_datahora := to_timestamp(btrim(p_datahora), 'DD/MM/YYYY HH24:MI:SS')::timestamp;
    END IF;
  EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format THEN
    v_datahora := NULL;
  END;
  INSERT INTO korva_mat.integracao_log
         (id_integracao_recurso, datahora, datahora_texto, identificador, chave,
          situacao, json_envio, json_retorno, mensagem_retorno, usuario)
  VALUES (p_id_integracao_recurso::numeric(8,0), v_datahora, left(p_datahora, 20),
          left(p_identificador, 500), p_chave::numeric(10,0), left(p_situacao, 30),
          p_json_envio, p_json_retorno, p_mensagem_retorno, korva.usuario());
END
$$;
COMMENT ON FUNCTION korva_mat.pkg_integracao_log_inserir_log_ecotrace(double precision, varchar, varchar, double precision, varchar, text, text, text) IS
  'R7 KORVA_MAT.PKG_INTEGRACAO_LOG.inserir_log_ecotrace: stores one integration log row';

-- H1: the audit block (insert, commit, swallow every error). Call in auto-commit.
-- The handler's own savepoint keeps a failure from aborting anything else.
CREATE FUNCTION korva.log_korva_gravar(p_form varchar, p_action varchar, p_log varchar)
RETURNS void
LANGUAGE plpgsql VOLATILE
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  INSERT INTO korva.log_korva (usuario, data, form, action, observacao)
  VALUES (korva.usuario(), korva.sysdate(), p_form, p_action, p_log);
EXCEPTION WHEN OTHERS THEN
  NULL;
END
$$;
COMMENT ON FUNCTION korva.log_korva_gravar(varchar, varchar, varchar) IS
  'H1: audit row; never raises';

-- H2: registrarImpressao. Flag 0: first print. Flag not 0: second copy of the
-- rows already printed; when there is none, the first-print update runs instead.
-- An empty badge matches nothing, as Oracle's NULL would.
CREATE FUNCTION korva_pec.registro_abate_registrar_impressao(
  p_cracha varchar,
  p_segunda_via double precision,
  p_codigo_empresa double precision,
  p_data_abate timestamp)
RETURNS void
LANGUAGE plpgsql VOLATILE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_prefixo text := substr(nullif(p_cracha, ''), 1, 4);
  v_empresa numeric(5,0) := p_codigo_empresa::numeric(5,0);
BEGIN
  IF coalesce(p_segunda_via, 0) <> 0 THEN
    UPDATE korva_pec.registro_abate
       SET segunda_via = 1,
           usuario_segunda_via = btrim(korva.usuario()),
           procedencia_imp_segunda_via = procedencia_final,
           procedencia_imp_segunda_via_b = procedencia_final_b,
           data_imp_segunda_via = korva.sysdate()
     WHERE substr(cracha, 1, 4) = v_prefixo
       AND data_abate = date_trunc('day', p_data_abate)
       AND codigo_empresa = v_empresa
       AND coalesce(imprimiu, 0) = 1;
    IF FOUND THEN
      RETURN;
    END IF;
  END IF;
  UPDATE korva_pec.registro_abate
     SET imprimiu = 1,
         procedencia_impressao = procedencia_final,
         procedencia_impressao_b = procedencia_final_b
   WHERE substr(cracha, 1, 4) = v_prefixo
     AND data_abate = date_trunc('day', p_data_abate)
     AND codigo_empresa = v_empresa;
END
$$;
COMMENT ON FUNCTION korva_pec.registro_abate_registrar_impressao(varchar, double precision, double precision, timestamp) IS
  'H2: registrarImpressao (first print or second copy)';

-- Purge of CLAUSULA_IN rows left by sessions that no longer exist (run now and then).
CREATE FUNCTION korva.clausula_in_limpar() RETURNS bigint
LANGUAGE sql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
  WITH apagadas AS (
    DELETE FROM korva.clausula_in_dados d
     WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = d.sessao)
    RETURNING 1)
  SELECT count(*) FROM apagadas
$$;
COMMENT ON FUNCTION korva.clausula_in_limpar() IS 'deletes CLAUSULA_IN rows of dead sessions';
