#!/usr/bin/env bash
# Builds everything with the given preset (default: asan) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-asan}
bash scripts/setup.sh
extra=()
[ "${CI:-}" = "true" ] && extra+=(-DTOLVAN_WERROR=ON)
cmake --preset "$preset" "${extra[@]}"
cmake --build --preset "$preset"
ctest --preset "$preset"
