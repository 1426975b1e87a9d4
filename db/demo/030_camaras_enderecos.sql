-- Cold chambers and their storage addresses.
--
-- Warehouse 10 holds three cooling chambers. Carcasses hang on rails: a rail is a
-- collective address ('C', numero_posicoes pieces); a single position ('U') takes one.
-- Capacities are in carcasses. Chamber 1 is small on purpose, so that a demo can fill
-- it ("Capacidade da Câmara Esgotada! "). Chamber 3 was not released after yesterday's
-- slaughter: none of its addresses is offered today.
--
-- Addresses worth knowing for the demo and the tests:
--   1 C01 TRILHO 01   collective, mixes products            (today: sequences 1-6, weighed)
--   2 C01 TRILHO 02   collective, one product only          (today: sequences 7, 8, 11, males
--                     of product 1001, not weighed: a female is refused, "Já existem 3 Peças
--                     do Produto 1001 ...")
--   3 C01 TRILHO 03   blocked (situacao 'B', see the block history below)
--   4 C01 POSICAO 01  single
--   5 C01 POSICAO 02  single
--   6 C02 TRILHO 01   collective
--   7 C02 TRILHO 02   collective
--   8 C02 POSICAO 01  single, already allocated
--   9 C02 PALETE 01   pallets only (modo_armazenagem 'P')
--  10 C02 TRILHO 03   inactive
--  11 C01 TRILHO 04   collective of 2 positions, full (today: both halves of sequences 9
--                     and 10, not weighed: four halves are two pieces)
--  12 C03 TRILHO 01   collective, in chamber 3 (not released: not offered)
--
-- Destinations of what lies in the chambers today: chamber 1 holds Hilton quota carcasses
-- (priority 1) with one half downgraded; chamber 2 is empty. Storing a half of a less
-- demanding destination where Hilton halves lie asks whether to disqualify the chamber
-- (F11 to open the address list first: the check runs only then).

INSERT INTO korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa)
VALUES (10, 1);  -- CÂMARAS FRIAS

INSERT INTO korva_mat.camara (id_camara, numero_camara, descricao, capacidade, sequencia_armazenagem, ativo) VALUES
  (1, 1, 'RESFRIAMENTO 01', 24, 1, 1),
  (2, 2, 'RESFRIAMENTO 02', 60, 2, 1),
  (3, 3, 'RESFRIAMENTO 03', 40, 3, 1);

INSERT INTO korva_mat.endereco_almoxarifado (
  id_endereco_almoxarifado, descricao, id_camara, codigo_almoxarifado, ativo, situacao,
  tipo_endereco, alocado, numero_posicoes, busca, modo_armazenagem, permite_misturar_produtos)
VALUES
  ( 1, 'C01 TRILHO 01',  1, 10, 1, 'L', 'C', 0, 24, '01.T01', 'C', 1),
  ( 2, 'C01 TRILHO 02',  1, 10, 1, 'L', 'C', 0, 24, '01.T02', 'C', 0),
  ( 3, 'C01 TRILHO 03',  1, 10, 1, 'B', 'C', 0, 24, '01.T03', 'C', 1),
  ( 4, 'C01 POSICAO 01', 1, 10, 1, 'L', 'U', 0,  1, '01.P01', 'C', 1),
  ( 5, 'C01 POSICAO 02', 1, 10, 1, 'L', 'U', 0,  1, '01.P02', 'C', 1),
  ( 6, 'C02 TRILHO 01',  2, 10, 1, 'L', 'C', 0, 40, '02.T01', 'C', 1),
  ( 7, 'C02 TRILHO 02',  2, 10, 1, 'L', 'C', 0, 40, '02.T02', 'C', 1),
  ( 8, 'C02 POSICAO 01', 2, 10, 1, 'L', 'U', 1,  1, '02.P01', 'C', 1),
  ( 9, 'C02 PALETE 01',  2, 10, 1, 'L', 'C', 0, 10, '02.PL1', 'P', 1),
  (10, 'C02 TRILHO 03',  2, 10, 0, 'L', 'C', 0, 40, '02.T03', 'C', 1),
  (11, 'C01 TRILHO 04',  1, 10, 1, 'L', 'C', 0,  2, '01.T04', 'C', 1),
  (12, 'C03 TRILHO 01',  3, 10, 1, 'L', 'C', 0, 40, '03.T01', 'C', 1);

-- Chamber openings: chambers 1 and 2 were released after their last slaughter day, so
-- both are open for today; chamber 3 was released two days ago but not after yesterday.
INSERT INTO korva_pec.historico_abertura_camara (id_historico_abertura_camara, id_camara, data_abate, liberada) VALUES
  (1, 1, (current_date - 1)::timestamp(0), 1),
  (2, 2, (current_date - 2)::timestamp(0), 1),
  (3, 3, (current_date - 2)::timestamp(0), 1),
  (4, 3, (current_date - 1)::timestamp(0), 0);

INSERT INTO korva_mat.motivo_bloqueio_endereco (id_motivo_bloqueio_endereco, descricao) VALUES
  (1, 'MANUTENÇÃO DO TRILHO'),
  (2, 'HIGIENIZAÇÃO'),
  (3, 'INVENTÁRIO'),
  (4, 'TEMPERATURA FORA DO PADRÃO');

-- Rail 3 of chamber 1 was blocked yesterday afternoon for maintenance.
INSERT INTO korva_mat.historico_bloqueio_endereco (
  id_historico_bloqueio_endereco, id_endereco_almoxarifado, tipo, data, usuario, observacao,
  id_motivo_bloqueio_endereco)
VALUES
  (1, 3, 'B', (current_date - 1) + time '15:40', 'SUPERVISOR',
   'Roldanas do trilho travando; aguardando a manutenção', 1);
