#!/usr/bin/env bash
# The installed program, started by its launcher with the server and database written into the
# installed /etc/default/zorvek-erp, runs its start-up against a database made by the installed
# zorvek-erp-db create and logs in as a login made by zorvek-erp-db add-login.
#
#   program_login.sh <scratch dir>      (after install_package.sh)
#
# The program always uses port 5432, and its start-up connection (version check, login lookup)
# goes to the database zorvek_erp_dev on this machine. So the test runs in a network namespace
# of its own, where 127.0.0.1:5432 is a throwaway cluster of the test (made by the test
# cluster's script) and nobody else's server can be reached or changed. The program runs on a
# virtual X display; xdotool types the login as a user would.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

login=clerk
password='Kl0p;x=1{'
database=zorvek_erp_dev

if [[ ${1:-} != --inside ]]; then
  (($# == 1)) || { echo "usage: ${0##*/} <scratch dir>" >&2; exit 2; }
  installed_root "$1" >/dev/null
  for tool in unshare ip Xvfb xdotool import; do
    command -v "$tool" >/dev/null || fail "$tool is missing; run ./scripts/install-deps.sh"
  done
  if ((EUID != 0)) || ! unshare --net true 2>/dev/null; then
    echo "SKIP: this machine gives the test no network namespace of its own (needs root)" >&2
    exit 77
  fi
  exec unshare --net -- "$0" --inside "$1" "$(readlink /proc/self/ns/net)"
fi

scratch=$2 outer_net=$3
root=$(installed_root "$scratch")
[[ $(readlink /proc/self/ns/net) != "$outer_net" ]] || fail "not in a network namespace of its own"
ip link set lo up
work=$scratch/login
rm -rf -- "$work"
mkdir -p -- "$work/home"

xvfb_pid="" program_pid="" cluster_started=false
cleanup() {
  [[ -z $program_pid ]] || kill "$program_pid" 2>/dev/null || true
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  if $cluster_started; then "$ROOT/tests/support/pg_test_cluster.sh" stop "$work/pg" 5432 >/dev/null || true; fi
}
trap cleanup EXIT

"$ROOT/tests/support/pg_test_cluster.sh" start "$work/pg" 5432 >"$work/cluster.log" 2>&1 ||
  { cat "$work/cluster.log" >&2; fail "the namespace's cluster did not start"; }
cluster_started=true
export PGHOST=127.0.0.1 PGPORT=5432 PGUSER=postgres

# The server side, with the installed command, as the README tells an administrator.
"$root/usr/bin/zorvek-erp-db" create
printf '%s\n' "$password" | "$root/usr/bin/zorvek-erp-db" add-login "$login" full "Кладовщик смены"

# The workstation side: the server goes into the installed /etc/default file.
sed -i 's/^SERVER=.*/SERVER=127.0.0.1/; s/^DATABASE=.*/DATABASE='"$database"'/' "$root/etc/default/zorvek-erp"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start"
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

HOME=$work/home XDG_CONFIG_HOME=$work/home/.config QT_QPA_PLATFORM=xcb \
  ZORVEK_ERP_CONFIG=$root/etc/default/zorvek-erp "$root/usr/bin/zorvek-erp" >"$work/program.log" 2>&1 &
program_pid=$!

psql_value() { psql -X -q -At -v ON_ERROR_STOP=1 -d "$database" -c "$1"; }
# Waits up to $1 seconds for command ${@:2} to succeed.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 5))); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended"; }
    sleep 0.2
  done
  return 1
}
stamp_written() { [[ $(psql_value "select d from ver") != 0 ]]; }

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Авторизация') || fail "no login window appeared"
window=$(head -n 1 <<<"$window")
# Its start-up connection reached the configured database: the version check wrote the build
# stamp that the window's caption shows.
wait_for 20 stamp_written || fail "the program did not write its build stamp into $database"
stamp=$(psql_value "select d || '.' || t from ver")
caption=$(xdotool getwindowname "$window")
[[ $caption == "Авторизация (build: $stamp)" ]] || fail "caption '$caption' does not show the stored stamp $stamp"

# The launcher turned the file into the program's two parameters (it runs in the launcher's place).
args=$(tr '\0' ' ' <"/proc/$program_pid/cmdline")
[[ $args == "$root/usr/lib/zorvek-erp/zorvek-erp 127.0.0.1 $database " ]] || fail "the program runs as: $args"
import -window root "$work/login-window.png"

# The login, typed: the login box has the focus; the password box holds the preset code.
xdotool windowfocus --sync "$window"
xdotool type --delay 40 "$login"
xdotool key Tab ctrl+a
xdotool type --delay 40 "$password"
xdotool key Return

logged_in() { [[ $(psql_value "select count(*) from pg_stat_activity where usename = '$login' and datname = '$database'") -ge 1 ]]; }
wait_for 20 logged_in || { import -window root "$work/failed.png" || true; fail "no session of $login in $database (screenshot $work/failed.png)"; }
timeout 20 xdotool search --sync --onlyvisible --name '^ZORVEK\.ERP$' >/dev/null ||
  { import -window root "$work/failed.png" || true; fail "the main window did not open (screenshot $work/failed.png)"; }
sleep 1
import -window root "$work/logged-in.png"
echo "the installed program logged in as $login to $database on 127.0.0.1 (screenshot $work/logged-in.png)"
