#!/usr/bin/env bash
# The installed zorvek-erp-db on the test cluster: create and restore leave nothing behind when
# they fail; backup then restore into a new database gives the same rows in every table, the
# same grants, and logins that still work with their rights, also a login whose role had to be
# made again from the backup's roles file.
#
#   backup_restore.sh <scratch dir> <test cluster port>      (after install_package.sh)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

(($# == 2)) || { echo "usage: ${0##*/} <scratch dir> <port>" >&2; exit 2; }
scratch=$1
root=$(installed_root "$scratch")
export PGHOST=127.0.0.1 PGPORT=$2 PGUSER=postgres
cmd=$root/usr/bin/zorvek-erp-db
work=$scratch/backup
rm -rf -- "$work"
mkdir -p -- "$work"

# Names of this run only: the cluster is shared by the whole suite, roles are cluster-wide.
tag=pkg$$
src=${tag}_src copy=${tag}_copy broken=${tag}_broken clerk="${tag}_o'clerk\\"
clerk_password="It's a \\ pass;word"
cleanup() {
  local db
  for db in "$src" "$copy" "$broken"; do
    psql -X -q -d postgres -c "DROP DATABASE IF EXISTS \"$db\" WITH (FORCE)" 2>/dev/null || true
  done
  psql -X -q -d postgres -c "DROP ROLE IF EXISTS \"$clerk\"" 2>/dev/null || true
}
trap cleanup EXIT

db_exists() { [[ $(psql -X -At -d postgres -c "select count(*) from pg_database where datname = '$1'") == 1 ]]; }

# Every table's row count and a digest of its rows in order, every sequence's position, and
# every table's grants: equal lists mean equal contents and rights.
contents() {
  psql -X -q -At -v ON_ERROR_STOP=1 -d "$1" <<'SQL'
SELECT format('SELECT %L || '' '' || count(*) || '' '' || coalesce(md5(string_agg(t::text, E''\n'' ORDER BY t::text)), ''-'') FROM %I.%I t;',
              table_schema || '.' || table_name, table_schema, table_name)
  FROM information_schema.tables
 WHERE table_type = 'BASE TABLE' AND table_schema NOT IN ('pg_catalog', 'information_schema')
 ORDER BY 1 \gexec
SELECT schemaname || '.' || sequencename || ' at ' || coalesce(last_value::text, 'start') FROM pg_sequences ORDER BY 1;
SELECT n.nspname || '.' || c.relname || ' grants ' || coalesce(c.relacl::text, 'none')
  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast') ORDER BY 1;
SQL
}

# Runs SQL as a login over TCP with its password, as the program does.
as_login() {
  PGPASSWORD=$2 psql -X -q -At -v ON_ERROR_STOP=1 -h 127.0.0.1 -U "$1" -d "$3" -c "$4" 2>&1
}

# A restricted login changes order lines but not the catalogues; a full login changes both.
# (WHERE false: the rights are checked, nothing changes.)
check_rights() {
  local db=$1 out
  out=$(as_login vorlen vorlen1 "$db" "DELETE FROM mnf_app.app_spec WHERE false") ||
    fail "vorlen may not change order lines in $db: $out"
  out=$(as_login vorlen vorlen1 "$db" "DELETE FROM cmn_department.department WHERE false") &&
    fail "vorlen may change the catalogues in $db"
  [[ $out == *"permission denied"* ]] || fail "vorlen's catalogue change in $db failed otherwise: $out"
  out=$(as_login "$clerk" "$clerk_password" "$db" "DELETE FROM cmn_department.department WHERE false") ||
    fail "$clerk (full) may not change the catalogues in $db: $out"
}

# --- create: a failing step leaves nothing; an existing database is never touched ---------
cp -a -- "$root/usr/share/zorvek-erp" "$work/share"
echo "SELECT no_such_function();" >>"$work/share/demo.sql"
if "$work/share/zorvek-erp-db" -d "$broken" create --demo >"$work/broken.out" 2>&1; then
  fail "create succeeded with a broken demo.sql"
fi
grep -q 'ERROR: *function no_such_function() does not exist' "$work/broken.out" ||
  fail "create did not show the server's message: $(cat "$work/broken.out")"
! db_exists "$broken" || fail "the failed create left the database $broken behind"

"$cmd" -d "$src" create --demo
printf '%s\n' "$clerk_password" | "$cmd" -d "$src" add-login "$clerk" full "Кладовщик" Петров Пётр Петрович
# A stamp in ver, as a program that connected leaves it.
psql -X -q -v ON_ERROR_STOP=1 -d "$src" -c "UPDATE ver SET d = 20261213, t = 3600"
before=$(contents "$src")
if "$cmd" -d "$src" create >"$work/again.out" 2>&1; then fail "create ran over the existing $src"; fi
[[ $(contents "$src") == "$before" ]] || fail "the refused create changed $src"

# --- backup, then restore into a new database ----------------------------------------------
"$cmd" -d "$src" backup "$work/src.dump"
[[ -s $work/src.dump && -s $work/src.dump.roles ]] || fail "backup did not write the dump and its roles file"
# The clerk's role is gone from the server (as on a new server): restore makes it again from
# the roles file, with its password and level; the roles that exist are kept.
psql -X -q -v ON_ERROR_STOP=1 -d postgres -c "DROP ROLE \"$clerk\""
"$cmd" -d "$copy" restore "$work/src.dump" 2>&1 | tee "$work/restore.out"
! grep -q 'error' "$work/restore.out" || fail "restore reported errors"
grep -qF "made role $clerk" "$work/restore.out" || fail "restore did not make the missing role $clerk"
grep -q "kept role vorlen" "$work/restore.out" || fail "restore did not keep the existing role vorlen"

diff <(contents "$src") <(contents "$copy") >"$work/contents.diff" ||
  fail "the restored database differs from the original: $(head -n 20 "$work/contents.diff")"
tables=$(grep -c ' [0-9]* [0-9a-f-]*$' <<<"$before" || true)
((tables > 20)) || fail "only $tables tables compared"
check_rights "$copy"
echo "restored $tables tables with equal rows, sequences and grants; the logins' rights hold"

# --- restore refuses an existing database and leaves nothing behind when it fails ----------
if "$cmd" -d "$copy" restore "$work/src.dump" >"$work/over.out" 2>&1; then fail "restore ran over the existing $copy"; fi
# A dump cut short is refused before anything is made.
head -c "$(($(stat -c %s "$work/src.dump") * 2 / 3))" "$work/src.dump" >"$work/cut.dump"
if "$cmd" -d "$broken" restore "$work/cut.dump" >"$work/cut.out" 2>&1; then fail "restore of a cut dump succeeded"; fi
! db_exists "$broken" || fail "the refused restore left the database $broken behind"
# A dump whose last table data is damaged (its contents list still reads) fails in the middle
# of the restore: the half-restored database is dropped again.
cp -- "$work/src.dump" "$work/bad.dump"
cp -- "$work/src.dump.roles" "$work/bad.dump.roles"
printf 'damaged %.0s' $(seq 40) | dd of="$work/bad.dump" bs=1 seek=$(($(stat -c %s "$work/src.dump") - 400)) conv=notrunc 2>/dev/null
if "$cmd" -d "$broken" restore "$work/bad.dump" >"$work/bad.out" 2>&1; then fail "restore of a damaged dump succeeded"; fi
grep -q "is created, empty" "$work/bad.out" || fail "the damaged dump did not get as far as the restore: $(cat "$work/bad.out")"
# pg_restore's own words depend on where the damage falls ("pg_restore: error: …", or "out of
# memory" for a length that reads as huge); either is shown.
grep -qE "pg_restore: error|out of memory" "$work/bad.out" ||
  fail "restore did not show pg_restore's message: $(cat "$work/bad.out")"
! db_exists "$broken" || fail "the failed restore left the database $broken behind: $(cat "$work/bad.out")"
echo "a failed create and a failed restore left no database behind"
