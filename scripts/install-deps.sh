#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the tests and the program need.
# Idempotent and non-interactive; runs as root or through sudo.
set -euo pipefail

packages=(
  # toolchain
  build-essential g++ clang clang-14 lld libclang-rt-14-dev cmake ninja-build pkg-config
  clang-format clang-tidy dpkg-dev ca-certificates
  # libraries
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libglfw3-dev libgl-dev libwebp-dev libstb-dev
  # text properties (NFC, default-ignorable, grapheme clusters); the colour emoji's strike,
  # read by a build-time tool
  libutf8proc-dev libfreetype-dev
  # fonts embedded at build time
  fonts-noto-core fonts-dejavu-core fonts-symbola fonts-noto-color-emoji
  # test peers (loopback only)
  libcpp-httplib-dev python3 python3-websockets tinyproxy openssl
  xvfb xauth imagemagick x11-apps
  # the end-to-end window test: X11 headers for its small window tool, Mesa for GL under Xvfb
  libx11-dev libgl1-mesa-dri
)

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Dear ImGui is built from Debian's source package, which needs deb-src entries.
ensure_deb_src() {
  local f=/etc/apt/sources.list.d/debian.sources
  local changed=0
  if [ -f "$f" ] && ! grep -qE '^Types:.*deb-src' "$f"; then
    "${sudo_cmd[@]}" sed -i -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$f"
    changed=1
  fi
  if [ -f /etc/apt/sources.list ] && grep -qE '^deb[[:space:]]' /etc/apt/sources.list &&
     ! grep -qE '^deb-src[[:space:]]' /etc/apt/sources.list; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee -a /etc/apt/sources.list >/dev/null
    changed=1
  fi
  echo "$changed"
}

src_changed=$(ensure_deb_src)

if [ ${#missing[@]} -gt 0 ] || [ "$src_changed" = 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  if [ ${#missing[@]} -gt 0 ]; then
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi
