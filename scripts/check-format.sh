#!/usr/bin/env bash
# Lists the C++ files under engine/ game/ tests/ tools/ bench/ that differ from the
# repository's .clang-format (clang-format 14, as Debian 12 ships it) and exits 1 when
# there are any. --warn-only prints the same list and exits 0.
# Usage: scripts/check-format.sh [--warn-only]
set -euo pipefail
cd "$(dirname "$0")/.."

warn_only=0
[[ "${1:-}" == "--warn-only" ]] && warn_only=1

format=""
for candidate in clang-format-14 clang-format; do
  if command -v "${candidate}" >/dev/null 2>&1 &&
      "${candidate}" --version | grep -q "version 14\."; then
    format=${candidate}
    break
  fi
done
if [[ -z "${format}" ]]; then
  echo "check-format: clang-format 14 not found (Debian package clang-format-14)" >&2
  exit 1
fi

# Found on disk (a checkout need not be a git clone); installed npm packages are not ours.
mapfile -t files < <(find engine game tests tools bench -name node_modules -prune -o \
  -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort)
differing=()
for f in "${files[@]}"; do
  if ! "${format}" --dry-run --Werror "${f}" >/dev/null 2>&1; then
    differing+=("${f}")
  fi
done

if ((${#differing[@]} == 0)); then
  echo "check-format: all ${#files[@]} files match .clang-format"
  exit 0
fi
echo "check-format: ${#differing[@]} of ${#files[@]} files differ from .clang-format" \
  "(clang-format -i FILE fixes one):" >&2
printf '  %s\n' "${differing[@]}" >&2
((warn_only)) && exit 0
exit 1
