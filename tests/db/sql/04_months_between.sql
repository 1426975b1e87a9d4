-- korva.months_between: Oracle MONTHS_BETWEEN (31-day fraction; equal days of month and
-- both month ends give whole months; the time of day counts in the fraction).
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

DO $$
DECLARE
  c record;
  v double precision;
BEGIN
  ASSERT pg_typeof(korva.months_between('2024-03-31', '2024-02-29')) = 'double precision'::regtype,
         'returns double precision';
  FOR c IN
    SELECT * FROM (VALUES
      ('2024-03-31 00:00:00'::timestamp, '2024-02-29 00:00:00'::timestamp, 1::numeric,             'both month ends (leap February)'),
      ('2024-03-15', '2024-01-01', 2 + 14/31.0,          'fraction over 31 days'),
      ('2024-01-01', '2024-03-15', -(2 + 14/31.0),       'negative when the first is earlier'),
      ('2024-05-10', '2024-02-10', 3,                    'same day of month'),
      ('2024-05-10 18:00', '2024-02-10 06:00', 3,        'same day: time ignored'),
      ('2024-04-30', '2024-01-31', 3,                    'both month ends'),
      ('2023-02-28', '2023-01-31', 1,                    'both month ends (February)'),
      ('2024-02-28', '2024-01-31', 1 + (28 - 31)/31.0,   '28 Feb 2024 is not a month end'),
      ('1995-02-02', '1995-01-01', 1 + 1/31.0,           'Oracle documentation example'),
      ('2024-01-02 12:00', '2024-01-01', 1.5/31.0,       'time of day counts'),
      ('2024-03-15 10:00', '2024-03-15 22:00', 0,        'same day, different times'),
      ('2024-11-05 06:00', '2014-01-20', 130 + (5 - 20 + 0.25)/31.0, 'ten years, with time')
    ) AS t(a, b, esperado, caso)
  LOOP
    v := korva.months_between(c.a, c.b);
    ASSERT abs(v - c.esperado::double precision) < 1e-9,
           format('%s: months_between(%s, %s) = %s, expected %s', c.caso, c.a, c.b, v, c.esperado);
  END LOOP;
  ASSERT round(korva.months_between('2024-03-15', '2024-01-01')::numeric, 7) = 2.4516129, 'mid-month difference';
  ASSERT korva.months_between(NULL, '2024-01-01') IS NULL, 'NULL in, NULL out';
END $$;
