#!/bin/sh
# Creates a ZORVEK.ERP database from nothing.
#
#   db/create_database.sh <dbname> [--demo | --empty]
#
# The server comes from PGHOST, PGPORT and PGUSER (a superuser, or a role that
# may create databases and roles). An existing database <dbname> is dropped
# first. The database is UTF-8 and sorts Russian text with the ICU "ru-RU"
# collation; ZORVEK_CREATEDB_OPTIONS replaces those CREATE DATABASE options
# on a server built without ICU (for example "TEMPLATE template0 ENCODING
# 'UTF8' LOCALE 'C.UTF-8'").
#
# Loads schema.sql and reference.sql, and demo.sql with --demo. With --empty
# it loads nothing: the database with its settings, for a backup to be
# restored into (zorvek-erp-db restore). Logins are not made here: roles are
# cluster-wide, see add_login.sh and demo_logins.sh.
set -eu

usage() {
    echo "usage: $0 <dbname> [--demo | --empty]" >&2
    exit 2
}

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ -z "$1" ]; then usage; fi
dbname=$1
demo=false
empty=false
if [ $# -eq 2 ]; then
    case "$2" in
    --demo) demo=true ;;
    --empty) empty=true ;;
    *) usage ;;
    esac
fi

here=$(cd "$(dirname "$0")" && pwd)
createdb_options=${ZORVEK_CREATEDB_OPTIONS:-"TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'ru-RU' LOCALE 'C.UTF-8'"}

# The maintenance database, not PGDATABASE: the target is being dropped.
psql -X -q -v ON_ERROR_STOP=1 -d postgres -v db="$dbname" <<SQL
SET client_min_messages = warning;
DROP DATABASE IF EXISTS :"db";
CREATE DATABASE :"db" $createdb_options;
-- The program writes dates as day.month.year.
ALTER DATABASE :"db" SET datestyle = 'ISO, DMY';
-- The lists read whole tables with joins: compiling such a query costs far more than it runs,
-- and their sorts should stay in memory.
ALTER DATABASE :"db" SET jit = off;
ALTER DATABASE :"db" SET work_mem = '32MB';
SQL

run() {
    psql -X -q -v ON_ERROR_STOP=1 --single-transaction -d "$dbname" -f "$here/$1"
}

if [ "$empty" = false ]; then
    run schema.sql
    run reference.sql
    if [ "$demo" = true ]; then
        run demo.sql
    fi
fi

# schema.sql (or, before a restore, the backup's roles) has made the group role.
psql -X -q -v ON_ERROR_STOP=1 -d postgres -v db="$dbname" <<'SQL'
GRANT CONNECT ON DATABASE :"db" TO zorvek_users;
SQL

if [ "$empty" = true ]; then
    echo "Database \"$dbname\" is created, empty."
else
    echo "Database \"$dbname\" is ready."
fi
