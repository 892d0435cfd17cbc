#!/usr/bin/env bash
# Installs what is missing, builds the application alone (no tests, no benchmarks), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh morvith
exec build/src/morvith "$@"
