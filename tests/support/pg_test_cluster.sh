#!/usr/bin/env bash
# A private, throwaway PostgreSQL 15 cluster for the test suite.
#
#   pg_test_cluster.sh start <dir> <port>
#       wipes <dir>, makes a cluster there, starts it on 127.0.0.1:<port> and
#       builds two template databases from db/:
#         zorvek_template        schema, reference data and the demo logins
#         zorvek_demo_template   the same plus the demo data
#       Tests copy them with CREATE DATABASE ... TEMPLATE ...
#   pg_test_cluster.sh stop <dir> <port>
#       stops the server (immediate shutdown); the files stay until the next start.
#
# The program's logins (members of zorvek_users) must give their passwords, as
# on a real server, so that the tests see wrong and hostile passwords refused;
# every other connection (the superuser of the fixtures and scripts) is
# trusted: the cluster lives only as long as the test run and listens on the
# loopback only. Durability is switched off for speed.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd -P)
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/pg-common.sh
source "$ROOT/scripts/lib/pg-common.sh"

usage() {
  echo "usage: ${0##*/} start|stop <dir> <port>" >&2
  exit 2
}

(($# == 3)) || usage
action=$1 dir=$2 port=$3
[[ $action == start || $action == stop ]] || usage
if ! [[ $port =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
  die "'$port' is not a TCP port"
fi
[[ -n $dir ]] || usage
[[ $dir == /* ]] || dir=$PWD/$dir
dir=${dir%/}
case "$dir" in
  "" | / | "$ROOT" | "${HOME:-/}") die "refusing to use $dir as the test cluster's folder" ;;
esac

require_pg_binaries

# When the cluster's owner (postgres, for root) cannot reach <dir>, the cluster
# lives in a private folder under /tmp and <dir> is a link to it.
data_of() {
  if [[ -L $dir ]]; then readlink -- "$dir"; else printf '%s' "$dir"; fi
}

running() {
  local data
  data=$(data_of)
  [[ -f $data/postmaster.pid ]] || return 1
  choose_cluster_owner "$data"
  as_owner "$PG_BINDIR/pg_ctl" -D "$data" status >/dev/null 2>&1
}

stop_cluster() {
  local data
  data=$(data_of)
  choose_cluster_owner "$data"
  as_owner "$PG_BINDIR/pg_ctl" -D "$data" -m immediate -w stop >/dev/null
}

if [[ $action == stop ]]; then
  if running; then
    stop_cluster
    say "stopped the test cluster in $dir"
  else
    say "no test cluster is running in $dir"
  fi
  exit 0
fi

# --- start ---

if running; then
  say "stopping the test cluster left running in $dir"
  stop_cluster
fi

# Wipe only what is recognisably an earlier test cluster (or empty).
wipe() {
  local d=$1
  [[ -e $d ]] || return 0
  if [[ -n $(ls -A -- "$d") && ! -f $d/PG_VERSION ]]; then
    die "$d is not empty and holds no database cluster; refusing to wipe it"
  fi
  rm -rf -- "$d"
}
if [[ -L $dir ]]; then
  wipe "$(readlink -- "$dir")"
  rm -f -- "$dir"
else
  wipe "$dir"
fi

if server_answers 127.0.0.1 "$port"; then
  die "port $port on 127.0.0.1 is taken by $(who_listens_on "$port"); the test cluster needs it free"
fi

mkdir -p -- "$dir"
data=$dir
if ((EUID == 0)); then
  CLUSTER_OWNER=postgres
  id -u postgres >/dev/null 2>&1 ||
    die "the system user 'postgres' does not exist; install postgresql-common (./scripts/install-deps.sh)"
  chown postgres: "$dir"
  closed=$(first_closed_dir "$dir")
  if [[ -n $closed ]]; then
    rmdir -- "$dir"
    data=$(mktemp -d /tmp/zorvek-pgtest.XXXXXX)
    chown postgres: "$data"
    ln -s -- "$data" "$dir"
    say "postgres cannot enter $closed, so the cluster lives in $data ($dir links to it)"
  fi
else
  choose_cluster_owner "$dir"
fi
chmod 700 "$data"

out=$(as_owner "$PG_BINDIR/initdb" -D "$data" -U postgres -E UTF8 --locale=C.UTF-8 -A trust 2>&1) || {
  printf '%s\n' "$out" >&2
  die "initdb failed in $data (output above)"
}

# A socket path is limited to 107 bytes; on a longer path the cluster is
# reached over TCP only (which is all the tests and this script use).
if socket_path_fits "$data" "$port"; then
  sockets=$(conf_quote "$data")
else
  sockets="''"
fi
as_owner tee -a "$data/postgresql.conf" >/dev/null <<CONF

# Test cluster settings (tests/support/pg_test_cluster.sh)
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = $sockets
fsync = off
full_page_writes = off
synchronous_commit = off
CONF

# First match wins: the logins' line comes before the trusting ones.
as_owner tee "$data/pg_hba.conf" >/dev/null <<'HBA'
# Test cluster (tests/support/pg_test_cluster.sh)
local all all                          trust
host  all +zorvek_users 127.0.0.1/32   scram-sha-256
host  all all           127.0.0.1/32   trust
host  all all           ::1/128        trust
HBA

log=$data/server.log
if ! as_owner "$PG_BINDIR/pg_ctl" -D "$data" -l "$log" -w -t 60 start >/dev/null; then
  show_log_tail "$log"
  die "the test cluster did not start on 127.0.0.1:$port (log above)"
fi

# A start that fails from here on leaves no server behind.
trap 'rc=$?; if ((rc != 0)); then stop_cluster || true; fi; exit $rc' EXIT

export PGHOST=127.0.0.1 PGPORT=$port PGUSER=postgres

make_template() {
  local db=$1
  shift
  "$ROOT/db/create_database.sh" "$db" "$@" ||
    die "db/create_database.sh $db $* failed (see above)"
  PGDATABASE=$db "$ROOT/db/demo_logins.sh" ||
    die "db/demo_logins.sh failed on $db (see above)"
  psql -X -q -v ON_ERROR_STOP=1 -d postgres -c "ALTER DATABASE $db IS_TEMPLATE true" ||
    die "could not mark $db as a template"
}

make_template zorvek_template
make_template zorvek_demo_template --demo

say "test cluster ready on 127.0.0.1:$port (folder $dir): zorvek_template, zorvek_demo_template"
