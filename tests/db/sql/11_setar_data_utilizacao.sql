-- R6: korva_ven.pkg_layout_exp_setar_data_utilizacao records the layout's use time.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout) VALUES
  (99990001, 'TST layout 1', 1, 0), (99990002, 'TST layout 2', 1, 1);

SELECT korva_ven.pkg_layout_exp_setar_data_utilizacao(99990001::double precision);
DO $$
DECLARE
  v timestamp;
BEGIN
  SELECT data_utilizacao INTO v FROM korva_ven.layout_exp WHERE id_layout_exp = 99990001;
  ASSERT v IS NOT NULL, 'use time set';
  ASSERT v = date_trunc('second', v), 'whole seconds';
  ASSERT v BETWEEN korva.sysdate() - interval '1 minute' AND korva.sysdate(), format('use time %s', v);
  ASSERT (SELECT data_utilizacao FROM korva_ven.layout_exp WHERE id_layout_exp = 99990002) IS NULL,
         'other layout untouched';
END $$;

-- Bound as an integer too; an unknown id updates nothing and raises nothing.
SELECT korva_ven.pkg_layout_exp_setar_data_utilizacao(99990002);
SELECT korva_ven.pkg_layout_exp_setar_data_utilizacao(99990999);
DO $$
BEGIN
  ASSERT (SELECT data_utilizacao FROM korva_ven.layout_exp WHERE id_layout_exp = 99990002) IS NOT NULL,
         'integer argument';
  ASSERT NOT EXISTS (SELECT 1 FROM korva_ven.layout_exp WHERE id_layout_exp = 99990999), 'nothing created';
END $$;

-- korva_user may call it although it cannot update layouts itself.
UPDATE korva_ven.layout_exp SET data_utilizacao = NULL WHERE id_layout_exp = 99990001;
SET ROLE korva_user;
SELECT korva_ven.pkg_layout_exp_setar_data_utilizacao(99990001);
RESET ROLE;
DO $$
BEGIN
  ASSERT (SELECT data_utilizacao FROM korva_ven.layout_exp WHERE id_layout_exp = 99990001) IS NOT NULL,
         'set through korva_user';
END $$;
