#!/usr/bin/env bash
# A picture holding a shape that cannot be drawn (a circle whose bounds leave
# the 32-bit range) beside a line: the restore, whose redraw autosaves,
# reports it in one box; the resizes after it only repaint the picture and
# open no box, while the box is open or after it.
# Usage: resize_redraw.sh <path to Skicco> <artifact folder>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2" resize_redraw

header='\r\n\r\n\r\n\r\n0\r\n\r\n'
dir=$work/start
mkdir -p "$dir"
picture="${header}V 100 150 300 190 clBlack 3\r\nK 2147483000 10 900 clRed 3\r\n"
printf "$picture" >"$dir/utolso_allapot.txt"

# How many message boxes ("Skicco") are open.
count_boxes() {
  local id n=0
  for id in $(xdotool search --onlyvisible --name '^Skicco$' 2>/dev/null); do
    [ "$(window_kind "$id")" = normal ] && n=$((n + 1))
  done
  echo "$n"
}

# Boxes stacked on one another cannot be answered from here: the program is
# ended instead.
end_with_boxes() {
  screenshot "$1"
  kill -9 "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
  MAIN=""
}

xdotool mousemove 1300 850
if start_app "$dir"; then
  # The first movement after half a second restores the picture; its redraw
  # autosaves and reports the circle once.
  sleep 0.6
  move_in "$MAIN" 600 400
  move_in "$MAIN" 610 405
  if wait_window '^Skicco$' >/dev/null; then
    sleep 0.5
    boxes=$(count_boxes)
    [ "$boxes" -eq 1 ] || fail "the restore opened $boxes boxes, not one"

    # Resizes while the restore's box is open.
    for step in 1 2 3 4; do
      xdotool windowsize "$MAIN" $((MW - 20 * step)) $((MH - 10 * step))
      sleep 0.1
    done
    sleep 0.5
    boxes=$(count_boxes)
    if [ "$boxes" -ne 1 ]; then
      fail "resizes while the restore's box was open left $boxes boxes open"
      end_with_boxes resize-redraw-boxes-during
    fi
  fi
  if [ -n "$app_pid" ]; then
    confirm_message resize-redraw-restore-error
    if ! seen=$(wait_pixel $((MX + 200)) $((MY + 170)) 000000); then
      fail "the restored line is not on the screen (pixel $seen)"
    fi
    check_file "$dir/utolso_allapot.txt" "$picture" "autosave after the restore"

    # Resizes after the box: each redraws the picture, none opens a box.
    for step in 5 6 7 8 9 10 11 12; do
      xdotool windowsize "$MAIN" $((MW - 20 * step)) $((MH - 10 * step))
      sleep 0.1
    done
    sleep 0.5
    screenshot resize-redraw-after-resizes
    boxes=$(count_boxes)
    if [ "$boxes" -ne 0 ]; then
      fail "the resizes after the restore opened $boxes error box(es)"
      end_with_boxes resize-redraw-boxes-after
    fi
  fi
  if [ -n "$app_pid" ]; then
    window_geometry "$MAIN"
    [ "$WW" -eq $((MW - 240)) ] && [ "$WH" -eq $((MH - 120)) ] ||
      fail "the main window was not resized: ${WW}x$WH"
    MW=$WW MH=$WH
    px=$(screen_pixel $((MX + 200)) $((MY + 170)))
    [ "$px" = 000000 ] || fail "the line is not on the screen after the resizes ($px)"
    check_file "$dir/utolso_allapot.txt" "$picture" "autosave after the resizes"
    stop_app
  fi
fi

e2e_finish
