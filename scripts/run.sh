#!/usr/bin/env bash
# Builds the release preset, writes the sample data set if it is missing, and starts Tolvan on it.
# Until the application's main window exists, the sample drawing is rendered to sample/plan.png instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release
sample_dir=sample
if [ ! -e "$sample_dir/plan.grf" ]; then
    build/release/tools/tolvan-sample --out "$sample_dir"
fi
if [ -x build/release/Tolvan/shell/tolvan ]; then
    exec build/release/Tolvan/shell/tolvan "$sample_dir/plan.grf"
fi
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    build/release/tools/tolvan-render "$sample_dir/plan.grf" --out "$sample_dir/plan.png" --size 1600x1200 \
        --support "$sample_dir"
echo "The application's window is not part of this build yet; the sample drawing is in $sample_dir/plan.png."
