#!/usr/bin/env bash
# Builds the release preset, writes the sample data set if it is missing, and starts Tolvan on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release
sample_dir=sample
if [ -x build/release/tools/tolvan-sample ] && [ ! -e "$sample_dir/plan.grf" ]; then
    build/release/tools/tolvan-sample --out "$sample_dir"
fi
if [ -x build/release/Tolvan/shell/tolvan ]; then
    exec build/release/Tolvan/shell/tolvan "$sample_dir/plan.grf"
fi
echo "Built everything; the application itself is not part of this build yet."
