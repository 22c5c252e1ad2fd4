#!/usr/bin/env bash
# The deferred restore of the previous run's picture: tried once when the
# autosave file cannot be read, and started only by a real movement of the
# pointer, never by a click with the pointer held still since the start.
# Usage: restore.sh <path to Skicco> <artifact folder>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2" restore

header='\r\n\r\n\r\n\r\n0\r\n\r\n'

# 1. An autosave file that cannot be read (a FIFO): the first movement over
#    the drawing after half a second shows one error box, later movements
#    show none, and a line drawn afterwards is kept and autosaved (written
#    through the FIFO to the reader that waits there; it stays a FIFO).
fifo=$work/fifo
mkdir -p "$fifo"
mkfifo "$fifo/utolso_allapot.txt"
# Bounded, so that a reader left waiting cannot hold up the clean-up.
timeout $((E2E_TIMEOUT * 6)) cat "$fifo/utolso_allapot.txt" >"$work/fifo-read" &
reader_pid=$!
xdotool mousemove 1300 850
if start_app "$fifo"; then
  sleep 0.6
  move_in "$MAIN" 600 400
  move_in "$MAIN" 610 405
  confirm_message restore-unreadable-error
  for x in 620 630 640 650 660; do
    move_in "$MAIN" "$x" 410
  done
  sleep 0.5
  if box=$(find_window '^Skicco$'); then
    fail "a second error box appeared at the next movements"
    screenshot restore-second-error
    focus_window "$box"
    xdotool key Return
  fi
  main_drag 100 150 300 190
  if ! seen=$(wait_pixel $((MX + 200)) $((MY + 170)) 000000); then
    fail "the line drawn after the failed restore is not on the screen (pixel $seen)"
  fi
  wait_file "$work/fifo-read" "${header}V 100 150 300 190 clBlack 3\r\n" \
    "autosave of the line drawn after the failed restore"
  [ -p "$fifo/utolso_allapot.txt" ] || fail "the autosave FIFO was replaced"
  find_window '^Skicco$' >/dev/null && fail "an error box came with the drawing"
  screenshot restore-unreadable-line
  stop_app
fi
kill "$reader_pid" 2>/dev/null
wait "$reader_pid" 2>/dev/null

# 2. A previous picture, and the pointer resting on its line from before the
#    start: a right click there after a second opens no menu and restores
#    nothing; the next real movement brings the picture back.
previous=$work/previous
mkdir -p "$previous"
old="${header}V 100 150 300 190 clRed 3\r\n"
printf "$old" >"$previous/utolso_allapot.txt"
# Under a bare X server the main window opens at 0,0.
xdotool mousemove 200 170
if start_app "$previous"; then
  if [ "$MX" != 0 ] || [ "$MY" != 0 ]; then
    fail "the main window opened at $MX,$MY, not under the resting pointer"
  fi
  sleep 1.2
  xdotool click 3
  sleep 0.5
  if find_window '' popup >/dev/null; then
    fail "a right click without a movement opened the context menu"
    screenshot restore-click-menu
    xdotool key Escape
    wait_no_window '' popup
  fi
  check_file "$previous/utolso_allapot.txt" "$old" "autosave after the click"
  px=$(screen_pixel $((MX + 200)) $((MY + 170)))
  [ "$px" = FFFFFF ] || fail "the click brought the previous picture back ($px)"
  screenshot restore-after-click
  move_in "$MAIN" 600 400
  move_in "$MAIN" 610 405
  if ! seen=$(wait_pixel $((MX + 200)) $((MY + 170)) FF0000); then
    fail "the previous picture did not come back at the movement (pixel $seen)"
  fi
  check_file "$previous/utolso_allapot.txt" "$old" "autosave after the restore"
  screenshot restore-after-move
  stop_app
fi

e2e_finish
