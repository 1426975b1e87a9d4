-- Carcass weighings of today, taken by the carcass scale BALANCA01.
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
