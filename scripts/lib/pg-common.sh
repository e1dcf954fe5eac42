# shellcheck shell=bash
# Helpers shared by the scripts that run a PostgreSQL cluster of their own
# (scripts/dev-db.sh and tests/support/pg_test_cluster.sh). Sourced, not run.
#
# PostgreSQL refuses to run as root. When these scripts run as root, the cluster
# belongs to the system user "postgres" (made by Debian's postgresql-common) and
# every server-side command runs as that user; as a normal user the cluster is
# the user's own. Clients (psql, the db/ scripts) always run as the caller.

PG_BINDIR=${PG_BINDIR:-/usr/lib/postgresql/15/bin}
# The db/ scripts call psql from PATH: make it the version-15 one.
export PATH="$PG_BINDIR:$PATH"
# A service file or default database from the caller's environment must not
# redirect the connections these scripts make.
unset PGSERVICE PGSERVICEFILE PGDATABASE PGPASSWORD PGOPTIONS

die() {
  printf '%s: %s\n' "${0##*/}" "$*" >&2
  exit 1
}

say() {
  printf '%s: %s\n' "${0##*/}" "$*"
}

require_pg_binaries() {
  local p
  for p in initdb pg_ctl psql pg_isready; do
    [[ -x $PG_BINDIR/$p ]] ||
      die "PostgreSQL 15 program $PG_BINDIR/$p is missing; run ./scripts/install-deps.sh"
  done
}

# Chooses the OS user that owns and runs a cluster kept in directory $1
# (which may not exist yet) and sets CLUSTER_OWNER.
choose_cluster_owner() {
  local dir=$1 me owner
  me=$(id -un)
  if [[ -e $dir ]]; then
    owner=$(stat -c %U -- "$dir")
  elif ((EUID == 0)); then
    owner=postgres
  else
    owner=$me
  fi
  if ((EUID == 0)); then
    [[ $owner != root ]] ||
      die "$dir belongs to root, but PostgreSQL cannot run as root; remove it (rm -rf '$dir') and run again"
    id -u "$owner" >/dev/null 2>&1 ||
      die "the system user '$owner' does not exist; install postgresql-common (./scripts/install-deps.sh)"
  elif [[ $owner != "$me" ]]; then
    die "$dir belongs to '$owner', not to you ('$me'); run this as '$owner' or as root"
  fi
  CLUSTER_OWNER=$owner
}

# Runs a command as the cluster's owner. From root that is runuser; the command
# starts in / because the caller's working directory may be closed to that user.
as_owner() {
  if [[ $(id -un) == "$CLUSTER_OWNER" ]]; then
    "$@"
  else
    (cd / && runuser -u "$CLUSTER_OWNER" -- "$@")
  fi
}

# Prints the first directory on the way to $1 that the cluster owner cannot
# enter; prints nothing when the whole path is open to the owner.
first_closed_dir() {
  local path=$1 d="" part parts
  as_owner test -x "$path" && return 0
  IFS=/ read -ra parts <<<"$path"
  for part in "${parts[@]}"; do
    [[ -n $part ]] || continue
    d="$d/$part"
    if ! as_owner test -x "$d"; then
      printf '%s\n' "$d"
      return 0
    fi
  done
}

# A Unix socket path is limited to 107 bytes; true when the server's socket
# for port $2 fits in directory $1.
socket_path_fits() {
  local sock="$1/.s.PGSQL.$2"
  local LC_ALL=C
  ((${#sock} <= 107))
}

# Quotes $1 as a postgresql.conf string value.
conf_quote() {
  printf "'%s'" "${1//\'/\'\'}"
}

# True when some server answers on host $1, port $2.
server_answers() {
  local rc=0
  "$PG_BINDIR/pg_isready" -q -h "$1" -p "$2" -t 3 || rc=$?
  # 0 accepting, 1 rejecting (starting up or shutting down), 2 no answer.
  ((rc == 0 || rc == 1))
}

# Describes what listens on TCP port $1: process name and pid when visible,
# and for a PostgreSQL server its data directory (its working directory).
# Sets LISTENER_DATA to that directory, or empty.
who_listens_on() {
  local line="" name pid
  LISTENER_DATA=""
  if command -v ss >/dev/null 2>&1; then
    line=$(ss -Hltnp "sport = :$1" 2>/dev/null | head -n 1 | tr -s ' ')
  fi
  if [[ $line =~ users:\(\(\"([^\"]+)\",pid=([0-9]+) ]]; then
    name=${BASH_REMATCH[1]} pid=${BASH_REMATCH[2]}
    if [[ $name == postgres* ]]; then
      LISTENER_DATA=$(readlink "/proc/$pid/cwd" 2>/dev/null) || LISTENER_DATA=""
    fi
    printf '%s (pid %s%s)' "$name" "$pid" "${LISTENER_DATA:+, data directory $LISTENER_DATA}"
  else
    printf 'another server'
  fi
}

# Prints the last lines of a server log to stderr.
show_log_tail() {
  local log=$1
  if [[ -r $log ]]; then
    printf -- '--- last lines of %s ---\n' "$log" >&2
    tail -n 40 -- "$log" >&2
    printf -- '---\n' >&2
  else
    printf '(no server log at %s)\n' "$log" >&2
  fi
}
