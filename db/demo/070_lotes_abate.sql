-- The slaughter schedule: today's two lots and yesterday's lot 3186, their purchase
-- orders, suppliers, rural properties and pens, and the animal documents (DIA) of the
-- traceable lot. Entities and properties keep only their tax numbers; names are in the
-- comments. Company 2's lot is in 095.

-- Suppliers (owners of the purchase orders).
--   1 JOÃO BATISTA FERREIRA (rural producer, CPF)
--   2 AGROPECUÁRIA BOA VISTA LTDA (CNPJ)
INSERT INTO korva_ven.entidade (id_entidade, cpf_cnpj, rg_inscricao) VALUES
  (1, '318.204.657-80',     '13.487.215-0'),
  (2, '28.193.746/0001-88', '13.502.331-4');

-- Rural properties. FAZENDA SANTA HELENA (Água Boa/MT) has no CNPJ of its own: the
-- traceability service then gets the owner's CPF. FAZENDA BOA VISTA (Nova Xavantina/MT)
-- has one.
INSERT INTO korva_pec.propriedade_rural (id_propriedade_rural, cnpj_propriedade, inscricao_produtor) VALUES
  (1, NULL,                 '13.487.215-0'),
  (2, '28.193.746/0002-69', '13.502.331-4');

INSERT INTO korva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_propriedade_rural, id_entidade_proprietario) VALUES
  (5280, 1, 1, 1),
  (5281, 1, 1, 1),
  (5282, 1, 2, 2);

-- Species bought in each order: males in 5280 (yesterday) and 5281, cows and heifers in 5282.
INSERT INTO korva_pec.ordem_compra_gado_item (id_ordem_compra_gado_item, id_ordem_compra_gado, id_especie_gado) VALUES
  (1, 5281, 1),
  (2, 5281, 2),
  (3, 5282, 4),
  (4, 5282, 5),
  (5, 5280, 1),
  (6, 5280, 2);

-- Lot 3187, first of the day (22 steers and bulls for the Hilton quota, sequences 1-22)
-- and lot 3188, second (18 cows and heifers for the domestic market, sequences 23-40).
-- Lot 3186 was yesterday's (6 steers for the European Union, sequences 1-6 of yesterday):
-- every carcass of it is classified, weighed and labelled (090).
INSERT INTO korva_pec.lote_abate (id_lote_abate, numero_lote, sequencia, id_destino_abate, id_ordem_compra_gado) VALUES
  (1, 3187, 1, 1, 5281),
  (2, 3188, 2, 5, 5282),
  (3, 3186, 1, 2, 5280);

-- Pens: lot 3187 came in two trucks and was held in pens 7 and 8; lot 3188 in pen 12;
-- yesterday's lot 3186 in pen 3.
INSERT INTO korva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, quantidade) VALUES
  (1, 1, 12),
  (2, 1, 10),
  (3, 2, 18),
  (4, 3, 6);

-- Animal documents of lot 3187 (SISBOV animals): birth date and the document's age
-- band. Document n belongs to the animal of sequence n. Birth dates are counted back
-- from today, so ages stay the same whatever day the demo is loaded. Documents 9 and
-- 16 say 4 teeth (31 months) where the first control point saw 2 teeth.
INSERT INTO korva_pec.dia (id_dia, data_nascimento, id_idade)
SELECT v.id,
       (current_date - make_interval(months => v.meses, days => v.dias))::timestamp(0),
       CASE WHEN v.meses < 25 THEN 2 ELSE 3 END
  FROM (VALUES ( 1, 20,  3), ( 2, 22, 11), ( 3, 26,  5), ( 4, 19, 20), ( 5, 28,  2),
               ( 6, 24,  9), ( 7, 23, 14), ( 8, 27,  1), ( 9, 31,  6), (10, 21, 17),
               (11, 25, 12), (12, 29,  8), (13, 18, 25), (14, 22,  4), (15, 26, 19),
               (16, 31, 15), (17, 20,  7), (18, 28, 23), (19, 23,  2), (20, 23, 12),
               (21, 19, 10), (22, 21, 13)) AS v(id, meses, dias);
