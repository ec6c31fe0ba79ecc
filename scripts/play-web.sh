#!/usr/bin/env bash
# ./play --web [--port N] [--lan]: builds the browser version (emscripten, the "web"
# preset) and serves build/web/, printing the address to open. Ctrl+C stops it.
# 127.0.0.1 by default; --lan binds this machine's network address instead, for a
# phone on the same network (plain http there: no offline play or installing).
# ./play --web --bundle DIR: builds and writes the folder for a static web host to DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
lan=0
bundle=""
while (($#)); do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    --lan) lan=1; shift ;;
    --bundle) bundle="${2:?--bundle needs a folder}"; shift 2 ;;
    --bundle=*) bundle="${1#--bundle=}"; shift ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "play --web: unknown option $1 (try --port N, --lan or --bundle DIR)" >&2; exit 2 ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || ((port > 65535)); then
  echo "play --web: the port must be a number from 0 to 65535, not '$port'" >&2
  exit 2
fi
if [[ -n "$bundle" && "$lan" == 1 ]]; then
  echo "play --web: --bundle writes a folder and serves nothing; leave out --lan" >&2
  exit 2
fi

FACESLING_WEB=1 ./scripts/install-deps.sh
cmake --preset web >/dev/null
jobs="${FACESLING_JOBS:-$(nproc)}"

if [[ -n "$bundle" ]]; then
  cmake --build --preset web -j "$jobs" --target bundle
  # The same script copies the finished bundle, refusing a folder that holds other things.
  cmake -DFROM="$(pwd)/build/web/bundle" -DTO="$(realpath -m "$bundle")" -P cmake/WebBundle.cmake
  echo "The bundle is in $bundle: copy the folder's contents to any static web host."
  exit 0
fi

cmake --build --preset web -j "$jobs"
host=127.0.0.1
if [[ "$lan" == 1 ]]; then
  host=$(hostname -I 2>/dev/null | awk '{print $1}')
  if [[ -z "$host" ]]; then
    echo "play --web --lan: this machine has no network address (hostname -I shows none)" >&2
    exit 1
  fi
  echo "Serving on the local network: open the address below on a phone on the same network."
  echo "Plain http outside 127.0.0.1 plays, but installing and offline play need https"
  echo "(a static host gives it: see web/README.md)."
fi
echo "Serving the web build; open the address below (Ctrl+C stops):"
exec python3 web/serve.py build/web --port "$port" --host "$host"
