-- Database default: day-first date literals, also for sessions that have not called
-- korva.set_nls_parameters() yet (it sets the same per session). Not copied by
-- CREATE DATABASE ... TEMPLATE: databases made from this one get it from korva.set_nls_parameters().
DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET datestyle TO %L', current_database(), 'ISO, DMY');
END
$$;
