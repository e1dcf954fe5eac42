#!/usr/bin/env bash
# Builds the Debian package with cpack and installs it with dpkg --root into <scratch>/root, a
# folder with a dpkg database of its own, then checks what dpkg says it installed.
#
#   install_package.sh <build dir> <scratch dir>
#
# dpkg --root installs the package's files and records it in the scratch tree's own database;
# the Qt packages it depends on are this machine's, so the dependency check is made here
# against this machine's packages (each Depends must be an installed Debian 12 package) and
# dpkg itself is told --force-depends. The package has no maintainer scripts that would need a
# chroot.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

(($# == 2)) || { echo "usage: ${0##*/} <build dir> <scratch dir>" >&2; exit 2; }
build=$(realpath -m -- "$1") scratch=$(realpath -m -- "$2")
[[ -n $scratch && $scratch != / ]] || fail "bad scratch folder"
rm -rf -- "$scratch"
mkdir -p -- "$scratch/out"

# cpack installs what the build made (the program and the icons) into its own staging folder.
"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed (output above)"; }
shopt -s nullglob
debs=("$scratch"/out/zorvek-erp_*_amd64.deb)
((${#debs[@]} == 1)) || fail "cpack made ${#debs[@]} files named zorvek-erp_<version>_amd64.deb"
deb=${debs[0]}
echo "package: ${deb##*/}"
version=$(dpkg-deb -f "$deb" Version)
[[ ${deb##*/} == "zorvek-erp_${version}_amd64.deb" ]] || fail "file name ${deb##*/} does not carry the version $version"

# Every dependency is a package this Debian 12 machine has installed (the program runs here on
# those very libraries below), and the PostgreSQL driver and the Russian texts are among them.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for wanted in libqt6sql6-psql qt6-translations-l10n libqt6widgets6; do
  [[ ", $depends," == *", $wanted "* || ", $depends," == *", $wanted,"* ]] || fail "Depends lacks $wanted"
done
IFS=, read -ra items <<<"$depends"
for item in "${items[@]}"; do
  name=$(sed -E 's/^ *([^ (]+).*/\1/' <<<"$item")
  [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null) == ii* ]] ||
    fail "Depends names $name, which is not an installed package here"
done

root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --log="$scratch/dpkg.log" --force-depends --force-not-root -i "$deb" >"$scratch/dpkg.out" 2>&1 ||
  { cat "$scratch/dpkg.out" >&2; fail "dpkg --root -i failed (output above)"; }
status=$(dpkg --root="$root" -s zorvek-erp)
grep -qx 'Status: install ok installed' <<<"$status" || fail "dpkg does not list zorvek-erp as installed: $status"
grep -q '/etc/default/zorvek-erp' <<<"$status" || fail "/etc/default/zorvek-erp is not a conffile (upgrades would overwrite it)"

# Installing again, as an upgrade does, keeps the server a workstation was given.
sed -i 's/^SERVER=.*/SERVER=db.factory.lan/' "$root/etc/default/zorvek-erp"
dpkg --root="$root" --log="$scratch/dpkg.log" --force-depends --force-not-root --force-confdef --force-confold \
  -i "$deb" >"$scratch/dpkg-again.out" 2>&1 ||
  { cat "$scratch/dpkg-again.out" >&2; fail "installing the package again failed (output above)"; }
grep -qx 'SERVER=db.factory.lan' "$root/etc/default/zorvek-erp" || fail "installing again replaced /etc/default/zorvek-erp"
sed -i 's/^SERVER=.*/SERVER=localhost/' "$root/etc/default/zorvek-erp"

# The files a workstation and the server use, where the desktop and the admin look for them.
for f in usr/bin/zorvek-erp usr/lib/zorvek-erp/zorvek-erp usr/share/zorvek-erp/zorvek-erp-db \
  usr/share/zorvek-erp/create_database.sh usr/share/zorvek-erp/add_login.sh usr/share/zorvek-erp/demo_logins.sh; do
  [[ -x $root/$f ]] || fail "$f is not installed as a program"
done
for f in etc/default/zorvek-erp usr/share/applications/zorvek-erp.desktop usr/share/zorvek-erp/schema.sql \
  usr/share/zorvek-erp/reference.sql usr/share/zorvek-erp/demo.sql; do
  [[ -s $root/$f ]] || fail "$f is not installed"
done
# /usr/bin/zorvek-erp-db leads to the command beside its scripts, inside the installed tree.
[[ $(readlink -f "$root/usr/bin/zorvek-erp-db") == "$root/usr/share/zorvek-erp/zorvek-erp-db" ]] ||
  fail "usr/bin/zorvek-erp-db does not lead to usr/share/zorvek-erp/zorvek-erp-db"

# The desktop entry starts the launcher and shows the window icon, and has a Russian name.
desktop=$root/usr/share/applications/zorvek-erp.desktop
grep -qx 'Exec=zorvek-erp' "$desktop" || fail "the desktop entry does not run zorvek-erp"
grep -qP '^Name\[ru\]=.*\p{Cyrillic}' "$desktop" || fail "the desktop entry has no Russian name"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 48 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [[ $(identify -format '%wx%h' "$png" 2>/dev/null) == "${size}x${size}" ]] || fail "no ${size}x${size} icon at $png"
done
# The icon is the program's mark: the top stroke of its "Z" crosses the middle in its yellow.
identify -format '%[pixel:p{128,66}]' "$root/usr/share/icons/hicolor/256x256/apps/$icon.png" | grep -q '(255,196,64' ||
  fail "the 256 px icon is not the window icon's mark"

# The program finds every library on this machine and carries no path into the build folder.
program=$root/usr/lib/zorvek-erp/zorvek-erp
dynamic=$(readelf -d "$program" 2>&1) || fail "the installed program is no ELF program: $dynamic"
libraries=$(ldd "$program" 2>&1) || fail "ldd cannot read the installed program: $libraries"
grep -q 'libQt6Sql' <<<"$libraries" || fail "the installed program does not use Qt SQL: $libraries"
if grep -q 'not found' <<<"$libraries"; then
  printf '%s\n' "$libraries" >&2
  fail "the installed program misses libraries"
fi
if grep -E 'RPATH|RUNPATH' <<<"$dynamic" | grep -qF "$build"; then
  fail "the installed program still looks for libraries in $build"
fi
echo "installed into $root: $(dpkg --root="$root" -L zorvek-erp | wc -l) paths"
