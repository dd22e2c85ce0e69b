-- The settings of a shared office's PostgreSQL server for the program's loads: a commission
-- statement or an in-force list of a few hundred thousand lines stored in one transaction. Run once
-- by the server's administrator, as a superuser, then restart the server (shared_buffers is read
-- at the start only):
--
--   psql -f scripts/office-server.sql
--
-- Nothing here trades safety for speed: every commit still reaches the disk (fsync,
-- synchronous_commit and full_page_writes stay as they are).
\set ON_ERROR_STOP on
-- A load of 200,000 commission lines writes about 80 MB of WAL: with room for several such loads
-- between two checkpoints, a load does not start a checkpoint midway and wait on its writes.
ALTER SYSTEM SET max_wal_size = '4GB';
ALTER SYSTEM SET checkpoint_timeout = '15min';
-- The first change of a page after a checkpoint writes the whole page into the WAL; compressed,
-- the index pages a load touches write a fraction of it.
ALTER SYSTEM SET wal_compression = 'lz4';
-- The table and its indexes stay in the server's buffers during a load, so that the load itself
-- does not write out pages to make room (about a quarter of the memory of a server of 4 GB).
ALTER SYSTEM SET shared_buffers = '1GB';
SELECT pg_reload_conf();
