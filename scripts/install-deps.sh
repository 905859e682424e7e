#!/usr/bin/env bash
# Installs everything Tavrix needs to build, test and run on Debian 12.
# Safe to run again: apt-get and npm ci skip what is already in place.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev sqlite3
  libboost1.81-dev libboost-url1.81-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev
  libsodium-dev libmodbus-dev libcurl4-openssl-dev
  libzip-dev libzstd-dev liblzma-dev libbz2-dev libbrotli-dev
  libglib2.0-dev
  libgtest-dev libgmock-dev
  python3 python3-pymodbus python3-serial python3-serial-asyncio python3-websockets socat curl
  iproute2 openssl
  zip unzip zstd xz-utils
  minisign
  libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev
  # Korean glyphs for the texts GTK draws itself (window titles, the tray menu, file dialogs).
  fonts-nanum
  # The login screen's language buttons are flags, drawn from the colour emoji font.
  fonts-noto-color-emoji
  xvfb xauth openbox libxtst-dev
  # The report test reads its PDF back (pdftotext, pdffonts, pdftoppm).
  poppler-utils
  clang-16 libclang-rt-16-dev mold
  # The canvas's render engine: wasm32 without a C library.
  clang-14 lld-14
)
# Node.js and npm may come with the machine rather than from Debian.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm packages (the vector-search extension) from the committed lock file.
if [ ! -f third_party/npm/node_modules/.package-lock.json ] ||
   [ third_party/npm/package-lock.json -nt third_party/npm/node_modules/.package-lock.json ]; then
  (cd third_party/npm && npm ci --no-audit --no-fund --loglevel=error)
fi

# The BACnet device the tests start, from its own lock file.
if [ ! -f tests/peers/bacnet/node_modules/.package-lock.json ] ||
   [ tests/peers/bacnet/package-lock.json -nt tests/peers/bacnet/node_modules/.package-lock.json ]; then
  (cd tests/peers/bacnet && npm ci --no-audit --no-fund --loglevel=error)
fi

# The front end (ui/) from its lock file, and Debian's Chromium for its browser tests.
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends chromium
fi
if [ ! -f ui/node_modules/.package-lock.json ] ||
   [ ui/package-lock.json -nt ui/node_modules/.package-lock.json ]; then
  (cd ui && npm ci --no-audit --no-fund --loglevel=error)
fi
