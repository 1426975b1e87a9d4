-- Behaviour the database side supplies. Row triggers of one event fire in
-- the alphabetical order of their names: t01 (''→NULL) runs before t02 (band A user and time)
-- and t03 (procedences), which also treat '' as missing themselves.

-- B3: Oracle stores '' as NULL. Generic: the trigger's arguments name the text columns to
-- normalise; a '' in any of them becomes NULL.
CREATE FUNCTION korva.trg_vazio_para_nulo() RETURNS trigger
LANGUAGE plpgsql
AS $$
DECLARE
  v_linha  jsonb := to_jsonb(NEW);
  v_nulos  jsonb := '{}';
  v_coluna text;
BEGIN
  FOREACH v_coluna IN ARRAY TG_ARGV LOOP
    IF v_linha ->> v_coluna = '' THEN
      v_nulos := v_nulos || jsonb_build_object(v_coluna, NULL);
    END IF;
  END LOOP;
  IF v_nulos <> '{}' THEN
    NEW := jsonb_populate_record(NEW, v_nulos);
  END IF;
  RETURN NEW;
END
$$;
COMMENT ON FUNCTION korva.trg_vazio_para_nulo() IS 'B3: turns '''' into NULL in the columns named by the trigger arguments';

CREATE TRIGGER t01_vazio_para_nulo
  BEFORE INSERT OR UPDATE ON korva_pec.registro_abate
  FOR EACH ROW EXECUTE FUNCTION korva.trg_vazio_para_nulo(
    'usuario_classificacao', 'usuario_class_banda_b', 'usuario_segunda_via',
    'ultima_banda_classificada', 'ultimo_ponto_atualizado', 'motivo_desclassificacao');
CREATE TRIGGER t01_vazio_para_nulo
  BEFORE INSERT OR UPDATE ON korva_pcp.parametro_balanca
  FOR EACH ROW EXECUTE FUNCTION korva.trg_vazio_para_nulo('porta_impressora_1', 'porta_impressora_2');
CREATE TRIGGER t01_vazio_para_nulo
  BEFORE INSERT OR UPDATE ON korva_pec.registro_abate_ocorrencia
  FOR EACH ROW EXECUTE FUNCTION korva.trg_vazio_para_nulo('banda');
CREATE TRIGGER t01_vazio_para_nulo
  BEFORE INSERT OR UPDATE ON korva_pec.historico_anomalia
  FOR EACH ROW EXECUTE FUNCTION korva.trg_vazio_para_nulo(
    'banda', 'ponto_controle', 'motivo_desclassificacao', 'resultado_classificacao');
CREATE TRIGGER t01_vazio_para_nulo
  BEFORE INSERT OR UPDATE ON korva.clausula_in_dados
  FOR EACH ROW EXECUTE FUNCTION korva.trg_vazio_para_nulo('caracter');

-- B1: the station writes USUARIO_CLASSIFICACAO = '' and never DATA_CLASSIFICACAO for band A
--; the lists and the last-badge query need both.
-- When band A or the whole carcass is classified (classificado = 1):
--   data_classificacao: set to the statement time when it is missing, or when the row has
--     just become classified and the writer did not set a time of its own;
--   usuario_classificacao: set to the session user when missing (NULL or '').
-- Band B alone (classificado_banda_b) fills nothing here: the station writes its own.
CREATE FUNCTION korva_pec.trg_registro_abate_classif() RETURNS trigger
LANGUAGE plpgsql
AS $$
DECLARE
  v_passou boolean;   -- became classified in this statement
BEGIN
  IF NEW.classificado = 1 THEN
    v_passou := TG_OP = 'INSERT' OR OLD.classificado IS DISTINCT FROM 1;
    IF NEW.data_classificacao IS NULL
       OR (TG_OP = 'UPDATE' AND v_passou
           AND NEW.data_classificacao IS NOT DISTINCT FROM OLD.data_classificacao) THEN
      NEW.data_classificacao := korva.sysdate();
    END IF;
    IF nullif(NEW.usuario_classificacao, '') IS NULL THEN
      NEW.usuario_classificacao := korva.usuario();
    END IF;
  END IF;
  RETURN NEW;
END
$$;
COMMENT ON FUNCTION korva_pec.trg_registro_abate_classif() IS 'B1: band A classification user and time';

CREATE TRIGGER t02_classificacao
  BEFORE INSERT OR UPDATE ON korva_pec.registro_abate
  FOR EACH ROW EXECUTE FUNCTION korva_pec.trg_registro_abate_classif();

-- B2: PROCEDENCIA_CLASSFINAL(_B) are read by the station, the labels and the traceability sends but never written by
-- the station. When a band becomes classified and its procedence is still empty, it takes
-- the record's destination: the final procedence of the band, else of band A, else the
-- lot's destination. A value already there (set by the ERP or by data) is kept, and the
-- reversal leaves it: it is the carcass's destination, not the operator's choice.
CREATE FUNCTION korva_pec.trg_registro_abate_procedencia() RETURNS trigger
LANGUAGE plpgsql
AS $$
DECLARE
  v_destino_lote numeric(8,0);
BEGIN
  IF (NEW.classificado = 1 AND NEW.procedencia_classfinal IS NULL)
     OR (NEW.classificado_banda_b = 1 AND NEW.procedencia_classfinal_b IS NULL) THEN
    SELECT l.id_destino_abate INTO v_destino_lote
      FROM korva_pec.lote_abate l
     WHERE l.id_lote_abate = NEW.id_lote_abate;
    IF NEW.classificado = 1 AND NEW.procedencia_classfinal IS NULL THEN
      NEW.procedencia_classfinal := coalesce(NEW.procedencia_final, v_destino_lote);
    END IF;
    IF NEW.classificado_banda_b = 1 AND NEW.procedencia_classfinal_b IS NULL THEN
      NEW.procedencia_classfinal_b := coalesce(NEW.procedencia_final_b, NEW.procedencia_final,
                                               v_destino_lote);
    END IF;
  END IF;
  RETURN NEW;
END
$$;
COMMENT ON FUNCTION korva_pec.trg_registro_abate_procedencia() IS 'B2: classification procedences when empty';

CREATE TRIGGER t03_procedencia
  BEFORE INSERT OR UPDATE ON korva_pec.registro_abate
  FOR EACH ROW EXECUTE FUNCTION korva_pec.trg_registro_abate_procedencia();
