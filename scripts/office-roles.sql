-- The roles and the database of a shared office on a PostgreSQL server. Run once by the server's
-- administrator, as a superuser, with the names and passwords of the office:
--
--   psql -v dbname=kelvora -v owner=kelvora_owner -v owner_password=... -v login=kelvora_iroda \
--        -f scripts/office-roles.sql
--
-- owner  owns the database and its schema: kelvora-setup and every schema update log in with it.
-- login  the workstations' shared login (the workstation setting KozosSqlBelepes): its name is also
--        its password, as the login window's shared-login form sends it. It may read and write the
--        rows of every table, and nothing else: it creates, changes and drops no table.
\set ON_ERROR_STOP on
CREATE ROLE :"owner" LOGIN PASSWORD :'owner_password';
CREATE ROLE :"login" LOGIN PASSWORD :'login';
-- Texts are compared byte by byte (LC_COLLATE C, the order the program's tests and the embedded
-- database have): the program orders its lists by its own Hungarian keys, and every index insert
-- is spared a call of the C library's collation; upper, lower and the letter classes keep the
-- server's own character type.
CREATE DATABASE :"dbname" OWNER :"owner" ENCODING 'UTF8' LC_COLLATE 'C' TEMPLATE template0;
REVOKE ALL ON DATABASE :"dbname" FROM PUBLIC;
GRANT CONNECT, TEMPORARY ON DATABASE :"dbname" TO :"login";
-- The in-force list's console runs a typed statement as a role that reaches the in-force table
-- alone (one role for every office of the server); the owner's set-up gives it that table, and
-- the workstations' login takes it on for the statement.
-- Another office's set-up may make the role at the same moment: its creation, not a look first,
-- decides.
DO $$ BEGIN CREATE ROLE kelvora_allomany_console NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$;
GRANT kelvora_allomany_console TO :"owner";
GRANT kelvora_allomany_console TO :"login";
\connect :"dbname"
-- PostgreSQL 15 and later: the schema public belongs to the database's owner and nobody else may
-- create in it; older servers let every role create there, which is taken back here.
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO :"login";
-- What the owner creates (now with kelvora-setup, later with the schema updates) the login may use.
ALTER DEFAULT PRIVILEGES FOR ROLE :"owner" IN SCHEMA public
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO :"login";
ALTER DEFAULT PRIVILEGES FOR ROLE :"owner" IN SCHEMA public
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO :"login";
ALTER DEFAULT PRIVILEGES FOR ROLE :"owner" IN SCHEMA public
    GRANT EXECUTE ON FUNCTIONS TO :"login";
-- The tables of a database that was there before (a restored backup) are granted as well.
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO :"login";
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO :"login";
