#!/usr/bin/env bash
# ./play --web [--port N]: builds the browser version (emscripten, the "web" preset) and
# serves build/web/ on 127.0.0.1, printing the address to open. Ctrl+C stops it.
# A phone on the same network cannot reach 127.0.0.1; forward the port to test on one.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
while (($#)); do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "play --web: unknown option $1 (try --port N)" >&2; exit 2 ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || ((port > 65535)); then
  echo "play --web: the port must be a number from 0 to 65535, not '$port'" >&2
  exit 2
fi

FACESLING_WEB=1 ./scripts/install-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "${FACESLING_JOBS:-$(nproc)}"
echo "Serving the web build; open the address below (Ctrl+C stops):"
exec python3 web/serve.py build/web --port "$port"
