#!/usr/bin/env bash
# The local development database: a PostgreSQL 15 cluster kept in .pgdata/ in
# the project folder, listening on localhost port 5432 (the program's port),
# with the database zorvek_erp_dev filled with demo data and demo logins.
#
#   ./scripts/dev-db.sh           make and start the cluster; create the database if it is missing
#   ./scripts/dev-db.sh --reset   the same, but recreate the database from db/ in any case
#   ./scripts/dev-db.sh --stop    stop the cluster
#
# Logins connect over TCP with passwords (scram-sha-256). This script reaches
# the superuser "postgres" without a password through the Unix socket in
# .pgdata/, a folder that only the cluster's owner can enter.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd -P)
# shellcheck source-path=SCRIPTDIR source=lib/pg-common.sh
source "$ROOT/scripts/lib/pg-common.sh"

DATA=$ROOT/.pgdata
LOG=$DATA/server.log
PORT=5432
DB=zorvek_erp_dev

usage() {
  sed -n '2,9s/^# \{0,1\}//p' "$0"
}

action=start
case "${1:-}" in
  "") ;;
  --reset) action=reset ;;
  --stop) action=stop ;;
  -h | --help) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac

require_pg_binaries
choose_cluster_owner "$DATA"

pg_ctl() {
  as_owner "$PG_BINDIR/pg_ctl" -D "$DATA" "$@"
}

running() {
  [[ -f $DATA/PG_VERSION ]] && pg_ctl status >/dev/null 2>&1
}

if [[ $action == stop ]]; then
  if running; then
    pg_ctl -m fast -w stop >/dev/null
    say "the development cluster in $DATA is stopped"
  else
    say "the development cluster in $DATA is not running"
  fi
  exit 0
fi

closed=$(first_closed_dir "$ROOT")
[[ -z $closed ]] ||
  die "the user '$CLUSTER_OWNER', who runs the database server, cannot enter $closed; move the project to a folder it can reach, or open that folder to it yourself (chmod o+x '$closed')"
socket_path_fits "$DATA" "$PORT" ||
  die "the project path is too long for the server's socket in $DATA (at most 107 bytes for $DATA/.s.PGSQL.$PORT); move the project to a shorter path"

# Make the cluster once.
if [[ ! -f $DATA/PG_VERSION ]]; then
  if [[ -e $DATA && -n $(ls -A -- "$DATA") ]]; then
    die "$DATA exists but holds no database cluster; move it away or remove it, then run again"
  fi
  # Russian collation when the system has it, otherwise the neutral C.UTF-8.
  locale=C.UTF-8
  if locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
    locale=ru_RU.UTF-8
  fi
  say "creating the development cluster in $DATA (locale $locale)"
  mkdir -p -- "$DATA"
  if ((EUID == 0)); then
    chown "$CLUSTER_OWNER": "$DATA"
  fi
  chmod 700 "$DATA"
  out=$(as_owner "$PG_BINDIR/initdb" -D "$DATA" -U postgres -E UTF8 --locale="$locale" \
    --auth-local=trust --auth-host=scram-sha-256 2>&1) || {
    printf '%s\n' "$out" >&2
    die "initdb failed in $DATA (output above)"
  }
  as_owner tee "$DATA/pg_hba.conf" >/dev/null <<'HBA'
# The socket is in the cluster's own folder (mode 0700): only its owner reaches it.
local   all   all                  trust
# Everyone else connects over TCP with a password.
host    all   all   127.0.0.1/32   scram-sha-256
host    all   all   ::1/128        scram-sha-256
HBA
  printf "\ninclude_if_exists = 'zorvek.conf'\n" | as_owner tee -a "$DATA/postgresql.conf" >/dev/null
fi

if ! running; then
  # The socket folder is an absolute path, so it is written anew at every
  # start: the project folder may have moved since the cluster was made.
  as_owner tee "$DATA/zorvek.conf" >/dev/null <<CONF
# Written by scripts/dev-db.sh at every start.
listen_addresses = 'localhost'
port = $PORT
unix_socket_directories = $(conf_quote "$DATA")
unix_socket_permissions = 0700
password_encryption = 'scram-sha-256'
CONF
  for host in 127.0.0.1 ::1; do
    if server_answers "$host" "$PORT"; then
      who_listens_on "$PORT" >/dev/null # sets LISTENER_DATA
      if [[ $LISTENER_DATA == */.pgdata ]]; then
        how="it is the development cluster of another copy of the project; stop it with: ${LISTENER_DATA%/.pgdata}/scripts/dev-db.sh --stop"
      else
        how="if that is Debian's own PostgreSQL cluster, stop it with: $( ((EUID == 0)) || printf 'sudo ')pg_ctlcluster 15 main stop"
      fi
      die "port $PORT on localhost is taken by $(who_listens_on "$PORT"), not by the project's cluster in $DATA;
$how"
    fi
  done
  say "starting the development cluster (log: $LOG)"
  if ! pg_ctl -l "$LOG" -w -t 60 start >/dev/null; then
    show_log_tail "$LOG"
    die "the development cluster did not start (log above)"
  fi
fi

export PGHOST=$DATA PGPORT=$PORT PGUSER=postgres

has_db=$(psql -X -q -t -A -d postgres -c "SELECT 1 FROM pg_database WHERE datname = '$DB'") ||
  die "cannot query the development cluster"

if [[ $action == reset || -z $has_db ]]; then
  # Recreating drops the database, which the server refuses while anyone is
  # connected: say so before touching it.
  sessions=$(psql -X -q -t -A -d postgres -c "SELECT count(*) FROM pg_stat_activity WHERE datname = '$DB'") ||
    die "cannot query the development cluster"
  ((sessions == 0)) ||
    die "$DB is in use ($sessions connections; is the program open?); close them and run again"
  say "creating the database $DB with demo data"
  # A half-made database is dropped, so that the next run starts it afresh.
  if ! "$ROOT/db/create_database.sh" "$DB" --demo ||
    ! PGDATABASE=$DB "$ROOT/db/demo_logins.sh"; then
    if psql -X -q -d postgres -c "DROP DATABASE IF EXISTS $DB WITH (FORCE)"; then
      die "creating the database $DB failed (see above); the unfinished database was dropped"
    fi
    die "creating the database $DB failed (see above), and dropping the unfinished one failed too; run ./scripts/dev-db.sh --reset"
  fi
fi

say "ready: database $DB on localhost:$PORT (stop the server with ./scripts/dev-db.sh --stop)"
