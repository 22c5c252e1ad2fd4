#!/usr/bin/env bash
# Drawing with the mouse: one shape of each kind, deleting one through the
# context menu, and the picture coming back at the next start.
# Usage: drawing.sh <path to Skicco> <artifact folder>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2" drawing

dir=$work/start
mkdir -p "$dir"
header='\r\n\r\n\r\n\r\n0\r\n\r\n'
line='V 100 150 300 190 clBlack 3\r\n'
rect='T 400 150 600 260 clBlack 3\r\n'
circle='K 800 250 100 clBlack 3\r\n'
rhombus='R 300 450 80 clBlack 3\r\n'

if start_app "$dir"; then
  main_click 54 60     # "Vonal"
  main_drag 100 150 300 190
  main_click 142 60    # "Téglalap"
  main_drag 400 150 600 260
  main_click 231 60    # "Kör": radius 100 (a 60, 80 drag)
  main_drag 800 250 860 330
  main_click 320 60    # "Rombusz": half diagonal 80
  main_drag 300 450 380 470
  wait_file "$dir/utolso_allapot.txt" "$header$line$rect$circle$rhombus" \
    "autosave after four drags"
  caption=$(xdotool getwindowname "$MAIN")
  [ "$caption" = "Skicco - Aktív: Rombusz rajzolás" ] ||
    fail "main window caption after choosing Rombusz: \"$caption\""
  screenshot drawing-four-shapes

  # The context menu on the rectangle's top edge; "Törlés" is its last item,
  # which Up reaches whether or not the first item is highlighted.
  context_menu 500 150 drawing-context-menu Up
  wait_file "$dir/utolso_allapot.txt" "$header$line$circle$rhombus" \
    "autosave after deleting the rectangle"
  # The rectangle's edge is white again; the line is still black.
  if ! seen=$(wait_pixel $((MX + 500)) $((MY + 150)) FFFFFF); then
    fail "the deleted rectangle's edge is still drawn ($seen)"
  fi
  px=$(screen_pixel $((MX + 200)) $((MY + 170)))
  [ "$px" = 000000 ] || fail "the line is not drawn after the deletion ($px)"
  screenshot drawing-after-delete
  stop_app
fi

# Started again in the same folder, with the pointer outside the window: the
# picture stays away until the mouse moves over the window after 500 ms.
xdotool mousemove 1300 850
if start_app "$dir"; then
  px=$(screen_pixel $((MX + 200)) $((MY + 170)))
  [ "$px" = FFFFFF ] || fail "the picture was drawn before any mouse movement ($px)"
  sleep 0.5
  move_in "$MAIN" 600 560
  move_in "$MAIN" 610 565
  if ! seen=$(wait_pixel $((MX + 200)) $((MY + 170)) 000000); then
    fail "the line did not come back at the mouse movement (pixel $seen)"
  fi
  if ! seen=$(wait_pixel $((MX + 800)) $((MY + 150)) 000000); then
    fail "the circle did not come back at the mouse movement (pixel $seen)"
  fi
  screenshot drawing-restored
  # "Kép Törlése" keeps the picture it clears in the backup file.
  main_click 907 662
  wait_file "$dir/torolt_kepernyo.txt" "$header$line$circle$rhombus" \
    "backup written by Kép Törlése after the restore"
  check_file "$dir/utolso_allapot.txt" "$header" "autosave after Kép Törlése"
  screenshot drawing-cleared
  stop_app
fi

e2e_finish
