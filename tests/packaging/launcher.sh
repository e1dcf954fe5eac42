#!/usr/bin/env bash
# The launcher turns /etc/default/zorvek-erp into the program's parameters: a table of files
# and the parameters the program gets. The program is a stand-in that prints them.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir -p "$work/usr/bin" "$work/usr/lib/zorvek-erp"
cp "$ROOT/packaging/zorvek-erp-launcher.sh" "$work/usr/bin/zorvek-erp"
cat >"$work/usr/lib/zorvek-erp/zorvek-erp" <<'STANDIN'
#!/bin/sh
for a in "$@"; do printf '[%s]' "$a"; done
STANDIN
chmod +x "$work/usr/bin/zorvek-erp" "$work/usr/lib/zorvek-erp/zorvek-erp"

# file contents (printf format) | parameters the program gets
# shellcheck disable=SC2016 # the $(...) and backquotes are to stay text
cases=(
  'SERVER=db1\nDATABASE=factory\n|[db1][factory]'
  '# comment\n\n  SERVER = x\nSERVER=srv.local  \nDATABASE="zorvek erp"\n|[srv.local][zorvek erp]'
  "SERVER='10.0.0.5'\r\nDATABASE=f\r\n|[10.0.0.5][f]"
  'SERVER=a;b\nDATABASE=$(touch INJECTED)`touch INJECTED`\n|[a;b][$(touch INJECTED)`touch INJECTED`]'
  'SERVER=only\n|[only]'
  'DATABASE=lonely\n|'
  'SERVER=\nDATABASE=\n|'
  'SERVER=last-line-without-newline\nDATABASE=d|[last-line-without-newline][d]'
)
for case in "${cases[@]}"; do
  content=${case%|*} want=${case##*|}
  # shellcheck disable=SC2059 # the case is a printf format by design
  printf "$content" >"$work/conf"
  got=$(cd "$work" && ZORVEK_ERP_CONFIG=$work/conf "$work/usr/bin/zorvek-erp" 2>/dev/null)
  [[ $got == "$want" ]] || fail "file $(printf '%q' "$content"): the program got '$got', not '$want'"
done
[[ ! -e $work/INJECTED ]] || fail "a value in the file was run as a command"

# Parameters given on the command line win; a missing file means the program's defaults.
got=$(ZORVEK_ERP_CONFIG=$work/conf "$work/usr/bin/zorvek-erp" srv2 db2)
[[ $got == "[srv2][db2]" ]] || fail "given parameters: the program got '$got'"
got=$(ZORVEK_ERP_CONFIG=$work/missing "$work/usr/bin/zorvek-erp")
[[ -z $got ]] || fail "no file: the program got '$got'"
echo "the launcher passed ${#cases[@]} files on as parameters"
