#!/bin/sh
# Creates a ZORVEK.ERP database from nothing.
#
#   db/create_database.sh <dbname> [--demo]
#
# The server comes from PGHOST, PGPORT and PGUSER (a superuser, or a role that
# may create databases and roles). An existing database <dbname> is dropped
# first. The database is UTF-8 and sorts Russian text with the ICU "ru-RU"
# collation; ZORVEK_CREATEDB_OPTIONS replaces those CREATE DATABASE options
# on a server built without ICU (for example "TEMPLATE template0 ENCODING
# 'UTF8' LOCALE 'C.UTF-8'").
#
# Loads schema.sql and reference.sql, and demo.sql with --demo. Logins are
# not made here: roles are cluster-wide, see add_login.sh and demo_logins.sh.
set -eu

usage() {
    echo "usage: $0 <dbname> [--demo]" >&2
    exit 2
}

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ -z "$1" ]; then usage; fi
dbname=$1
demo=false
if [ $# -eq 2 ]; then
    [ "$2" = "--demo" ] || usage
    demo=true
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

run schema.sql
run reference.sql
if [ "$demo" = true ]; then
    run demo.sql
fi

# schema.sql has made the group role.
psql -X -q -v ON_ERROR_STOP=1 -d postgres -v db="$dbname" <<'SQL'
GRANT CONNECT ON DATABASE :"db" TO zorvek_users;
SQL

echo "Database \"$dbname\" is ready."
