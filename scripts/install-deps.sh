#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running ZORVEK.ERP
# need, and only those that are missing. Says nothing when all are present.
set -euo pipefail

packages=(
  cmake g++ make                 # the build
  qt6-base-dev                   # Qt 6 Widgets, Sql and Test (headers, CMake config, tools)
  libgl1-mesa-dev                # Qt6Gui's CMake config looks for OpenGL
  libqt6sql6-psql                # Qt's PostgreSQL driver (QPSQL)
  qt6-translations-l10n          # Russian texts of Qt's own dialogs
  fonts-dejavu-core              # a font with Cyrillic, so screens render on a bare system
  postgresql-15 postgresql-client-15
  xvfb xauth                     # a virtual display for machines without one
  imagemagick                    # screenshots of a virtual display (import)
  xdotool iproute2               # the package test types a login into the installed program
                                 # inside a network namespace of its own
  qt6-charts-dev                 # the production output chart
  libxlsxwriter-dev pkg-config   # spreadsheet export of lists (XLSX), found through pkg-config
  python3-openpyxl               # tests read exported spreadsheets back with an independent reader
  poppler-utils                  # tests render printed reports (PDF) to pictures (pdftoppm)
)

installed() {
  [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null) == ii* ]]
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  printf 'install-deps: missing packages: %s\n' "${missing[*]}" >&2
  printf 'install-deps: sudo is not available; run this script as root once\n' >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"

# Debian's postgresql package makes and starts a "main" cluster on port 5432,
# the port the project's own development cluster uses. On a machine that has
# no postgresql-common yet, tell it not to make that cluster.
if ! installed postgresql-common; then
  "${as_root[@]}" mkdir -p /etc/postgresql-common
  if [[ ! -e /etc/postgresql-common/createcluster.conf ]]; then
    echo 'create_main_cluster = false' |
      "${as_root[@]}" tee /etc/postgresql-common/createcluster.conf >/dev/null
  fi
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"

for p in "${missing[@]}"; do
  installed "$p" || { echo "install-deps: $p is still not installed" >&2; exit 1; }
done
