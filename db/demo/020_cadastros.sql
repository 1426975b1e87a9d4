-- Catalogues of the slaughter floor: genders, age bands, products, species, breeds,
-- typifications, qualities, destinations and disqualification reasons, quality
-- occurrences, weight classes and slaughter nomenclatures.
-- Small ids on purpose: the reader's value codes pick rows by the start of their id.

-- Genders. "Macho" lists no age band, so every band is allowed for it; "Fêmea" lists
-- all five explicitly; "Novilha" (heifer) only the young bands, so a heifer given
-- 6 or 8 teeth is refused ("Idade não permitida para o Gênero Informado! ").
INSERT INTO korva_pec.genero (id_genero, descricao, sexo) VALUES
  (1, 'MACHO',   'M'),
  (2, 'FÊMEA',   'F'),
  (3, 'NOVILHA', 'F');

-- Age bands by dentition, in months.
INSERT INTO korva_pec.idade (id_idade, descricao, meses_inicio, meses_fim) VALUES
  (1, 'DENTE DE LEITE',  0,  12),
  (2, '2 DENTES',       13,  24),
  (3, '4 DENTES',       25,  36),
  (4, '6 DENTES',       37,  48),
  (5, '8 DENTES',       49, 999);

INSERT INTO korva_pec.genero_idade (id_genero, id_idade) VALUES
  (2, 1), (2, 2), (2, 3), (2, 4), (2, 5),
  (3, 1), (3, 2), (3, 3);

-- Products stored in the chambers; an address that does not allow mixing keeps one.
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES
  (1001, '1001', 'CARCAÇA BOVINA MACHO RESFRIADA'),
  (1002, '1002', 'CARCAÇA BOVINA FÊMEA RESFRIADA');

-- Species ("gênero" on the screen). The traceability service tells castrated from
-- whole males by "INT" in the description. BÚFALO is inactive. TOURO has no product
-- on purpose: storing one is refused with "Produto não parametrizado na Espécie de Gado".
INSERT INTO korva_pec.especie_gado (id_especie_gado, descricao, ativo, sequencial_produto, id_genero) VALUES
  (1, 'BOI CASTRADO', 1, 1001, 1),
  (2, 'BOI INTEIRO',  1, 1001, 1),
  (3, 'TOURO',        1, NULL, 1),
  (4, 'VACA',         1, 1002, 2),
  (5, 'NOVILHA',      1, 1002, 3),
  (6, 'BÚFALO',       0, 1001, 1);

-- Breeds (the table keeps no name): breeds under classification control get a
-- slaughter nomenclature when their carcass is weighed.
--   1 NELORE, 2 ANGUS, 3 ANGUS X NELORE (industrial cross), 4 GIROLANDO, 5 SEM RAÇA DEFINIDA
INSERT INTO korva_pec.raca (id_raca, controla_classificacao_raca) VALUES
  (1, 1), (2, 1), (3, 1), (4, 0), (5, 0);

-- Destination typification ("<F6> Destino"), with the producer's discount in percent.
INSERT INTO korva_pec.tipificacao_gado (id_tipificacao_gado, descricao, desconto, codigo, ativo) VALUES
  (1, 'EUROPA',          0.00, 'EU',  1),
  (2, 'CHINA',           0.00, 'CN',  1),
  (3, 'LISTA GERAL',     0.00, 'LG',  1),
  (4, 'MERCADO INTERNO', 0.00, 'MI',  1),
  (5, 'INDUSTRIA',       8.50, 'IND', 1),
  (6, 'CONSERVA',       15.00, 'CON', 0);

-- Carcass typification ("<F7> Tipificação"): conformation.
INSERT INTO korva_pec.tipificacao_carcaca (id_tipificacao_carcaca, descricao, ativo) VALUES
  (1, 'CONVEXA',      1),
  (2, 'SUBCONVEXA',   1),
  (3, 'RETILINEA',    1),
  (4, 'SUBRETILINEA', 1),
  (5, 'CONCAVA',      1);

-- Carcass quality ("<F8> Qualidade"): fat finish. id_classificacao is the grade id the
-- automatic grading service answers (gradingId); 3 MEDIANA is the default quality
-- when that service does not answer.
INSERT INTO korva_pec.qualidade_carcaca (id_qualidade_carcaca, descricao, id_classificacao) VALUES
  (1, 'AUSENTE',   10),
  (2, 'ESCASSA',   20),
  (3, 'MEDIANA',   30),
  (4, 'UNIFORME',  40),
  (5, 'EXCESSIVA', 50);

-- Slaughter destinations (procedences). A smaller priority is the more demanding market.
-- Hilton and China take only animals of up to 30 months: a chosen age band ending
-- beyond that writes a 'CRONOL' anomaly at the final classification.
INSERT INTO korva_pec.destino_abate (
  id_destino_abate, sigla, descricao, prioridade, ativo, tipo_destino,
  exigencia_cronologia, mes_minino_cronologia, mes_maximo_cronologia, motivo_desclass_cronologia)
VALUES
  (1, 'HILTON', 'COTA HILTON',         1, 1, 'P', 1, 0, 30, 'CRONOL'),
  (2, 'UE',     'UNIÃO EUROPEIA',      2, 1, 'P', 0, NULL, NULL, NULL),
  (3, 'CHINA',  'CHINA',               3, 1, 'P', 1, 0, 30, 'CRONOL'),
  (4, 'LISTA',  'LISTA GERAL',         4, 1, 'P', 0, NULL, NULL, NULL),
  (5, 'MI',     'MERCADO INTERNO',     5, 1, 'P', 0, NULL, NULL, NULL),
  (6, 'IND',    'INDUSTRIALIZAÇÃO',    6, 1, 'I', 0, NULL, NULL, NULL),
  (7, 'RUSSIA', 'RÚSSIA',              3, 0, 'P', 0, NULL, NULL, NULL);

-- Disqualification reasons. "I#D.I.A." is the age document reason the rules write.
-- visib_enderecamento 1: offered in the reason dialog of the chamber check.
-- RASTREAB has no activity flag (NULL): active for the rules, hidden from the dialog.
INSERT INTO korva_pec.motivo_desclassificacao (sigla, descricao, ativo, visib_enderecamento) VALUES
  ('I#D.I.A.', 'IDADE DIVERGENTE DO DOCUMENTO (DIA)',        1,    0),
  ('CRONOL',   'CRONOLOGIA FORA DO EXIGIDO PELO DESTINO',     1,    0),
  ('CONTUSAO', 'CONTUSÃO / HEMATOMA',                         1,    1),
  ('ABSCESSO', 'ABSCESSO VACINAL',                            1,    1),
  ('ACABAM',   'ACABAMENTO DE GORDURA INSUFICIENTE',          1,    1),
  ('CAMARA',   'REBAIXAMENTO POR DESTINO DA CÂMARA',          1,    1),
  ('PH',       'PH ACIMA DO LIMITE',                          0,    1),
  ('COTA',     'COTA HILTON EXCEDIDA',                        1,    1),
  ('PROTOCOL', 'PROTOCOLO UE INCOMPLETO',                     1,    1),
  ('RASTREAB', 'FALHA DE RASTREABILIDADE',                    NULL, 0);

-- Which reason disqualifies from which destination. The domestic market and
-- industry disqualify for nothing: there the age document finding clears the reason.
INSERT INTO korva_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, desclassifica)
SELECT d.id, m.sigla, 1
  FROM (VALUES (1), (2), (3), (4)) AS d(id)
 CROSS JOIN (VALUES ('I#D.I.A.'), ('CONTUSAO'), ('ABSCESSO'), ('ACABAM'), ('CAMARA'), ('RASTREAB')) AS m(sigla)
 WHERE NOT (d.id = 4 AND m.sigla = 'ACABAM');
-- COTA takes a carcass out of the Hilton quota only, PROTOCOL out of the Hilton quota and the
-- European Union: the reason dialog of the chamber check offers them at priorities 1 and 2.
INSERT INTO korva_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, desclassifica) VALUES
  (1, 'COTA',     1),
  (1, 'PROTOCOL', 1),
  (2, 'PROTOCOL', 1),
  (1, 'CRONOL',   1),
  (3, 'CRONOL',   1),
  (4, 'ACABAM',   0),
  (5, 'I#D.I.A.', 0),
  (5, 'CONTUSAO', 0),
  (6, 'I#D.I.A.', 0);

-- Quality occurrence catalogue. Codes are plain ASCII: they are also printed as
-- reader codes ("XALT+F12-" followed by the code).
INSERT INTO korva_pec.ocorrencia_qualidade (id_ocorrencia_qualidade, codigo) VALUES
  (1, 'CONTUSAO'),
  (2, 'HEMATOMA'),
  (3, 'ABSCESSO'),
  (4, 'FRATURA'),
  (5, 'CONTAMINACAO'),
  (6, 'FALHA TOALETE'),
  (7, 'ARRANCAMENTO COURO');

-- Weight classes by total carcass weight (both halves, kg), per species.
-- Ranges are contiguous at gram precision.
INSERT INTO korva_pec.classificacao_pesagem (
  id_classificacao_pesagem, peso_inicial, peso_final, ativo, id_especie_gado, codigo_empresa)
SELECT (e.id - 1) * 4 + f.faixa, f.inicial, f.final, 1, e.id, 1
  FROM (VALUES (1), (2), (3)) AS e(id)
 CROSS JOIN (VALUES (1,   0.000, 239.999),
                    (2, 240.000, 269.999),
                    (3, 270.000, 299.999),
                    (4, 300.000, 999.999)) AS f(faixa, inicial, final)
UNION ALL
SELECT (e.id - 1) * 4 + f.faixa, f.inicial, f.final, 1, e.id, 1
  FROM (VALUES (4), (5)) AS e(id)
 CROSS JOIN (VALUES (1,   0.000, 179.999),
                    (2, 180.000, 209.999),
                    (3, 210.000, 239.999),
                    (4, 240.000, 999.999)) AS f(faixa, inicial, final);

-- Slaughter nomenclatures of the castrated and whole males of 2 and 4 teeth with a
-- scarce, medium or uniform finish, per weight class.
INSERT INTO korva_pec.nomenclatura_abate (
  id_nomenclatura_abate, codigo_empresa, id_especie_gado, id_idade, id_qualidade_carcaca,
  id_classificacao_pesagem)
SELECT row_number() OVER (ORDER BY c.id_especie_gado, i.id, q.id, c.id_classificacao_pesagem),
       1, c.id_especie_gado, i.id, q.id, c.id_classificacao_pesagem
  FROM korva_pec.classificacao_pesagem c
 CROSS JOIN (VALUES (2), (3)) AS i(id)
 CROSS JOIN (VALUES (2), (3), (4)) AS q(id)
 WHERE c.id_especie_gado IN (1, 2);
