#!/usr/bin/env bash
# Configures and builds into build/: the targets named (e.g. morvith), else everything.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
# -l keeps a busy machine from being swamped; on an idle one it changes nothing.
cmake --build build "${targets[@]}" -- -l "$(nproc)"
