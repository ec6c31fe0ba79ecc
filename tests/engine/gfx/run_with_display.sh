#!/usr/bin/env bash
# Runs a GL test or benchmark binary: directly when a display is set, else under a
# virtual X server when xvfb-run exists. Without either the binary runs as is and its
# GL tests skip themselves, unless FACESLING_REQUIRE_DEVICES=1 (./check, CI): then
# this fails at once, so a run with no render test in it cannot pass.
set -euo pipefail
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}"
if [[ -z "${DISPLAY:-}" ]]; then
  if command -v xvfb-run >/dev/null 2>&1; then
    # Start the free-number search at a number of our own: runs started at the same
    # moment would otherwise race for the same display.
    exec xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1280x2048x24" "$@"
  fi
  if [[ "${FACESLING_REQUIRE_DEVICES:-}" == "1" ]]; then
    echo "run_with_display.sh: no DISPLAY and no xvfb-run, and FACESLING_REQUIRE_DEVICES=1" \
      "asks for every render test to run: install xvfb and xauth (scripts/install-deps.sh)" >&2
    exit 1
  fi
fi
exec "$@"
