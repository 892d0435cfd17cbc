#!/usr/bin/env bash
# Starts the application under a virtual screen and saves a picture of it after a pause.
# Usage: scripts/screenshot.sh OUT.png [seconds] [settings-dir]
# Uses xwd, xwdtopnm and pnmtopng (x11-apps, netpbm).
set -euo pipefail
out=$(realpath -m "$1"); wait_s=${2:-5}; cfg=${3:-}
cd "$(dirname "$0")/.."
[ -n "$cfg" ] && export XDG_CONFIG_HOME="$cfg" XDG_DATA_HOME="$cfg/data"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
  build/src/morvith & pid=\$!
  sleep $wait_s
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > '$out'
  kill \$pid 2>/dev/null || true
  wait \$pid 2>/dev/null || true
" || true
