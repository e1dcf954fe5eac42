#!/bin/sh
# Adds a ZORVEK.ERP login, or renews its password.
#
#   db/add_login.sh <login> <password> <display name> [<surname> <first name> <patronymic>]
#
# The server and database come from PGHOST, PGPORT, PGUSER and PGDATABASE; the
# connection must be allowed to create roles (a superuser).
#
# Makes sure that:
#   * a database role <login> exists that can log in with <password> and is a
#     member of the group zorvek_users (roles are cluster-wide: once per server);
#     it reads dates as day.month.year in every database;
#   * the database holds the adm_user.users row of the login and the person it
#     names. A person whose full name is the given "surname first patronymic"
#     is reused (the demo's master is a worker already); otherwise one is made.
#     "sys" is the service account, not a worker: its person is no employee.
# Running it again changes only the password.
set -eu

usage() {
    echo "usage: $0 <login> <password> <display name> [<surname> <first name> <patronymic>]" >&2
    exit 2
}

[ $# -eq 3 ] || [ $# -eq 6 ] || usage
if [ -z "$1" ] || [ -z "$2" ]; then usage; fi

# Values reach SQL only as psql variables (:'var' / :"var"), which psql quotes.
exec psql -X -q -v ON_ERROR_STOP=1 \
    -v login="$1" -v password="$2" -v caption="$3" \
    -v surname="${4:-}" -v first_name="${5:-}" -v patronymic="${6:-}" <<'SQL'
SET client_min_messages = warning;
BEGIN;

SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'login') AS role_exists \gset
\if :role_exists
ALTER ROLE :"login" WITH LOGIN PASSWORD :'password';
\else
CREATE ROLE :"login" WITH LOGIN PASSWORD :'password';
\endif
GRANT zorvek_users TO :"login";
ALTER ROLE :"login" SET datestyle = 'ISO, DMY';

-- The person: the one the users row names, else one with the given full name,
-- else a new one.
SELECT trim(:'surname') AS s, trim(:'first_name') AS f, trim(:'patronymic') AS p \gset
SELECT CASE WHEN :'s' = '' THEN :'caption' ELSE :'s' || ' ' || :'f' || ' ' || :'p' END AS full_name \gset

SELECT coalesce(
    (SELECT p.id FROM adm_user.users u
       JOIN cmn_contractor.person p ON p.id = u.id_person
      WHERE u.s_name = :'login'),
    (SELECT min(p.id) FROM cmn_contractor.person p
      WHERE :'s' <> '' AND p.s_caption = :'full_name'),
    0) AS person_id \gset

SELECT :person_id = 0 AS need_person \gset
\if :need_person
INSERT INTO cmn_contractor.person (s_caption, s_second_name, s_first_name, s_third_name, b_employee)
VALUES (:'full_name', :'s', :'f', :'p', :'login' <> 'sys')
RETURNING id AS person_id \gset
\endif

UPDATE adm_user.users SET id_person = :person_id
 WHERE s_name = :'login' AND id_person <> :person_id;
INSERT INTO adm_user.users (s_name, s_caption, d_registered, b_active, id_person)
SELECT :'login', :'caption', CURRENT_DATE, true, :person_id
 WHERE NOT EXISTS (SELECT 1 FROM adm_user.users WHERE s_name = :'login');

COMMIT;
SQL
