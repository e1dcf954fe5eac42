# shellcheck shell=bash
# Shared by the packaging tests (sourced): where the package is installed, and messages.
# Russian texts are compared as UTF-8 whatever the caller's locale.
export LC_ALL=C.UTF-8
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/pg-common.sh
source "$ROOT/scripts/lib/pg-common.sh"

# fail: the check did not hold; the test ends red with the reason.
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# The package installed by install_package.sh into <scratch>/root, as dpkg --root left it.
installed_root() {
  local root
  root=$(realpath -m -- "$1")/root
  [[ -x $root/usr/bin/zorvek-erp-db ]] || fail "no installed package in $root (packaging_install runs first)"
  printf '%s' "$root"
}
