-- Brings a database made from an older schema.sql up to the current one; every
-- step may run again. Run with psql -v ON_ERROR_STOP=1 as the database owner.

SET client_min_messages = warning;

-- Scratch rows keyed by the client session that wrote them (see schema.sql).
ALTER TABLE accounts_dep.person_temp
    ADD COLUMN IF NOT EXISTS client_session text NOT NULL DEFAULT current_setting('application_name');
ALTER TABLE accounts_dep.painting_temp
    ADD COLUMN IF NOT EXISTS client_session text NOT NULL DEFAULT current_setting('application_name');
