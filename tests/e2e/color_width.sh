#!/usr/bin/env bash
# The shape's own width through the context menu's "Szín/Szélesség" dialog.
# Usage: color_width.sh <path to Skicco> <artifact folder>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2" color_width

dir=$work/start
mkdir -p "$dir"
header='\r\n\r\n\r\n\r\n0\r\n\r\n'

if start_app "$dir"; then
  # "Vonal" is the tool at start.
  main_drag 100 300 400 300
  wait_file "$dir/utolso_allapot.txt" "${header}V 100 300 400 300 clBlack 3\r\n" \
    "autosave after drawing a line"
  # 5 pixels beside the line's middle: outside a 3 wide line.
  px=$(screen_pixel $((MX + 250)) $((MY + 305)))
  [ "$px" = FFFFFF ] || fail "beside the 3 wide line is not white ($px)"

  # The context menu on the line; "Szín/Szélesség" is its first item: two Ups
  # reach it whether or not it is highlighted at first.
  context_menu 250 300 color-width-menu Up Up
  if dlg=$(wait_window '^Szín/Szélesség Módosítása$'); then
    sleep 0.3
    focus_window "$dlg"
    # The width field: select all and type the new width.
    click_in "$dlg" 76 50
    xdotool key ctrl+a
    xdotool type --delay 50 12
    sleep 0.3
    screenshot color-width-dialog
    click_in "$dlg" 53 114   # "Ok"
    wait_no_window '^Szín/Szélesség Módosítása$' ||
      fail "the colour and width dialog stayed open after Ok"
    wait_file "$dir/utolso_allapot.txt" "${header}V 100 300 400 300 clBlack 12\r\n" \
      "autosave after setting the width 12"
    if ! seen=$(wait_pixel $((MX + 250)) $((MY + 305)) 000000); then
      fail "the line is not drawn 12 wide (pixel beside it: $seen)"
    fi
    # The main window's width field is not the shape's: a new line is 3 wide.
    main_drag 100 500 400 500
    wait_file "$dir/utolso_allapot.txt" \
      "${header}V 100 300 400 300 clBlack 12\r\nV 100 500 400 500 clBlack 3\r\n" \
      "autosave after a second line"
    screenshot color-width-result
  else
    fail "\"Szín/Szélesség\" did not open its dialog; visible windows:"
    visible_windows
  fi
  stop_app
fi

e2e_finish
