-- Oracle compatibility and session helpers.
-- Every function here is schema-qualified by its callers; none relies on search_path.

-- SYSDATE: the time of the statement (not of the transaction, as now() would be),
-- in whole seconds, in the session's time zone (the server's own).
-- date_trunc, not a cast to timestamp(0): the cast would round .5 s up.
CREATE FUNCTION korva.sysdate() RETURNS timestamp
LANGUAGE sql STABLE
AS $$ SELECT date_trunc('second', statement_timestamp()::timestamp) $$;
COMMENT ON FUNCTION korva.sysdate() IS
  'Oracle SYSDATE: statement time, whole seconds, session time zone';

-- USER: the login user (session_user stays the login inside SECURITY DEFINER routines
-- and after SET ROLE korva_user, where current_user changes), upper-cased as Oracle names are.
CREATE FUNCTION korva.usuario() RETURNS varchar
LANGUAGE sql STABLE
AS $$ SELECT upper(session_user::text)::varchar(63) $$;
COMMENT ON FUNCTION korva.usuario() IS 'Oracle USER: the session (login) user, upper case';

-- MONTHS_BETWEEN with Oracle's rule: whole months when both dates fall on the same
-- day of the month or both on the last day of their months (time of day ignored);
-- otherwise the fraction counts a 31-day month and includes the time of day.
-- Negative when p_data1 is earlier than p_data2.
CREATE FUNCTION korva.months_between(p_data1 timestamp, p_data2 timestamp)
RETURNS double precision
LANGUAGE plpgsql IMMUTABLE STRICT
AS $$
DECLARE
  v_meses  numeric;
  v_dia1   numeric := extract(day FROM p_data1);
  v_dia2   numeric := extract(day FROM p_data2);
  v_fim1   boolean := date_trunc('day', p_data1)
                      = date_trunc('month', p_data1) + interval '1 month' - interval '1 day';
  v_fim2   boolean := date_trunc('day', p_data2)
                      = date_trunc('month', p_data2) + interval '1 month' - interval '1 day';
  v_seg1   numeric := extract(epoch FROM p_data1 - date_trunc('day', p_data1));
  v_seg2   numeric := extract(epoch FROM p_data2 - date_trunc('day', p_data2));
BEGIN
  v_meses := (extract(year FROM p_data1) - extract(year FROM p_data2)) * 12
           + (extract(month FROM p_data1) - extract(month FROM p_data2));
  IF v_dia1 = v_dia2 OR (v_fim1 AND v_fim2) THEN
    RETURN v_meses::double precision;
  END IF;
  RETURN (v_meses + ((v_dia1 - v_dia2) + (v_seg1 - v_seg2) / 86400.0) / 31.0)::double precision;
END
$$;
COMMENT ON FUNCTION korva.months_between(timestamp, timestamp) IS
  'Oracle MONTHS_BETWEEN (31-day fraction, month ends and equal days give whole months)';

-- TO_CHAR(number, format [, 'NLS_NUMERIC_CHARACTERS=''dg''']).
-- PostgreSQL takes D and G from lc_numeric. These overloads run pg_catalog.to_char under
-- lc_numeric C (D prints '.', G prints ',') and then put the NLS characters in their place,
-- so the answer does not depend on the session's or the server's locale. The literal
-- elements '.' and ',' print as themselves, as in Oracle. Oracle refuses a model that mixes
-- D/G with '.'/','; so does this function, because the two could no longer be told apart.
-- Oracle's leading blank for the sign is kept: to_char(1234.5, '9G999D99') = ' 1.234,50';
-- callers TRIM it, as the label engine's RPAD(TRIM(TO_CHAR(...))) does.
-- double precision is converted to numeric first, so rounding is decimal, as Oracle NUMBER.
CREATE FUNCTION korva.nls_caracteres_numericos(p_nls text) RETURNS text
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
  v text[];
BEGIN
  IF p_nls IS NULL OR btrim(p_nls) = '' THEN
    RETURN ',.';
  END IF;
  v := regexp_match(p_nls, '^\s*NLS_NUMERIC_CHARACTERS\s*=\s*''(.)(.)''\s*$', 'i');
  IF v IS NULL OR v[1] = v[2] OR v[1] ~ '[0-9+<>-]' OR v[2] ~ '[0-9+<>-]' THEN
    RAISE EXCEPTION 'parâmetro NLS inválido: %', p_nls USING ERRCODE = '22023';
  END IF;
  RETURN v[1] || v[2];
END
$$;
COMMENT ON FUNCTION korva.nls_caracteres_numericos(text) IS
  'decimal and group characters of an NLS_NUMERIC_CHARACTERS text (default '',.'')';

CREATE FUNCTION korva.to_char(p_valor numeric, p_formato text, p_nls text) RETURNS text
LANGUAGE plpgsql STABLE
SET lc_numeric TO 'C'
AS $$
DECLARE
  v_car     text := korva.nls_caracteres_numericos(p_nls);
  v_modelo  text := regexp_replace(regexp_replace(coalesce(p_formato, ''), '"[^"]*"?', '', 'g'),
                                   'sg', '', 'gi');  -- SG is the sign element, not G
  v_tem_dg  boolean := v_modelo ~* '[dg]';
  v_tem_lit boolean := coalesce(p_formato, '') ~ '[.,]';
  v_texto   text;
BEGIN
  IF v_tem_dg AND v_tem_lit THEN
    RAISE EXCEPTION 'modelo de formato numérico inválido: % (D ou G junto com "." ou ",")', p_formato
      USING ERRCODE = '22023';
  END IF;
  v_texto := pg_catalog.to_char(p_valor, p_formato);
  IF v_tem_dg THEN
    v_texto := translate(v_texto, '.,', v_car);
  END IF;
  RETURN v_texto;
END
$$;

CREATE FUNCTION korva.to_char(p_valor double precision, p_formato text, p_nls text) RETURNS text
LANGUAGE sql STABLE
AS $$ SELECT korva.to_char(p_valor::numeric, p_formato, p_nls) $$;
CREATE FUNCTION korva.to_char(p_valor integer, p_formato text, p_nls text) RETURNS text
LANGUAGE sql STABLE
AS $$ SELECT korva.to_char(p_valor::numeric, p_formato, p_nls) $$;
CREATE FUNCTION korva.to_char(p_valor bigint, p_formato text, p_nls text) RETURNS text
LANGUAGE sql STABLE
AS $$ SELECT korva.to_char(p_valor::numeric, p_formato, p_nls) $$;

-- Two-argument forms: the plant's NLS_NUMERIC_CHARACTERS ',.' (what R1 sets in Oracle).
CREATE FUNCTION korva.to_char(p_valor numeric, p_formato text) RETURNS text
LANGUAGE sql STABLE
AS $$ SELECT korva.to_char(p_valor, p_formato, NULL::text) $$;
CREATE FUNCTION korva.to_char(p_valor double precision, p_formato text) RETURNS text
LANGUAGE sql STABLE
AS $$ SELECT korva.to_char(p_valor::numeric, p_formato, NULL::text) $$;
CREATE FUNCTION korva.to_char(p_valor integer, p_formato text) RETURNS text
LANGUAGE sql STABLE
AS $$ SELECT korva.to_char(p_valor::numeric, p_formato, NULL::text) $$;
CREATE FUNCTION korva.to_char(p_valor bigint, p_formato text) RETURNS text
LANGUAGE sql STABLE
AS $$ SELECT korva.to_char(p_valor::numeric, p_formato, NULL::text) $$;

-- R1 KORVA.SET_NLS_PARAMETERS. Session formats the statements assume: ambiguous date
-- literals read day first (output stays ISO, which the driver parses). The time zone is the
-- server's own (the cluster's timezone setting), as Oracle's SYSDATE is the server's clock:
-- the workstations of a plant and its database server keep the same wall clock.
-- Called in auto-commit: set_config(..., false) is undone if its transaction rolls back.
CREATE FUNCTION korva.set_nls_parameters() RETURNS void
LANGUAGE plpgsql VOLATILE
AS $$
BEGIN
  PERFORM set_config('datestyle', 'ISO, DMY', false);
  -- The station's statements read a few rows each; on a long history the planner would start
  -- parallel workers for them (the classified-carcass list: 80 ms with workers, 2 ms without).
  -- Set with the session's formats, at every connect, so no statement pays for it.
  PERFORM set_config('max_parallel_workers_per_gather', '0', false);
END
$$;
COMMENT ON FUNCTION korva.set_nls_parameters() IS 'R1 KORVA.SET_NLS_PARAMETERS';

-- R2/R3 KORVA.PKG_KORVA.SET_EMPRESA / Get_Empresa: the package variable becomes the
-- custom session setting korva.empresa. The module binds the code as a float.
CREATE FUNCTION korva.pkg_korva_set_empresa(p_empresa double precision) RETURNS void
LANGUAGE plpgsql VOLATILE
AS $$
BEGIN
  IF p_empresa IS NOT NULL AND (p_empresa < 0 OR p_empresa > 2147483647) THEN
    RAISE EXCEPTION 'código de empresa inválido: %', p_empresa USING ERRCODE = '22003';
  END IF;
  PERFORM set_config('korva.empresa', coalesce(round(p_empresa)::bigint, 0)::text, false);
END
$$;
COMMENT ON FUNCTION korva.pkg_korva_set_empresa(double precision) IS 'R2 KORVA.PKG_KORVA.SET_EMPRESA';

-- STABLE: evaluated once per statement, usable in index conditions.
CREATE FUNCTION korva.pkg_korva_get_empresa() RETURNS integer
LANGUAGE sql STABLE
AS $$ SELECT coalesce(nullif(current_setting('korva.empresa', true), ''), '0')::integer $$;
COMMENT ON FUNCTION korva.pkg_korva_get_empresa() IS 'R3 KORVA.PKG_KORVA.Get_Empresa (0 when unset)';
