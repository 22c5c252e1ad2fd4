#!/usr/bin/env bash
# Start-up time of Skicco against a bare Qt window built the same way
# (Release, same compiler, same Qt), under Xvfb without a window manager:
# from the moment the process is started until its main window is mapped
# and viewable (xdotool search --onlyvisible), which Qt does when it shows
# the window and paints it for the first time. Each program is started
# ROUNDS times, alternating, each time in a fresh empty folder; the medians
# are compared with the budget of 1.5 times the bare window.
#
# Usage: bench/startup.sh [--record] [build folder] [:display]
#   --record  writes the figures into bench/README.md
#   :display  the X display the Xvfb is started on (it must be free); by
#             default the first free one from :150 to :199
# Environment: ROUNDS (default 15).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
record=0
build_arg=""
display=""
for arg in "$@"; do
  case "$arg" in
    --record) record=1 ;;
    :*)
      [[ "$arg" =~ ^:[0-9]+$ ]] || { echo "startup: $arg is no X display (:number)" >&2; exit 2; }
      display=$arg
      ;;
    *)
      [ -z "$build_arg" ] || { echo "startup: one build folder only" >&2; exit 2; }
      build_arg=$arg
      ;;
  esac
done
build=$(realpath -m "${build_arg:-$root/build-bench}")
rounds=${ROUNDS:-15}

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "startup: $tool is missing" >&2; exit 1; }
done

display_free() { [ ! -e "/tmp/.X11-unix/X$1" ] && [ ! -e "/tmp/.X$1-lock" ]; }
if [ -n "$display" ]; then
  display_free "${display#:}" || { echo "startup: X display $display is in use" >&2; exit 1; }
else
  for n in $(seq 150 199); do
    if display_free "$n"; then
      display=":$n"
      break
    fi
  done
  [ -n "$display" ] || { echo "startup: no free X display" >&2; exit 1; }
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSKICCO_BENCH=ON -DSKICCO_TESTS=OFF >/dev/null
cmake --build "$build" --target Skicco bare_qt_window >/dev/null

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 1 50); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

# Milliseconds from starting the program to its window being viewable.
measure() {
  local program=$1 title=$2 dir
  dir=$(mktemp -d "$work/run.XXXXXX")
  local start now
  start=$(date +%s%N)
  (cd "$dir" && exec "$program") >"$dir/log" 2>&1 &
  app_pid=$!
  for _ in $(seq 1 4000); do
    if xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; then
      now=$(date +%s%N)
      kill "$app_pid" 2>/dev/null || true
      wait "$app_pid" 2>/dev/null || true
      app_pid=""
      echo $(((now - start) / 1000000))
      return 0
    fi
  done
  echo "startup: $program showed no window" >&2
  cat "$dir/log" >&2
  exit 1
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# One unmeasured start of each warms the file cache.
measure "$build/bench/bare_qt_window" '^Bare Qt window$' >/dev/null
measure "$build/Skicco" '^Skicco - Akt' >/dev/null
bare=()
skicco=()
for _ in $(seq 1 "$rounds"); do
  bare+=("$(measure "$build/bench/bare_qt_window" '^Bare Qt window$')")
  skicco+=("$(measure "$build/Skicco" '^Skicco - Akt')")
done
bare_median=$(printf '%s\n' "${bare[@]}" | median)
skicco_median=$(printf '%s\n' "${skicco[@]}" | median)
ratio=$(awk -v s="$skicco_median" -v b="$bare_median" 'BEGIN {printf "%.2f", s / b}')
verdict=$(awk -v r="$ratio" 'BEGIN {print (r < 1.5) ? "within" : "over"}')

summary="bare Qt window ${bare_median} ms, Skicco ${skicco_median} ms (medians of ${rounds}), ratio ${ratio}: ${verdict} the budget of 1.5"
echo "startup: $summary"
echo "startup: bare ${bare[*]}"
echo "startup: skicco ${skicco[*]}"

if [ "$record" = 1 ]; then
  readme="$root/bench/README.md"
  block=$(cat <<EOF
<!-- startup:begin -->
Measured $(date -u +%Y-%m-%d) with \`bash bench/startup.sh --record\`: ${summary}.

| program | start to viewable window, ms (each start) |
|---|---|
| bare Qt window | ${bare[*]} |
| Skicco | ${skicco[*]} |
<!-- startup:end -->
EOF
)
  BLOCK="$block" python3 - "$readme" <<'PY'
import os, re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
new = re.sub(r"<!-- startup:begin -->.*?<!-- startup:end -->", lambda _: os.environ["BLOCK"],
             text, flags=re.S)
open(path, "w", encoding="utf-8").write(new)
PY
  echo "startup: recorded in bench/README.md"
fi
