#!/usr/bin/env bash
# Saving a picture into a subfolder with "Mentés", clearing it, and loading
# it back with "Betöltés".
# Usage: save_load.sh <path to Skicco> <artifact folder>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2" save_load

dir=$work/start
mkdir -p "$dir/rajzok"
# A file the load dialog's "*.txt" mask leaves out; it would sort first.
printf 'V 1 1 2 2 clRed 1\r\n' >"$dir/rajzok/a_jegyzet.dat"
header='\r\n\r\n\r\n\r\n0\r\n\r\n'
picture='V 100 150 300 190 clBlack 3\r\nK 700 300 50 clBlack 3\r\n'

if start_app "$dir"; then
  main_drag 100 150 300 190
  main_click 231 60    # "Kör": radius 50
  main_drag 700 300 730 340
  wait_file "$dir/utolso_allapot.txt" "$header$picture" "autosave of the picture"

  main_click 261 662   # "Mentés"
  if save=$(wait_window '^Rajz Elmentése$'); then
    sleep 0.3
    # The folder list (8, 35, 705 x 455 at the dialog's size 1000 x 600).
    open_first_subfolder "$save" 8 35 705 455
    focus_window "$save"
    click_in "$save" 300 526  # the name field
    xdotool type --delay 30 kep1
    sleep 0.2
    screenshot save-dialog
    click_in "$save" 792 527  # its "Mentés"
    confirm_message save-message
    wait_no_window '^Rajz Elmentése$' || fail "the save dialog stayed open"
    check_file "$dir/rajzok/kep1.txt" "$header$picture" "the saved drawing"
    [ -e "$dir/kep1.txt" ] && fail "the drawing was saved into the start folder too"
  else
    fail "\"Mentés\" did not open the save dialog; visible windows:"
    visible_windows
  fi

  main_click 907 662   # "Kép Törlése"
  wait_file "$dir/utolso_allapot.txt" "$header" "autosave after Kép Törlése"
  if ! seen=$(wait_pixel $((MX + 200)) $((MY + 170)) FFFFFF); then
    fail "the line is still drawn after Kép Törlése ($seen)"
  fi

  main_click 354 662   # "Betöltés"
  if load=$(wait_window '^Rajz Betoltese$'); then
    sleep 0.3
    # The folder list (8, 35, 765 x 455) and the file list (815, 35): its
    # rows are 15 high.
    open_first_subfolder "$load" 8 35 765 455
    click_in "$load" 860 44     # the first file listed: kep1.txt
    sleep 0.2
    screenshot load-dialog
    click_in "$load" 700 527    # "Rajz Betöltése (*.txt)"
    wait_no_window '^Rajz Betoltese$' || fail "the load dialog stayed open"
    wait_file "$dir/utolso_allapot.txt" "$header$picture" "autosave after loading kep1.txt"
    if ! seen=$(wait_pixel $((MX + 200)) $((MY + 170)) 000000); then
      fail "the loaded line is not drawn (pixel $seen)"
    fi
    screenshot save-load-result
  else
    fail "\"Betöltés\" did not open the load dialog; visible windows:"
    visible_windows
  fi
  check_file "$dir/rajzok/kep1.txt" "$header$picture" "the saved drawing after loading it"
  stop_app
fi

e2e_finish
