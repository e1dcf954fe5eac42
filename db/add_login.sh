#!/bin/sh
# Adds a ZORVEK.ERP login, or renews its password and access level.
#
#   db/add_login.sh <login> <level> <display name> [<surname> <first name> <patronymic>]
#
# The password is read from the standard input (its first line; asked for
# without echo on a terminal), never from the command line, where every user
# of the machine could read it in the process list:
#
#   printf '%s\n' "$password" | db/add_login.sh vorlen restricted "Начальник производства"
#
# <level> is the login's access level, one of
#   admin       everything, including "Очистить базу" (emptying the working data)
#   full        everything the screens do
#   restricted  no catalogue changes, no adding or changing work records
#   econom      the production journal's orders overview only
# (the database roles zorvek_admins, zorvek_full, zorvek_restricted,
# zorvek_econom that schema.sql makes). The screens' own switches by login
# name are separate: give vorlen, kasmit, ostrel "restricted" and econom
# "econom" so that both say the same.
#
# The server and database come from PGHOST, PGPORT, PGUSER and PGDATABASE; the
# connection must be allowed to create roles (a superuser).
#
# Makes sure that:
#   * a database role <login> exists that can log in with the password and
#     belongs to exactly the level's group (roles are cluster-wide: once per
#     server); it reads dates as day.month.year in every database;
#   * the database holds the adm_user.users row of the login and the person it
#     names. A person whose full name is the given "surname first patronymic"
#     is reused (the demo's master is a worker already); otherwise one is made.
#     "sys" is the service account, not a worker: its person is no employee.
# Running it again changes only the password and the level.
set -eu

usage() {
    echo "usage: $0 <login> <admin|full|restricted|econom> <display name> [<surname> <first name> <patronymic>]" >&2
    echo "       (the password is read from the standard input)" >&2
    exit 2
}

[ $# -eq 3 ] || [ $# -eq 6 ] || usage
[ -n "$1" ] || usage
case "$2" in
    admin) group=zorvek_admins ;;
    full | restricted | econom) group=zorvek_$2 ;;
    *) usage ;;
esac

if [ -t 0 ]; then
    printf 'Пароль для %s: ' "$1" >&2
    stty -echo
    trap 'stty echo' EXIT
    IFS= read -r password || true
    stty echo
    trap - EXIT
    echo >&2
else
    IFS= read -r password || true
fi
if [ -z "$password" ]; then
    echo "$0: empty password" >&2
    exit 2
fi
# Handed to psql through its environment (\getenv), not its command line.
ZORVEK_LOGIN_PASSWORD=$password
export ZORVEK_LOGIN_PASSWORD
unset password

# Values reach SQL only as psql variables (:'var' / :"var"), which psql quotes.
exec psql -X -q -v ON_ERROR_STOP=1 \
    -v login="$1" -v level_group="$group" -v caption="$3" \
    -v surname="${4:-}" -v first_name="${5:-}" -v patronymic="${6:-}" <<'SQL'
SET client_min_messages = warning;
\getenv password ZORVEK_LOGIN_PASSWORD
BEGIN;

SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'login') AS role_exists \gset
\if :role_exists
ALTER ROLE :"login" WITH LOGIN PASSWORD :'password';
\else
CREATE ROLE :"login" WITH LOGIN PASSWORD :'password';
\endif
\unset password
-- Exactly one level: any other one the login had is taken away (quietly: it
-- usually had none of them).
SET client_min_messages = error;
REVOKE zorvek_admins, zorvek_full, zorvek_restricted, zorvek_econom FROM :"login";
SET client_min_messages = warning;
GRANT :"level_group" TO :"login";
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
