-- H1 korva.log_korva_gravar (audit row, never raises) and
-- H2 korva_pec.registro_abate_registrar_impressao (first print, second copy).
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

SELECT korva.log_korva_gravar('F_ClassificacaoFinal', 'UPDATE',
                              'ID_LOTE_ABATE:1; ID_REGISTRO_ABATE:2; Codigo de Barras:TST14');
-- A failing insert (form longer than its column) is swallowed and leaves no row.
SELECT korva.log_korva_gravar(repeat('F', 61), 'UPDATE', 'TST14 falha');
DO $$
DECLARE l korva.log_korva;
BEGIN
  SELECT * INTO l FROM korva.log_korva WHERE observacao LIKE '%Codigo de Barras:TST14';
  ASSERT l.usuario = upper(session_user) AND l.form = 'F_ClassificacaoFinal' AND l.action = 'UPDATE', 'audit row';
  ASSERT l.data = date_trunc('second', l.data) AND l.data <= korva.sysdate(), 'audit time';
  ASSERT NOT EXISTS (SELECT 1 FROM korva.log_korva WHERE observacao = 'TST14 falha'), 'failure swallowed';
END $$;

INSERT INTO korva_fis.empresa (codigo_empresa) VALUES (99990);
INSERT INTO korva_pec.destino_abate (id_destino_abate, sigla, prioridade, ativo) VALUES
  (99990001, 'TST_D1', 1, 1), (99990002, 'TST_D2', 2, 1);
INSERT INTO korva_pec.registro_abate (id_registro_abate, codigo_empresa, sequencia_abate, data_abate, cracha,
                                      procedencia_final, procedencia_final_b)
VALUES (99990501, 99990, 1, '2024-05-10', '0001/1', 99990001, 99990002),
       (99990502, 99990, 2, '2024-05-10', '0002/2', 99990001, NULL),
       (99990503, 99990, 3, '2024-05-11', '0001/3', 99990002, NULL);

-- First print of badge 0001 on 10 May.
SELECT korva_pec.registro_abate_registrar_impressao('000110052024A', 0, 99990, '2024-05-10');
DO $$
DECLARE r korva_pec.registro_abate;
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990501;
  ASSERT r.imprimiu = 1 AND r.procedencia_impressao = 99990001 AND r.procedencia_impressao_b = 99990002, 'printed';
  ASSERT r.segunda_via IS NULL, 'not a second copy';
  ASSERT (SELECT imprimiu FROM korva_pec.registro_abate WHERE id_registro_abate = 99990502) IS NULL, 'other badge';
  ASSERT (SELECT imprimiu FROM korva_pec.registro_abate WHERE id_registro_abate = 99990503) IS NULL, 'other date';
END $$;

-- Second copy of a printed carcass.
SELECT korva_pec.registro_abate_registrar_impressao('0001', 1, 99990, '2024-05-10');
-- Second copy of a carcass never printed counts as its first print.
SELECT korva_pec.registro_abate_registrar_impressao('0002', 1, 99990, '2024-05-10');
-- An empty badge matches nothing.
SELECT korva_pec.registro_abate_registrar_impressao('', 0, 99990, '2024-05-11');
DO $$
DECLARE r korva_pec.registro_abate;
BEGIN
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990501;
  ASSERT r.segunda_via = 1 AND r.usuario_segunda_via = upper(session_user), 'second copy';
  ASSERT r.procedencia_imp_segunda_via = 99990001 AND r.procedencia_imp_segunda_via_b = 99990002, 'copy procedences';
  ASSERT r.data_imp_segunda_via IS NOT NULL, 'copy time';
  SELECT * INTO r FROM korva_pec.registro_abate WHERE id_registro_abate = 99990502;
  ASSERT r.imprimiu = 1 AND r.segunda_via IS NULL, 'first print instead of a copy';
  ASSERT (SELECT imprimiu FROM korva_pec.registro_abate WHERE id_registro_abate = 99990503) IS NULL, 'empty badge';
END $$;
