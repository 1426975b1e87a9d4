-- korva.to_char: numbers with ',' as decimal and '.' as group separator (Oracle's
-- NLS_NUMERIC_CHARACTERS=',.'), whatever lc_numeric is. Oracle's leading blank for the sign
-- is kept (the caller trims, as RPAD(TRIM(TO_CHAR(...))) does).
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET lc_numeric = 'C.UTF-8';   -- a locale whose own separators are '.' and ','

DO $$
DECLARE
  c record;
  v text;
BEGIN
  ASSERT pg_catalog.to_char(1234.5, '9G999D99') = ' 1,234.50', 'precondition: the session locale differs';
  FOR c IN
    SELECT * FROM (VALUES
      (korva.to_char(1234.5, '9G999D99'),                        ' 1.234,50',    'numeric, kept sign blank'),
      (btrim(korva.to_char(1234.5, '9G999D99')),                 '1.234,50',     'numeric, trimmed'),
      (btrim(korva.to_char(1234.5::double precision, '9G999D99')), '1.234,50',   'double precision'),
      (korva.to_char(-1234.5, '9G999D99'),                       '-1.234,50',    'negative'),
      (korva.to_char(1234567.891, 'FM9G999G999D00'),             '1.234.567,89', 'FM, two groups'),
      (korva.to_char(42, 'FM999'),                               '42',           'integer'),
      (korva.to_char(42::bigint, 'FM000D0'),                     '042,0',        'bigint'),
      (korva.to_char(2.675::double precision, 'FM0D00'),        '2,68',         'decimal rounding of a double'),
      (korva.to_char(245.3::numeric(10,3), 'FM9999D000'),       '245,300',      'weight column'),
      (korva.to_char(1234.5, '9,999.99'),                        ' 1,234.50',    'literal , and . print as themselves'),
      (korva.to_char(1234.5, '9G999D99', 'NLS_NUMERIC_CHARACTERS='',.'''), ' 1.234,50', 'explicit NLS ,.'),
      (korva.to_char(1234.5, '9G999D99', 'nls_numeric_characters = ''.,'''), ' 1,234.50', 'explicit NLS .,')
    ) AS t(obtido, esperado, caso)
  LOOP
    ASSERT c.obtido IS NOT DISTINCT FROM c.esperado,
           format('%s: got "%s", expected "%s"', c.caso, c.obtido, c.esperado);
  END LOOP;

  -- The function's own lc_numeric does not leak into the session.
  ASSERT current_setting('lc_numeric') = 'C.UTF-8', 'session lc_numeric unchanged';

  -- Mixing D/G with the literal characters is refused (Oracle: invalid number format model).
  BEGIN
    v := korva.to_char(1234.5, '9G999.99');
    RAISE EXCEPTION 'mixed model accepted: %', v;
  EXCEPTION WHEN invalid_parameter_value THEN
    NULL;
  END;
  -- A malformed NLS text is refused.
  BEGIN
    v := korva.to_char(1234.5, '9G999D99', 'NLS_NUMERIC_CHARACTERS=x');
    RAISE EXCEPTION 'malformed NLS accepted: %', v;
  EXCEPTION WHEN invalid_parameter_value THEN
    NULL;
  END;
END $$;

-- The same under another session locale.
SET lc_numeric = 'POSIX';
DO $$
BEGIN
  ASSERT btrim(korva.to_char(1234.5, '9G999D99')) = '1.234,50', 'POSIX session';
END $$;
