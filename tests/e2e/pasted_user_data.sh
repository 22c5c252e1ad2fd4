#!/usr/bin/env bash
# Texts pasted into the user data dialog with line breaks and a Ctrl-Z in them
# (with Ctrl+V, and with the middle button from the selection) come into its
# fields as one line each, and a cleaned paste is one undo step, so the stored
# user data and the autosave that starts with them keep their lines: the next
# start announces the data without an error box and brings the drawing back.
# Usage: pasted_user_data.sh <path to Skicco> <artifact folder>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if ! command -v xclip >/dev/null 2>&1; then
  echo "e2e pasted_user_data: xclip is missing; skipped"
  exit 77
fi
e2e_init "$1" "$2" pasted_user_data

dir=$work/start
mkdir -p "$dir"
# The date picker keeps its preset date, 1999/06/01.
user='Kiss J\303\241nos\r\nkiss@pelda.hu\r\n1999/06/01\r\nF\305\221 utca 1 2. emelet\r\n1234'
line='V 100 300 400 300 clBlack 3\r\n'

# Pastes the bytes that printf makes of the format into a field of the user
# data dialog (window coordinates): with Ctrl+V from the clipboard, or with
# "primary" as the fourth argument, with the middle button from the
# selection. xclip owns the clipboard or the selection until the paste is
# done.
paste_into() {
  local x=$1 y=$2 format=$3 selection=${4:-clipboard} owner owned=""
  printf "$format" >"$work/clip"
  xclip -quiet -selection "$selection" -target UTF8_STRING -in "$work/clip" >/dev/null 2>&1 &
  owner=$!
  for _ in $(seq 1 $((E2E_TIMEOUT * 20))); do
    if xclip -selection "$selection" -target UTF8_STRING -out 2>/dev/null |
      cmp -s - "$work/clip"; then
      owned=yes
      break
    fi
    sleep 0.05
  done
  [ -n "$owned" ] || fail "xclip did not take the $selection for \"$format\""
  if [ "$selection" = primary ]; then
    click_in "$dlg" "$x" "$y" 2
  else
    click_in "$dlg" "$x" "$y"
    xdotool key ctrl+v
  fi
  sleep 0.3
  kill "$owner" 2>/dev/null
  wait "$owner" 2>/dev/null
}

if start_app "$dir"; then
  main_click 112 662   # "Felhasználói Adatok Megadása"
  if dlg=$(wait_window '^Felhasználó Adatok$'); then
    sleep 0.3
    focus_window "$dlg"
    # "Kiss" typed, a wrong paste taken back with Ctrl-Z, the right one.
    click_in "$dlg" 188 27
    xdotool type --delay 30 "Kiss"
    paste_into 188 27 '\r\nRossz'
    xdotool key ctrl+z
    sleep 0.2
    paste_into 188 27 '\r\nJ\303\241nos'
    paste_into 188 64 'kiss@pelda.hu\032'
    paste_into 188 144 'F\305\221 utca 1\n2. emelet' primary
    click_in "$dlg" 188 184
    xdotool type --delay 30 "1234"
    sleep 0.2
    screenshot pasted-user-data-dialog
    click_in "$dlg" 197 224   # "Adatok Rögzítése"
    confirm_message pasted-user-data-message
    wait_no_window '^Felhasználó Adatok$' || fail "the user data dialog stayed open"
    check_file "$dir/FelhAdatok.txt" "$user\r\n\r\n" "FelhAdatok.txt after saving the pasted data"
  else
    fail "the user data dialog did not open; visible windows:"
    visible_windows
  fi
  main_drag 100 300 400 300
  wait_file "$dir/utolso_allapot.txt" "$user\r\n\r\n$line" "autosave with the pasted user data"
  stop_app
fi

# The next start: the start-up message and no other box; the line comes back
# at the first mouse movement.
xdotool mousemove 1300 850
start_app "$dir" nowait
if wait_window '^Skicco$' >/dev/null; then
  confirm_message pasted-user-data-startup-message
  if wait_main; then
    find_window '^Skicco$' >/dev/null && fail "a second message box came at the start"
    sleep 0.5
    move_in "$MAIN" 600 500
    move_in "$MAIN" 610 505
    if ! seen=$(wait_pixel $((MX + 250)) $((MY + 300)) 000000); then
      fail "the drawing did not come back (pixel $seen)"
    fi
    screenshot pasted-user-data-second-start
    find_window '^Skicco$' >/dev/null && fail "a message box came with the drawing"
    stop_app
  fi
else
  fail "no start-up message box appeared; visible windows:"
  visible_windows
fi

e2e_finish
