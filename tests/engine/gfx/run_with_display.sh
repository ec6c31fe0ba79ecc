#!/usr/bin/env bash
# Runs a GL test or benchmark binary: directly when a display is set, else under a
# virtual X server when xvfb-run exists. Without either the binary runs as is, and
# its GL tests skip themselves.
set -euo pipefail
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}"
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x2048x24" "$@"
fi
exec "$@"
