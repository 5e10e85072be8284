#!/usr/bin/env bash
# The desktop program's start-up under Xvfb (Mesa llvmpipe): 10 runs of
# "kivo-studio --exit-after-first-frame", timed by hyperfine, from exec to
# the first frame on screen (the start gate is released before it). Fails
# when the mean reaches 2.5 s or a log or engine hand-shake 100 ms.
#   bench/gui/startup.sh [build folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
program="$build/app/kivo-studio"
[ -x "$program" ] || { echo "startup.sh: build kivo-studio first ($program)" >&2; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe QT_QPA_PLATFORM=xcb

xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  set -euo pipefail
  program=$1; json=$2
  hyperfine --runs 10 --warmup 1 --export-json "$json" "$program --exit-after-first-frame" >&2
  # One more run for the hand-shake figures the program prints.
  "$program" --exit-after-first-frame
' _ "$program" "$home/startup.json" | tee "$home/figures.txt"

mean=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"])' "$home/startup.json")
read -r _ first _ gate _ logms _ enginems < "$home/figures.txt"
echo "mean ${mean} s; first frame ${first} ms; gate ${gate} ms; log ${logms} ms; engine ${enginems} ms"
python3 - "$mean" "$logms" "$enginems" <<'PY'
import sys
mean, log_ms, engine_ms = float(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
ok = mean < 2.5 and log_ms < 100 and engine_ms < 100
print("within budget" if ok else "over budget (mean < 2.5 s, hand-shakes < 100 ms)")
sys.exit(0 if ok else 1)
PY
