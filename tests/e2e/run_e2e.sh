#!/usr/bin/env bash
# End-to-end test: the real Skicco under a real X server (Xvfb), driven with
# xdotool. Usage: run_e2e.sh <path to Skicco> <artifact folder>
# Exits 77 (reported as skipped) when no X server can be had.
set -uo pipefail

skicco=$1
artifacts=$2
mkdir -p "$artifacts"

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "e2e: $tool is missing; skipped"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
if [ -z "$display" ]; then
  echo "e2e: no free X display; skipped"
  exit 77
fi
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 1 50); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done
if ! xdotool getmouselocation >/dev/null 2>&1; then
  echo "e2e: Xvfb did not start; skipped"
  cat "$work/xvfb.log"
  exit 77
fi
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

failures=0
fail() {
  echo "e2e FAIL: $*"
  failures=$((failures + 1))
}

# Starts Skicco in the given folder and waits for its main window; sets
# app_pid and win.
start_skicco() {
  local dir=$1
  (cd "$dir" && exec "$skicco") >"$work/app.log" 2>&1 &
  app_pid=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name '^Skicco - Akt' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    fail "the main window did not appear"
    cat "$work/app.log"
    return 1
  fi
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$win")"
}

stop_skicco() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

# Client point (x, y) of the main window to screen coordinates.
click_at() {
  xdotool mousemove --sync $((X + $1)) $((Y + $2))
  sleep 0.2
  xdotool click 1
  sleep 0.5
}

drag() {
  xdotool mousemove --sync $((X + $1)) $((Y + $2))
  sleep 0.1
  xdotool mousedown 1
  for step in 1 2 3 4; do
    xdotool mousemove --sync $((X + $1 + ($3 - $1) * step / 4)) $((Y + $2 + ($4 - $2) * step / 4))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}

# 1. First start in an empty folder: two empty state files, no user data file.
first=$work/first
mkdir -p "$first"
if start_skicco "$first"; then
  for f in torolt_kepernyo.txt utolso_allapot.txt; do
    if [ ! -f "$first/$f" ]; then
      fail "$f was not created"
    elif [ -s "$first/$f" ]; then
      fail "$f is not empty"
    fi
  done
  [ -e "$first/FelhAdatok.txt" ] && fail "FelhAdatok.txt was created"
  stop_skicco
fi

# 2. A prepared backup brought back with "Kép Visszaállítása": the autosave
#    file then holds exactly its shapes under the current (empty) user data.
second=$work/second
mkdir -p "$second"
printf 'Valaki Más\r\nv@m.hu\r\n2000/01/01\r\nUtca 1\r\n1111\r\n\r\nV 10 100 300 120 clred 3\r\nK 500 300 80 $0000A5FF 5\r\nT 600 150 800 250 255 2\r\nR 300 400 60 clBlue 4\r\n' >"$second/torolt_kepernyo.txt"
if start_skicco "$second"; then
  # "Kép Visszaállítása": right-aligned, 40 from the right, 21 above the bottom.
  click_at $((WIDTH - 103 - 40 + 50)) $((HEIGHT - 25 - 21 + 12))
  expected=$(printf '\r\n\r\n\r\n\r\n0\r\n\r\nV 10 100 300 120 clRed 3\r\nT 600 150 800 250 clRed 2\r\nK 500 300 80 $0000A5FF 5\r\nR 300 400 60 clBlue 4\r\n' | od -c)
  actual=$(od -c <"$second/utolso_allapot.txt")
  [ "$expected" = "$actual" ] || fail "utolso_allapot.txt after the restore: $(cat -A "$second/utolso_allapot.txt")"

  # Draw a line and a rectangle; each release appends one shape line.
  click_at $((105 + 37)) $((48 + 12))   # "Téglalap"
  drag 150 450 350 600
  lines=$(grep -c '^[VTKR] ' "$second/utolso_allapot.txt")
  [ "$lines" = "5" ] || fail "expected 5 shape lines after a drag, got $lines"
  import -window root "$artifacts/main-window.png" 2>/dev/null || fail "no screenshot"
  stop_skicco
fi

if [ -s "$work/app.log" ]; then
  echo "e2e: the program printed:"
  cat "$work/app.log"
  fail "the program printed on the terminal"
fi

if [ "$failures" -ne 0 ]; then
  echo "e2e: $failures failure(s)"
  exit 1
fi
echo "e2e: all checks passed; screenshot in $artifacts/main-window.png"
exit 0
