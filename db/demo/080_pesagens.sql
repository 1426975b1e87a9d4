-- Carcass weighings of today and yesterday, taken by the carcass scale BALANCA01.
--
-- On this line the scale stands after the classification station: it weighs both
-- halves of a carcass already classified and links itself to the slaughter record
-- (090 links records 1-6 to weighings 1-6 and copies their classification here).
--   1-5  lot 3187, both halves weighed
--   6    lot 3187, band A weighed, band B still on its way to the scale
--   7-8  lot 3188, two cows weighed before classification while the station was
--        stopped this morning: the first band A classified in lot 3188 takes weighing
--        7 (both halves weighed), the second takes 8, whose band B is not weighed yet
--        ("Atenção! Aguarde a pesagem da segunda banda ! " when its band B is read).
-- Weight classes are those of the total weight (classificacao_pesagem of 020).
INSERT INTO korva_pec.carcaca_pesagem (
  id_carcaca_pesagem, id_lote_abate, nome_terminal, local_pesagem_dif, peso1, peso2,
  id_classificacao_pesagem)
VALUES
  (1, 1, 'BALANCA01', 'A', 148.350, 147.900, 3),
  (2, 1, 'BALANCA01', 'A', 152.100, 151.650, 4),
  (3, 1, 'BALANCA01', 'A', 139.800, 140.250, 3),
  (4, 1, 'BALANCA01', 'A', 131.400, 132.050, 2),
  (5, 1, 'BALANCA01', 'A', 161.700, 160.900, 8),
  (6, 1, 'BALANCA01', 'A', 145.500, NULL,    NULL),
  (7, 2, 'BALANCA01', 'A', 118.600, 117.950, NULL),
  (8, 2, 'BALANCA01', 'A', 112.300, NULL,    NULL);

-- Yesterday's weighings: lot 3186, both halves of its six carcasses (9-14 go with
-- yesterday's sequences 1-6). The weight class follows from the total weight (species 1).
INSERT INTO korva_pec.carcaca_pesagem (
  id_carcaca_pesagem, id_lote_abate, nome_terminal, local_pesagem_dif, peso1, peso2,
  id_classificacao_pesagem)
SELECT v.id, 3, 'BALANCA01', 'A', v.peso1, v.peso2,
       (SELECT c.id_classificacao_pesagem
          FROM korva_pec.classificacao_pesagem c
         WHERE c.codigo_empresa = 1 AND c.id_especie_gado = 1 AND c.ativo = 1
           AND v.peso1 + v.peso2 BETWEEN c.peso_inicial AND c.peso_final)
  FROM (VALUES ( 9, 142.650, 143.100),
               (10, 150.400, 149.850),
               (11, 128.900, 129.350),
               (12, 155.250, 154.700),
               (13, 137.600, 138.150),
               (14, 146.050, 145.500)) AS v(id, peso1, peso2);
