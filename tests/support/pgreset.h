#pragma once

// Setting a test database on the server back to the state it was copied in, without copying it
// again (testdb.cpp). The database keeps what it needs in a schema of its own, outside the program's
// (which is the connection's current schema): a copy of every table that held rows, the tables'
// foreign keys, the sequences' values and the planner's figures of every relation, and the functions
// below. Event triggers count every schema change into a sequence of that schema; a database whose
// schema changed is copied again.

#include <QString>
#include <QStringList>

namespace kelvora::test::pgreset {

inline const QString kSchema = QStringLiteral("kelvora_test_reset");

// The PL/pgSQL that ends the database's other sessions, with their transactions and locks, and
// waits until they are gone; `stuck` is the statement for sessions that do not end. It needs a
// declared `waits integer := 0`.
inline QString endOtherSessions(const QString& stuck) {
    return QStringLiteral(
               "  LOOP\n"
               "    PERFORM pg_stat_clear_snapshot();\n"
               "    EXIT WHEN NOT EXISTS (SELECT 1 FROM pg_stat_activity WHERE datname = current_database()\n"
               "                          AND pid <> pg_backend_pid());\n"
               "    IF waits > 10000 THEN ") +
           stuck +
           QStringLiteral(
               " END IF;\n"
               "    PERFORM pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
               "current_database()\n"
               "       AND pid <> pg_backend_pid();\n"
               "    PERFORM pg_sleep(0.001);\n"
               "    waits := waits + 1;\n"
               "  END LOOP;\n");
}

// The statements that make a database resettable to its present state: run once, on a model when it
// is made or right after a database was copied and before any test touched it. A schema of the same
// name left from before goes first.
inline QStringList keepStatements() {
    return {
        QStringLiteral("DROP SCHEMA IF EXISTS kelvora_test_reset CASCADE"),
        QStringLiteral("CREATE SCHEMA kelvora_test_reset"),
        // every table of the program's schemas: the copy of its rows (none for an empty table), its
        // columns as written back and its row count
        QStringLiteral("CREATE TABLE kelvora_test_reset.tables (relid oid PRIMARY KEY, copy text, "
                       "cols text NOT NULL, rowcount bigint NOT NULL)"),
        // referencing table -> referenced table
        QStringLiteral("CREATE TABLE kelvora_test_reset.refs (relid oid NOT NULL, refrelid oid NOT NULL)"),
        QStringLiteral("CREATE TABLE kelvora_test_reset.seqs (seqid oid PRIMARY KEY, last_value bigint NOT "
                       "NULL, is_called boolean NOT NULL)"),
        QStringLiteral("CREATE TABLE kelvora_test_reset.stats (relid oid PRIMARY KEY, relpages integer, "
                       "reltuples real, relallvisible integer)"),
        // the transaction that last wrote the kept state (rows of a later one are a test's), and the
        // database's own settings
        QStringLiteral("CREATE TABLE kelvora_test_reset.state (xid bigint NOT NULL, datconnlimit integer, "
                       "datallowconn boolean, datacl text)"),
        // counts the schema changes since the state was kept
        QStringLiteral("CREATE SEQUENCE kelvora_test_reset.ddl"),
        // the user schemas: neither the server's own nor this one
        QStringLiteral(
            "CREATE FUNCTION kelvora_test_reset.user_schema(nsp name) RETURNS boolean LANGUAGE sql "
            "IMMUTABLE AS $f$ SELECT nsp NOT IN ('pg_catalog', 'information_schema', 'kelvora_test_reset') "
            "AND nsp NOT LIKE 'pg\\_%' $f$"),
        // a schema change by whoever makes it, also one rolled back (which costs a copy, not a fault)
        QStringLiteral("CREATE FUNCTION kelvora_test_reset.note_change() RETURNS event_trigger LANGUAGE "
                       "plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $f$ BEGIN PERFORM "
                       "nextval('kelvora_test_reset.ddl'); END $f$"),
        QStringLiteral(
            "CREATE FUNCTION kelvora_test_reset.keep() RETURNS text LANGUAGE plpgsql AS $f$\n"
            "DECLARE r record; n bigint; v bigint; called boolean; c text;\n"
            "BEGIN\n"
            "  IF EXISTS (SELECT 1 FROM pg_class c JOIN pg_namespace s ON s.oid = c.relnamespace\n"
            "             WHERE kelvora_test_reset.user_schema(s.nspname) AND c.relkind IN ('m', 'f', 'p'))\n"
            "  THEN RETURN 'materialized, foreign or partitioned tables'; END IF;\n"
            "  IF EXISTS (SELECT 1 FROM pg_statistic t JOIN pg_class c ON c.oid = t.starelid\n"
            "             JOIN pg_namespace s ON s.oid = c.relnamespace\n"
            "             WHERE kelvora_test_reset.user_schema(s.nspname))\n"
            "  THEN RETURN 'planner statistics'; END IF;\n"
            "  IF EXISTS (SELECT 1 FROM pg_largeobject_metadata) THEN RETURN 'large objects'; END IF;\n"
            "  IF EXISTS (SELECT 1 FROM pg_event_trigger) THEN RETURN 'event triggers'; END IF;\n"
            "  FOR r IN SELECT c.oid, c.oid::regclass::text AS name FROM pg_class c\n"
            "           JOIN pg_namespace s ON s.oid = c.relnamespace\n"
            "           WHERE kelvora_test_reset.user_schema(s.nspname) AND c.relkind = 'r' LOOP\n"
            "    SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) INTO c FROM pg_attribute "
            "a\n"
            "     WHERE a.attrelid = r.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = '';\n"
            "    EXECUTE format('SELECT count(*) FROM %s', r.name) INTO n;\n"
            "    IF n > 0 THEN\n"
            "      EXECUTE format('CREATE TABLE kelvora_test_reset.%I AS SELECT %s FROM %s', 'r' || r.oid, "
            "c,\n"
            "                     r.name);\n"
            "      INSERT INTO kelvora_test_reset.tables VALUES (r.oid, 'kelvora_test_reset.r' || r.oid, c, "
            "n);\n"
            "    ELSIF pg_relation_size(r.oid) > 0 THEN\n"
            "      RETURN 'an empty table of pages: ' || r.name;\n"
            "    ELSE\n"
            "      INSERT INTO kelvora_test_reset.tables VALUES (r.oid, NULL, c, 0);\n"
            "    END IF;\n"
            "  END LOOP;\n"
            "  INSERT INTO kelvora_test_reset.refs SELECT DISTINCT f.conrelid, f.confrelid FROM "
            "pg_constraint f\n"
            "   WHERE f.contype = 'f';\n"
            "  FOR r IN SELECT c.oid FROM pg_class c JOIN pg_namespace s ON s.oid = c.relnamespace\n"
            "           WHERE kelvora_test_reset.user_schema(s.nspname) AND c.relkind = 'S' LOOP\n"
            "    EXECUTE format('SELECT last_value, is_called FROM %s', r.oid::regclass) INTO v, called;\n"
            "    INSERT INTO kelvora_test_reset.seqs VALUES (r.oid, v, called);\n"
            "  END LOOP;\n"
            "  INSERT INTO kelvora_test_reset.stats SELECT c.oid, c.relpages, c.reltuples, c.relallvisible\n"
            "    FROM pg_class c JOIN pg_namespace s ON s.oid = c.relnamespace\n"
            "   WHERE c.oid >= 16384 AND s.nspname <> 'kelvora_test_reset';\n"
            "  INSERT INTO kelvora_test_reset.state SELECT pg_current_xact_id()::text::bigint % 4294967296,\n"
            "    d.datconnlimit, d.datallowconn, d.datacl::text FROM pg_database d\n"
            "   WHERE d.datname = current_database();\n"
            "  RETURN '';\n"
            "END $f$"),
        QStringLiteral(
            "CREATE FUNCTION kelvora_test_reset.reset(check_only boolean DEFAULT false) RETURNS text "
            "LANGUAGE "
            "plpgsql AS $f$\n"
            "DECLARE r record; x bigint; n bigint; m bigint; changed oid[] := '{}'; more oid[];\n"
            "  waits integer := 0;\n"
            "BEGIN\n"
            "  PERFORM set_config('client_min_messages', 'error', true);\n"
            // the sessions of the earlier tests end first, with their transactions and locks
            ) +
            endOtherSessions(QStringLiteral("RETURN 'sessions that do not end';")) +
            QStringLiteral(
                // what the event triggers do not see
                "  IF (SELECT is_called FROM kelvora_test_reset.ddl) THEN RETURN 'schema changed'; END IF;\n"
                "  IF (SELECT count(*) FROM pg_event_trigger WHERE evtenabled = 'A'\n"
                "      AND evtfoid = 'kelvora_test_reset.note_change'::regproc) <> 3\n"
                "     OR (SELECT count(*) FROM pg_event_trigger) <> 3 THEN RETURN 'event triggers'; END IF;\n"
                "  IF EXISTS (SELECT 1 FROM pg_db_role_setting t JOIN pg_database d ON d.oid = "
                "t.setdatabase\n"
                "             WHERE d.datname = current_database()) THEN RETURN 'database settings'; END "
                "IF;\n"
                "  IF EXISTS (SELECT 1 FROM pg_database d, kelvora_test_reset.state k\n"
                "             WHERE d.datname = current_database() AND (d.datconnlimit, d.datallowconn,\n"
                "             d.datacl::text) IS DISTINCT FROM (k.datconnlimit, k.datallowconn, k.datacl))\n"
                "  THEN RETURN 'database properties'; END IF;\n"
                "  IF EXISTS (SELECT 1 FROM pg_largeobject_metadata) THEN RETURN 'large objects'; END IF;\n"
                "  IF EXISTS (SELECT 1 FROM pg_prepared_xacts WHERE database = current_database())\n"
                "  THEN RETURN 'prepared transactions'; END IF;\n"
                // the tables written since: an empty one that has pages, or one whose row count differs or
                // that has a row of a later transaction
                "  SELECT xid INTO x FROM kelvora_test_reset.state;\n"
                "  FOR r IN SELECT * FROM kelvora_test_reset.tables LOOP\n"
                "    IF r.copy IS NULL THEN\n"
                "      IF pg_relation_size(r.relid) > 0 THEN changed := changed || r.relid; END IF;\n"
                "    ELSE\n"
                "      EXECUTE format('SELECT count(*), max(xmin::text::bigint) FROM %s', "
                "r.relid::regclass)\n"
                "        INTO n, m;\n"
                "      IF n <> r.rowcount OR m > x THEN changed := changed || r.relid; END IF;\n"
                "    END IF;\n"
                "  END LOOP;\n"
                // a copy that is to be used as it stands only if it is the kept state
                "  IF check_only THEN\n"
                "    IF cardinality(changed) > 0 THEN RETURN 'rows written since'; END IF;\n"
                "    IF EXISTS (SELECT 1 FROM kelvora_test_reset.seqs s WHERE "
                "pg_sequence_last_value(s.seqid)\n"
                "               IS DISTINCT FROM CASE WHEN s.is_called THEN s.last_value END)\n"
                "    THEN RETURN 'sequences moved since'; END IF;\n"
                "    IF EXISTS (SELECT 1 FROM pg_statistic WHERE starelid >= 16384) OR EXISTS (SELECT 1\n"
                "       FROM pg_class c JOIN kelvora_test_reset.stats s ON s.relid = c.oid\n"
                "       WHERE (c.relpages, c.reltuples, c.relallvisible)\n"
                "             IS DISTINCT FROM (s.relpages, s.reltuples, s.relallvisible))\n"
                "    THEN RETURN 'statistics changed since'; END IF;\n"
                "    RETURN '';\n"
                "  END IF;\n"
                // a table emptied takes the tables that refer to it along
                "  LOOP\n"
                "    SELECT array_agg(DISTINCT f.relid) INTO more FROM kelvora_test_reset.refs f\n"
                "     WHERE f.refrelid = ANY (changed) AND NOT f.relid = ANY (changed);\n"
                "    EXIT WHEN more IS NULL;\n"
                "    changed := changed || more;\n"
                "  END LOOP;\n"
                // the rows go back as they were kept, without the tables' triggers and key checks
                "  PERFORM set_config('session_replication_role', 'replica', true);\n"
                "  IF cardinality(changed) > 0 THEN\n"
                "    EXECUTE 'TRUNCATE ' || (SELECT string_agg(t::regclass::text, ', ') FROM unnest(changed) "
                "t);\n"
                "    FOR r IN SELECT * FROM kelvora_test_reset.tables WHERE relid = ANY (changed)\n"
                "             AND copy IS NOT NULL ORDER BY relid LOOP\n"
                "      EXECUTE format('INSERT INTO %s (%s) OVERRIDING SYSTEM VALUE SELECT %s FROM %s',\n"
                "                     r.relid::regclass, r.cols, r.cols, r.copy);\n"
                "    END LOOP;\n"
                "  END IF;\n"
                "  PERFORM setval(s.seqid, s.last_value, s.is_called) FROM kelvora_test_reset.seqs s\n"
                "   WHERE NOT s.is_called OR pg_sequence_last_value(s.seqid) IS DISTINCT FROM s.last_value;\n"
                // the planner's figures as they were: a table emptied has none, and an analysed one more
                "  UPDATE pg_class c SET relpages = s.relpages, reltuples = s.reltuples,\n"
                "         relallvisible = s.relallvisible FROM kelvora_test_reset.stats s\n"
                "   WHERE c.oid = s.relid AND (c.relpages, c.reltuples, c.relallvisible)\n"
                "         IS DISTINCT FROM (s.relpages, s.reltuples, s.relallvisible);\n"
                "  IF EXISTS (SELECT 1 FROM pg_statistic WHERE starelid >= 16384) THEN\n"
                "    DELETE FROM pg_statistic WHERE starelid IN (SELECT relid FROM "
                "kelvora_test_reset.stats);\n"
                "  END IF;\n"
                "  UPDATE kelvora_test_reset.state SET xid = pg_current_xact_id()::text::bigint % "
                "4294967296;\n"
                "  RETURN '';\n"
                "END $f$"),
        QStringLiteral("SELECT kelvora_test_reset.keep()"),
    };
}

// The statements after keep() has answered with no objection: from here on the schema changes count.
inline QStringList watchStatements() {
    QStringList out;
    for (const char* event : {"ddl_command_start", "sql_drop", "table_rewrite"}) {
        const QString name = QStringLiteral("kelvora_test_reset_%1").arg(QLatin1String(event));
        out << QStringLiteral(
                   "CREATE EVENT TRIGGER %1 ON %2 EXECUTE FUNCTION kelvora_test_reset.note_change()")
                   .arg(name, QLatin1String(event))
            << QStringLiteral("ALTER EVENT TRIGGER %1 ENABLE ALWAYS").arg(name);
    }
    return out;
}

inline const QString kReset = QStringLiteral("SELECT kelvora_test_reset.reset()");
// Whether a fresh copy of a database that was kept (a model) holds the kept state: empty if it does.
inline const QString kCheck = QStringLiteral("SELECT kelvora_test_reset.reset(true)");

// Setting an empty test database (a copy of template0) back to empty in place of copying it again: the
// sessions on it end first, every user schema goes with what it holds, and the public schema is made
// again as template0 holds it. What would outlive that (an event trigger, a prepared transaction, an
// object outside the schemas, which holds an object number of the user range in its catalog, a setting
// or property of the database) refuses it with a message that holds kNotEmpty, and the database is
// copied again. The whole of it is one transaction: a refusal leaves the database as it was.
inline const QString kNotEmpty = QStringLiteral("not empty: ");
inline const QString kClear =
    QStringLiteral(
        "DO $clear$\n"
        "DECLARE waits integer := 0; s record; left_in text;\n"
        "BEGIN\n"
        "  PERFORM set_config('client_min_messages', 'error', true);\n") +
    endOtherSessions(QStringLiteral("RAISE EXCEPTION 'not empty: sessions that do not end';")) +
    QStringLiteral(
        "  IF EXISTS (SELECT 1 FROM pg_event_trigger) THEN RAISE EXCEPTION 'not empty: event triggers'; END "
        "IF;\n"
        "  IF EXISTS (SELECT 1 FROM pg_prepared_xacts WHERE database = current_database())\n"
        "  THEN RAISE EXCEPTION 'not empty: prepared transactions'; END IF;\n"
        "  FOR s IN SELECT nspname FROM pg_namespace WHERE nspname NOT IN ('pg_catalog', "
        "'information_schema')\n"
        "           AND nspname NOT LIKE 'pg\\_%' LOOP\n"
        "    EXECUTE format('DROP SCHEMA %I CASCADE', s.nspname);\n"
        "  END LOOP;\n"
        "  CREATE SCHEMA public AUTHORIZATION pg_database_owner;\n"
        "  GRANT USAGE ON SCHEMA public TO PUBLIC;\n"
        "  COMMENT ON SCHEMA public IS 'standard public schema';\n"
        // every catalog of the database, by the object number of its rows or of the object they belong to
        // (a dependency by its dependent); the schemas of temporary tables stay as the server leaves them
        "  EXECUTE (SELECT 'SELECT concat_ws('' '', ' || string_agg(format(\n"
        "             'CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.%I WHERE %I::oid >= 16384%s) THEN %L "
        "END',\n"
        "             c.relname, a.attname, CASE c.relname\n"
        "               WHEN 'pg_namespace' THEN ' AND oid <> ''public''::regnamespace'\n"
        "                                        ' AND nspname !~ ''^pg_(toast_)?temp_'''\n"
        "               WHEN 'pg_description' THEN ' AND objoid <> ''public''::regnamespace' ELSE '' END,\n"
        "             c.relname), ', ') || ')'\n"
        "           FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid\n"
        "           WHERE c.relnamespace = 'pg_catalog'::regnamespace AND c.relkind = 'r' AND NOT "
        "c.relisshared\n"
        "             AND a.attname = CASE WHEN c.relname = 'pg_depend' THEN 'objid' WHEN EXISTS (SELECT 1\n"
        "                 FROM pg_attribute o WHERE o.attrelid = c.oid AND o.attname = 'oid') THEN 'oid' "
        "ELSE\n"
        "                 (SELECT f.attname FROM pg_attribute f WHERE f.attrelid = c.oid AND f.attnum = 1\n"
        "                   AND f.atttypid IN ('oid'::regtype, 'regproc'::regtype)) END)\n"
        "    INTO left_in;\n"
        "  IF left_in <> '' THEN RAISE EXCEPTION 'not empty: objects in %', left_in; END IF;\n"
        "  IF EXISTS (SELECT 1 FROM pg_database d WHERE d.datname = current_database()\n"
        "             AND (d.datconnlimit <> -1 OR NOT d.datallowconn OR d.datacl IS NOT NULL OR "
        "d.datistemplate))\n"
        "     OR EXISTS (SELECT 1 FROM pg_db_role_setting t JOIN pg_database d ON d.oid = t.setdatabase\n"
        "                WHERE d.datname = current_database())\n"
        "     OR EXISTS (SELECT 1 FROM pg_shdescription t JOIN pg_database d ON d.oid = t.objoid\n"
        "                WHERE d.datname = current_database() AND t.classoid = 'pg_database'::regclass)\n"
        "  THEN RAISE EXCEPTION 'not empty: database properties'; END IF;\n"
        "END $clear$");

}  // namespace kelvora::test::pgreset
