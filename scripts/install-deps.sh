#!/usr/bin/env bash
# Installs the system packages Facesling builds and tests with (Debian/Ubuntu).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev nlohmann-json3-dev libcli11-dev libstb-dev libtinygltf-dev
  libglfw3-dev libgl-dev libegl-dev libgl1-mesa-dri libopenal-dev
  xvfb xauth
  # The fuzz preset: clang with libFuzzer and the sanitizer runtimes; bench/run's table.
  clang libclang-rt-14-dev python3
  # scripts/check-format.sh: the formatter the tree is kept to.
  clang-format-14
  # The asset baker's Ogg Vorbis encoder and PNG deflate; tools/font/subset_font.py.
  libvorbis-dev zlib1g-dev python3-fonttools fonts-dejavu-core
)
if [[ "${FACESLING_WEB:-0}" == "1" ]]; then
  # brotli: the web bundle's precompressed .br files.
  packages+=(emscripten node-acorn chromium brotli)
fi
# Node.js runs the glTF validator and fixture tests on every run, the browser tests
# too. A machine may already have a Node.js of its own (with npm inside it) that
# conflicts with Debian's npm package: only ask for what is missing.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
