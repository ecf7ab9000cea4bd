#!/usr/bin/env bash
# Installs everything Tessaly needs to build, test and be looked at, on Debian.
# The ODBC drivers for PostgreSQL, MariaDB and SQLite, and the MariaDB server,
# are for the tests of ODBC instances.
# Safe to run again: apt skips what is there, the font registration is rewritten only when it changes.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-translations-l10n
  libsqlite3-dev sqlite3
  libpq-dev postgresql
  unixodbc unixodbc-dev odbc-postgresql libsqliteodbc
  mariadb-server odbc-mariadb
  libsodium-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb imagemagick x11-utils xdg-utils
  fonts-wine fonts-liberation fontconfig
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# fonts-wine keeps its Tahoma outside fontconfig's folders; register it so
# the window, laid out for Tahoma, gets a font with the same metrics. Its
# tahomabd.ttf calls itself Tahoma Bold but draws regular strokes, wider: the
# titles would show plain. Without it, Tahoma bold is drawn from the regular
# face made heavier (a real Tahoma Bold elsewhere on the system still wins).
# The file is rewritten whenever its content changes.
conf=/etc/fonts/conf.d/60-tessaly-wine-fonts.conf
if [ -d /usr/share/wine/fonts ]; then
  wanted=$(cat <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/wine/fonts</dir>
  <selectfont><rejectfont><glob>/usr/share/wine/fonts/tahomabd.ttf</glob></rejectfont></selectfont>
  <alias><family>Courier New</family><prefer><family>Liberation Mono</family></prefer></alias>
</fontconfig>
XML
)
  if [ "$(cat "$conf" 2>/dev/null)" != "$wanted" ]; then
    printf '%s\n' "$wanted" | $SUDO tee "$conf" >/dev/null
    $SUDO fc-cache -f >/dev/null
  fi
fi

# The six languages the wizard speaks, so it can be started in each of them.
if [ -f /etc/locale.gen ]; then
  need=0
  for l in en_US en_GB fr_FR pt_BR pt_PT es_ES; do
    locale -a 2>/dev/null | grep -qi "^${l}\.utf-\?8$" || need=1
  done
  if [ "$need" -eq 1 ]; then
    for l in en_US en_GB fr_FR pt_BR pt_PT es_ES; do
      $SUDO sed -i "s/^# *\(${l}\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    done
    $SUDO locale-gen >/dev/null
  fi
fi
