-- Brings a database made from an older schema.sql up to the current one; every
-- step may run again. Run with psql -v ON_ERROR_STOP=1 as the database owner.

SET client_min_messages = warning;

-- Scratch rows keyed by the client session that wrote them (see schema.sql).
ALTER TABLE accounts_dep.person_temp
    ADD COLUMN IF NOT EXISTS client_session text NOT NULL DEFAULT current_setting('application_name');
ALTER TABLE accounts_dep.painting_temp
    ADD COLUMN IF NOT EXISTS client_session text NOT NULL DEFAULT current_setting('application_name');

-- The month's money and hours per worker read from an index (see schema.sql).
CREATE INDEX IF NOT EXISTS smena_data_money_idx ON accounts_dep.smena (data, ((kol_vo - brak) * cena))
    INCLUDE (w_id, "time", cena, kol_vo, brak);
