-- R2/R3: korva.pkg_korva_set_empresa / korva.pkg_korva_get_empresa (session company).
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- Unset in a new session: 0, as an integer.
DO $$
BEGIN
  ASSERT korva.pkg_korva_get_empresa() = 0, 'unset company must read 0';
  ASSERT pg_typeof(korva.pkg_korva_get_empresa()) = 'integer'::regtype, 'get_empresa must return integer';
END $$;

-- The module binds the code as a float: it must resolve and be kept for the session.
SELECT korva.pkg_korva_set_empresa(12::double precision);
DO $$
BEGIN
  ASSERT korva.pkg_korva_get_empresa() = 12, 'company 12 after set (float argument)';
END $$;

-- Integer and numeric arguments resolve too; the last call wins.
SELECT korva.pkg_korva_set_empresa(7);
SELECT korva.pkg_korva_set_empresa(34.0);
DO $$
BEGIN
  ASSERT korva.pkg_korva_get_empresa() = 34, 'company 34 after numeric set';
END $$;

-- Usable in a WHERE clause without parentheses trouble (STABLE, one value per statement).
DO $$
BEGIN
  ASSERT (SELECT count(*) FROM (VALUES (34), (35)) v(c) WHERE v.c = korva.pkg_korva_get_empresa()) = 1,
         'get_empresa in a WHERE clause';
END $$;

-- NULL goes back to "none".
SELECT korva.pkg_korva_set_empresa(NULL);
DO $$
BEGIN
  ASSERT korva.pkg_korva_get_empresa() = 0, 'NULL company reads 0';
END $$;

-- A negative code is refused.
DO $$
BEGIN
  BEGIN
    PERFORM korva.pkg_korva_set_empresa(-1);
    RAISE EXCEPTION 'negative company accepted';
  EXCEPTION WHEN numeric_value_out_of_range THEN
    NULL;
  END;
END $$;
