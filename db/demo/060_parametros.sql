-- The company's slaughter parameters, as the classification station reads them.
-- Loaded after the layouts, the registry and the qualities, which they point to.
INSERT INTO korva_pec.parametros (
  codigo_empresa,
  layout_etiqueta_classificacao,   -- field-list label; 2 is the same label as a ZPL template
  quantidade_etiquetas,            -- one label per piece
  utiliza_end_class_final,         -- the station picks the chamber address (F11)
  informa_genero_primeiro_ponto,   -- the species was informed at the first control point...
  confirmar_genero_clas_final,     -- ...and is not confirmed here: reading a badge with
                                   -- "<F4> Impressão Automática" on records at once
  modo_classificacao_final,        -- 0: classified-carcass panel and "Estornar" shown
  solicita_senha_class_final,      -- manual badge typing needs a supervisor login
  manter_foco_class_final,         -- the station keeps itself in front
  informar_idade_classif_final,    -- age band panel (F10) shown and written back
  modo_desclassificacao_rastreab,
  tolerancia_mes,                  -- age document tolerance in months
  utiliza_tolerancia_descl_idade,
  local_imp_etq_rastreabilidade,   -- 0: labels are printed here
  utiliza_etiquetas_simultaneas,   -- two printers when the second port is chosen:
  imprimir_p1_traseiro, imprimir_p1_ponta_agulha, imprimir_p1_dianteiro,  -- 1: rear, needle
  imprimir_p2_traseiro, imprimir_p2_ponta_agulha, imprimir_p2_dianteiro,  -- 2: fore quarter
  utiliza_apontamento_ocorrencia,  -- quality occurrence panel shown
  ponto_desclass_cronologia,       -- chronology disqualified at the final classification
  utiliza_desclassificacao_banda,  -- each half carcass (band A, band B) is classified apart
  valida_destino_camara,           -- chamber destination priority checked
  valida_classif_final_banda,      -- band A must be read before band B
  utiliza_class_auto_carcaca,      -- 0: quality chosen by the operator; 2 asks the grading API
  id_api_class_auto_carcaca,       -- the grading API of the registry
  metodo_identifica_animal_abate,  -- 'P': positional 13-character badge code (not 'C')
  id_qualidade_carcaca_ia,         -- MEDIANA when the grading API does not answer
  abate_genero_nao_negociado)      -- species list = species of the purchase order
VALUES (
  1,
  1,
  1,
  1,
  1,
  0,
  0,
  1,
  1,
  1,
  0,
  2,
  1,
  0,
  1,
  1, 1, 0,
  0, 0, 1,
  1,
  'FIN',
  1,
  1,
  1,
  0,
  2,
  'P',
  3,
  0);
