#!/usr/bin/env bash
# The user data dialog: entering and storing the user's data, the start-up
# message that shows them at the next start, and the dialog filled from them.
# Usage: user_data.sh <path to Skicco> <artifact folder>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2" user_data

dir=$work/start
mkdir -p "$dir"
# The date picker keeps its preset date, 1999/06/01.
user='Kiss Bela\r\nkiss@pelda.hu\r\n1999/06/01\r\nFo utca 1\r\n1234'
line='V 100 300 400 300 clBlack 3\r\n'

# Types a text into a field of the user data dialog (window coordinates).
type_into() {
  click_in "$dlg" "$1" "$2"
  xdotool type --delay 30 "$3"
  sleep 0.1
}

if start_app "$dir"; then
  main_click 112 662   # "Felhasználói Adatok Megadása"
  if dlg=$(wait_window '^Felhasználó Adatok$'); then
    sleep 0.3
    focus_window "$dlg"
    type_into 188 27 "Kiss Bela"
    type_into 188 64 "kiss@pelda.hu"
    type_into 188 144 "Fo utca 1"
    type_into 188 184 "1234"
    sleep 0.2
    screenshot user-data-dialog
    click_in "$dlg" 197 224   # "Adatok Rögzítése"
    confirm_message user-data-message
    wait_no_window '^Felhasználó Adatok$' || fail "the user data dialog stayed open"
    check_file "$dir/FelhAdatok.txt" "$user\r\n\r\n" "FelhAdatok.txt after saving the data"
  else
    fail "the user data dialog did not open; visible windows:"
    visible_windows
  fi
  # The autosave file starts with the user's data from now on.
  main_drag 100 300 400 300
  wait_file "$dir/utolso_allapot.txt" "$user\r\n\r\n$line" "autosave with the user data"
  stop_app
fi

# The next start shows the stored user in a message box before the main
# window; the main window comes after it is confirmed.
xdotool mousemove 1300 850
start_app "$dir" nowait
if box=$(wait_window '^Skicco$'); then
  if xdotool search --onlyvisible --name '^Skicco - Akt' >/dev/null 2>&1; then
    fail "the main window was shown before the start-up message was confirmed"
  fi
  confirm_message user-data-startup-message
  if wait_main; then
    screenshot user-data-second-start
    # The picture comes back at the first mouse movement after 500 ms.
    sleep 0.5
    move_in "$MAIN" 600 500
    move_in "$MAIN" 610 505
    if ! seen=$(wait_pixel $((MX + 250)) $((MY + 300)) 000000); then
      fail "the picture did not come back (pixel $seen)"
    fi
    # The dialog is filled from the stored data: "Adatok Rögzítése" is
    # enabled at once and stores the same data with the current picture.
    main_click 112 662   # now "Felhasználói Adatok Módosítása"
    if dlg=$(wait_window '^Felhasználó Adatok$'); then
      sleep 0.3
      screenshot user-data-dialog-filled
      focus_window "$dlg"
      click_in "$dlg" 197 224
      confirm_message user-data-message-again
      check_file "$dir/FelhAdatok.txt" "$user\r\n\r\n$line" \
        "FelhAdatok.txt stored again from the filled dialog"
    else
      fail "the user data dialog did not open again; visible windows:"
      visible_windows
    fi
    stop_app
  fi
else
  fail "no start-up message box appeared; visible windows:"
  visible_windows
fi

e2e_finish
