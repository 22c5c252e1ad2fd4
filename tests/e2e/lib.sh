# Shared helpers of the end-to-end scenarios: the real Skicco under a private
# Xvfb, driven with xdotool. A scenario script sources this file, calls
#   e2e_init <path to Skicco> <artifact folder> <scenario name>
# and ends with e2e_finish. Exit 77 means skipped (no X server to be had).
#
# Under a bare Xvfb there is no window manager: every window opens at 0,0
# without a frame, so window coordinates are client coordinates, and the
# keyboard focus goes where `xdotool windowfocus` puts it.

set -uo pipefail
# The windows are found by their Hungarian titles and accented text is typed:
# xdotool needs a UTF-8 locale for both, whatever the caller's locale is.
export LC_ALL=C.UTF-8

E2E_TIMEOUT=${E2E_TIMEOUT:-10}   # seconds to wait for any one window or file

e2e_init() {
  skicco=$(realpath -- "$1")
  artifacts=$(realpath -m -- "$2")
  scenario=$3
  mkdir -p "$artifacts"

  for tool in Xvfb xdotool xwininfo import convert cmp realpath; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "e2e $scenario: $tool is missing; skipped"
      exit 77
    fi
  done
  if [ ! -x "$skicco" ]; then
    echo "e2e $scenario: no program at $skicco"
    exit 1
  fi

  work=$(mktemp -d)
  xvfb_pid=""
  app_pid=""
  app_runs=0
  failures=0
  trap e2e_cleanup EXIT
  trap 'exit 1' HUP INT TERM

  # Xvfb picks a free display itself and writes its number to fd 3, so
  # scenarios run side by side never share a display. Without -noreset the
  # server resets whenever its last client (an xdotool call) disconnects, and
  # a program connecting during that reset is refused.
  Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local n=""
  for _ in $(seq 1 100); do
    n=$(head -n 1 "$work/display" 2>/dev/null)
    [ -n "$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$n" ]; then
    echo "e2e $scenario: Xvfb did not start; skipped"
    cat "$work/xvfb.log"
    exit 77
  fi
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.05
  done
  if ! xdotool getmouselocation >/dev/null 2>&1; then
    echo "e2e $scenario: the X server on $DISPLAY does not answer; skipped"
    exit 77
  fi

  unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
  export QT_QPA_PLATFORM=xcb
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  # Leak reports of the sanitized build: only named third-party leaks are
  # suppressed; anything else lands in the program's log and fails the check.
  if [ -z "${LSAN_OPTIONS:-}" ]; then
    export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp:print_suppressions=0"
  fi
}

e2e_cleanup() {
  [ -n "${app_pid:-}" ] && kill -9 "$app_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

fail() {
  echo "e2e $scenario FAIL: $*"
  failures=$((failures + 1))
}

# Ends the scenario: every run of the program must have printed nothing.
e2e_finish() {
  local log
  for log in "$work"/app-*.log; do
    [ -e "$log" ] || continue
    if [ -s "$log" ]; then
      fail "the program printed on the terminal ($(basename "$log")):"
      cat "$log"
    fi
  done
  if [ "$failures" -ne 0 ]; then
    echo "e2e $scenario: $failures failure(s); screenshots in $artifacts"
    exit 1
  fi
  echo "e2e $scenario: all checks passed; screenshots in $artifacts"
  exit 0
}

# ------------------------------------------------------------------ windows

# Whether a window is a popup (override-redirect: menus, combo lists) or a
# normal top-level window.
window_kind() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null)
  if [[ $info == *"Override Redirect State: yes"* ]]; then
    echo popup
  else
    echo normal
  fi
}

# The id of the first visible window whose name matches the regular
# expression and whose kind is the given one (normal unless told).
find_window() {
  local regex=$1 kind=${2:-normal} id
  for id in $(xdotool search --onlyvisible --name "$regex" 2>/dev/null); do
    if [ "$kind" = any ] || [ "$(window_kind "$id")" = "$kind" ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# Prints the id of the first visible window whose name matches the regular
# expression (and kind: normal, popup or any), waiting up to E2E_TIMEOUT
# seconds; prints nothing on timeout.
wait_window() {
  local regex=$1 kind=${2:-normal}
  for _ in $(seq 1 $((E2E_TIMEOUT * 20))); do
    find_window "$regex" "$kind" && return 0
    # A program that has ended opens no more windows.
    [ -n "${app_pid:-}" ] && ! kill -0 "$app_pid" 2>/dev/null && return 1
    sleep 0.05
  done
  return 1
}

# Waits until no visible window matches the regular expression (and kind).
wait_no_window() {
  local regex=$1 kind=${2:-normal}
  for _ in $(seq 1 $((E2E_TIMEOUT * 20))); do
    find_window "$regex" "$kind" >/dev/null || return 0
    sleep 0.05
  done
  return 1
}

# Opens the context menu with a right click at the main window's point and
# chooses an item with the keys given (Up, Down...) and Return. Under the
# pointer the menu's first item may already be highlighted.
context_menu() {
  local x=$1 y=$2 shot=$3 key
  shift 3
  move_in "$MAIN" "$x" "$y"
  xdotool click 3
  if ! wait_window '' popup >/dev/null; then
    fail "no context menu appeared at $x,$y; visible windows:"
    visible_windows
    return 1
  fi
  sleep 0.2
  screenshot "$shot"
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.1
  done
  xdotool key Return
  wait_no_window '' popup || fail "the context menu stayed open"
}

# Names of the visible windows, for failure reports.
visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    printf '  %s %s "%s"\n' "$id" "$(window_kind "$id")" "$(xdotool getwindowname "$id" 2>/dev/null)"
  done
}

# Sets WX, WY, WW, WH to a window's place and size.
window_geometry() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
}

# Gives a window the keyboard focus, so that plain `xdotool key` and
# `xdotool type` reach it.
focus_window() {
  timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null ||
    fail "the window $1 did not take the keyboard focus"
  sleep 0.1
}

# Waits for the message box (caption "Skicco", or the given one), saves a
# screenshot of it, and answers it with Enter. Fails when no box came or it
# stayed.
confirm_message() {
  local shot=$1 caption=${2:-Skicco} box
  if ! box=$(wait_window "^$caption\$"); then
    fail "no message box \"$caption\" appeared; visible windows:"
    visible_windows
    return 1
  fi
  sleep 0.3
  screenshot "$shot"
  focus_window "$box"
  xdotool key Return
  if ! wait_no_window "^$caption\$"; then
    fail "the message box \"$caption\" did not close on Enter"
    return 1
  fi
  return 0
}

# ------------------------------------------------------------------ program

# Starts Skicco in a folder, waits for its main window and sets MAIN and
# the main window's place (MX, MY) and size (MW, MH). With "nowait" it only
# starts the program (for a start-up message box before the main window).
start_app() {
  local dir=$1 mode=${2:-wait}
  app_runs=$((app_runs + 1))
  app_log="$work/app-$app_runs.log"
  (cd "$dir" && exec "$skicco") >"$app_log" 2>&1 &
  app_pid=$!
  [ "$mode" = nowait ] && return 0
  wait_main
}

wait_main() {
  if ! MAIN=$(wait_window '^Skicco - Akt'); then
    fail "the main window did not appear; visible windows:"
    visible_windows
    cat "$app_log"
    return 1
  fi
  # The first paint comes after mapping.
  sleep 0.3
  window_geometry "$MAIN"
  MX=$WX MY=$WY MW=$WW MH=$WH
  return 0
}

# Closes the program with its own title bar's close box and waits for it to
# end (so that the sanitizers' exit checks run); kills it if it stays.
stop_app() {
  [ -n "$app_pid" ] || return 0
  if kill -0 "$app_pid" 2>/dev/null && [ -n "${MAIN:-}" ]; then
    main_click $((MW - 23)) 11
  fi
  local ended=""
  for _ in $(seq 1 $((E2E_TIMEOUT * 20))); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      ended=yes
      break
    fi
    sleep 0.05
  done
  if [ -z "$ended" ]; then
    fail "the program did not end on its close box; visible windows:"
    visible_windows
    kill -9 "$app_pid" 2>/dev/null
  fi
  wait "$app_pid" 2>/dev/null
  local rc=$?
  [ -n "$ended" ] && [ "$rc" -ne 0 ] && fail "the program ended with status $rc"
  app_pid=""
  MAIN=""
}

# ------------------------------------------------------------------ mouse

# Moves the pointer to a window's point (client coordinates).
move_in() {
  local id=$1 x=$2 y=$3
  window_geometry "$id"
  xdotool mousemove --sync $((WX + x)) $((WY + y)) 2>/dev/null ||
    xdotool mousemove $((WX + x)) $((WY + y))
  sleep 0.05
}

# Clicks (button 1 unless given) at a window's point.
click_in() {
  local id=$1 x=$2 y=$3 button=${4:-1}
  move_in "$id" "$x" "$y"
  sleep 0.1
  xdotool click "$button"
  sleep 0.2
}

double_click_in() {
  move_in "$1" "$2" "$3"
  sleep 0.1
  xdotool click --repeat 2 --delay 80 1
  sleep 0.3
}

main_click() { click_in "$MAIN" "$@"; }

# Drags with the left button on the main window from (x1, y1) to (x2, y2)
# through a few points between.
main_drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 step
  move_in "$MAIN" "$x1" "$y1"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.05
  for step in 1 2 3 4; do
    xdotool mousemove --sync $((MX + x1 + (x2 - x1) * step / 4)) \
      $((MY + y1 + (y2 - y1) * step / 4))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}

# ------------------------------------------------------------------ checks

screenshot() {
  import -window root "$artifacts/$1.png" 2>/dev/null ||
    fail "no screenshot $1.png could be taken"
}

# The colour (RRGGBB) of a screen pixel, from a fresh screenshot.
screen_pixel() {
  import -window root -crop "1x1+$1+$2" +repage -depth 8 "$work/pixel.png" 2>/dev/null &&
    convert "$work/pixel.png" -format '%[hex:p{0,0}]' info: 2>/dev/null | cut -c1-6
}

# Waits until the screen pixel has the colour; prints the last colour seen.
wait_pixel() {
  local x=$1 y=$2 want=$3 seen=""
  for _ in $(seq 1 $((E2E_TIMEOUT * 4))); do
    seen=$(screen_pixel "$x" "$y")
    [ "$seen" = "$want" ] && return 0
    sleep 0.2
  done
  echo "$seen"
  return 1
}

# Compares a file with the bytes that printf makes of the format; on a
# difference prints both, control characters shown.
check_file() {
  local file=$1 format=$2 label=$3
  printf "$format" >"$work/expected"
  if [ ! -f "$file" ]; then
    fail "$label: $file does not exist"
    return 1
  fi
  if ! cmp -s "$work/expected" "$file"; then
    fail "$label: $(basename "$file") differs; expected:"
    cat -A "$work/expected"
    echo "--- seen:"
    cat -A "$file"
    return 1
  fi
  return 0
}

# Waits until a file holds the bytes that printf makes of the format, then
# checks it (the program writes after the event that caused it).
wait_file() {
  local file=$1 format=$2
  printf "$format" >"$work/expected"
  for _ in $(seq 1 $((E2E_TIMEOUT * 20))); do
    cmp -s "$work/expected" "$file" 2>/dev/null && break
    sleep 0.05
  done
  check_file "$@"
}

# A list's highlighted row: scans a screen column from y to y + h - 1 and
# prints the first and last y of the first run that is not white. The
# column should lie right of the items' texts.
highlighted_row() {
  local x=$1 y=$2 h=$3
  import -window root -crop "1x$h+$x+$y" +repage -depth 8 "$work/column.png" 2>/dev/null || return 1
  convert "$work/column.png" txt:"$work/column.txt" 2>/dev/null || return 1
  awk -F'[,:]' -v top="$y" '
    /^#/ || done { next }
    {
      white = index($0, "#FFFFFF") > 0
      if (!white && first == "") first = top + $2
      if (!white && first != "") last = top + $2
      if (white && first != "") done = 1
    }
    END { if (first == "") exit 1; print first, last }' "$work/column.txt"
}

# Double-clicks the folder list row just below the highlighted one (the
# folder shown): its first subfolder. The list's place is given in the
# window's coordinates: left, top, width, height.
open_first_subfolder() {
  local id=$1 left=$2 top=$3 width=$4 height=$5 rows first last
  window_geometry "$id"
  if ! rows=$(highlighted_row $((WX + left + width - 20)) $((WY + top + 2)) $((height - 4))); then
    fail "no highlighted row in the folder list"
    return 1
  fi
  read -r first last <<<"$rows"
  local row_height=$((last - first + 1))
  if [ "$row_height" -lt 8 ] || [ "$row_height" -gt 60 ]; then
    fail "the folder list's highlighted row looks wrong: y $first to $last"
    return 1
  fi
  double_click_in "$id" $((left + 80)) $((last + 1 + row_height / 2 - WY))
  # The folder opened is the one shown now: its row is the highlighted one.
  local now=""
  for _ in $(seq 1 $((E2E_TIMEOUT * 4))); do
    now=$(highlighted_row $((WX + left + width - 20)) $((WY + top + 2)) $((height - 4)))
    [ "${now%% *}" = $((last + 1)) ] && return 0
    sleep 0.25
  done
  fail "the double click did not open the subfolder (highlighted row was y $rows, now y $now)"
  return 1
}
