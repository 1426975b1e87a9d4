-- R1: korva.set_nls_parameters() sets the session's date style and keeps the server's time zone.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

SET timezone = 'UTC';
SET datestyle = 'SQL, MDY';
SELECT korva.set_nls_parameters();

-- The settings last for the session (not only for the call's statement).
DO $$
BEGIN
  ASSERT current_setting('TimeZone') = 'UTC', format('TimeZone is %s', current_setting('TimeZone'));
  ASSERT current_setting('DateStyle') = 'ISO, DMY',
         format('DateStyle is %s', current_setting('DateStyle'));
  -- day first for ambiguous literals; output stays ISO
  ASSERT '01/02/2024'::timestamp = timestamp '2024-02-01 00:00:00', 'DMY input';
  ASSERT (timestamp '2024-02-01 13:04:05')::text = '2024-02-01 13:04:05', 'ISO output';
END $$;

-- korva.sysdate() is the wall clock of the session's zone: three hours apart between UTC and
-- Sao Paulo (no DST since 2019).
DO $$
DECLARE
  v_utc timestamp;
  v_sp  timestamp;
BEGIN
  PERFORM set_config('timezone', 'UTC', true);
  v_utc := korva.sysdate();
  PERFORM set_config('timezone', 'America/Sao_Paulo', true);
  v_sp := korva.sysdate();
  ASSERT v_utc - v_sp = interval '3 hours', format('UTC %s, Sao Paulo %s', v_utc, v_sp);
END $$;
