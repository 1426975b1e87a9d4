-- korva.sysdate(): Oracle SYSDATE, whole seconds, the time of the statement.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

DO $$
DECLARE
  v timestamp := korva.sysdate();
BEGIN
  ASSERT pg_typeof(korva.sysdate()) = 'timestamp without time zone'::regtype, 'type timestamp';
  ASSERT v = date_trunc('second', v), 'whole seconds';
  ASSERT v = date_trunc('second', statement_timestamp()::timestamp), 'statement time, truncated';
END $$;

-- Two statements of one transaction, one second apart, see different times (now() does not).
BEGIN;
CREATE TEMP TABLE instantes (n integer, s timestamp, agora timestamp) ON COMMIT DROP;
INSERT INTO instantes SELECT 1, korva.sysdate(), now()::timestamp;
SELECT pg_sleep(1.1) \gset
INSERT INTO instantes SELECT 2, korva.sysdate(), now()::timestamp;
DO $$
DECLARE
  s1 timestamp; s2 timestamp; a1 timestamp; a2 timestamp;
BEGIN
  SELECT s, agora INTO s1, a1 FROM instantes WHERE n = 1;
  SELECT s, agora INTO s2, a2 FROM instantes WHERE n = 2;
  ASSERT s2 > s1, format('sysdate did not move: %s, %s', s1, s2);
  ASSERT s2 - s1 >= interval '1 second', format('sysdate moved less than 1 s: %s, %s', s1, s2);
  ASSERT a1 = a2, 'now() is the transaction time (sanity)';
END $$;
COMMIT;

-- As a column default (historico_anomalia.data_hora) it truncates too.
DO $$
BEGIN
  ASSERT (SELECT column_default FROM information_schema.columns
           WHERE table_schema = 'korva_pec' AND table_name = 'historico_anomalia'
             AND column_name = 'data_hora') LIKE '%korva.sysdate()%', 'data_hora default';
END $$;
