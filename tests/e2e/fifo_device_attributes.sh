#!/usr/bin/env bash
# Saves over what is not a plain file, and over files with extended
# attributes: a FIFO or a device is written through and stays what it was
# (a FIFO without a reader gives an error box, and the program goes on), and
# a replaced file keeps its attributes and its ACL.
# Usage: fifo_device_attributes.sh <path to Skicco> <artifact folder>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2" fifo_device_attributes

for tool in setfattr getfattr setfacl getfacl mkfifo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "e2e $scenario: $tool is missing; skipped"
    exit 77
  fi
done

header='\r\n\r\n\r\n\r\n0\r\n\r\n'
line1='V 100 150 300 190 clBlack 3\r\n'
line2='V 100 250 300 290 clBlack 3\r\n'
reader_pid=""
stop_reader() {
  [ -n "$reader_pid" ] && kill "$reader_pid" 2>/dev/null
  wait "$reader_pid" 2>/dev/null
  reader_pid=""
}

# Waits past the start's half second, then moves over the drawing: the
# deferred restore runs.
move_to_restore() {
  sleep 0.6
  move_in "$MAIN" 600 400
  move_in "$MAIN" 610 405
}

# Whether the path (links followed) is a FIFO, and its link is still a link.
check_fifo() {
  [ -L "$1" ] || fail "$1 is no longer a symbolic link"
  [ -p "$1" ] || fail "$1 is no longer a FIFO: $(stat -L -c %F "$1" 2>&1)"
}

# 1. The autosave file a link to a FIFO. Without a reader the autosave of a
#    drawn line fails at once with an error box; the program goes on, and
#    with a reader the next autosave goes through the FIFO to it.
dir=$work/fifo
mkdir -p "$dir" "$work/pipes"
mkfifo "$work/pipes/cso"
ln -s ../pipes/cso "$dir/utolso_allapot.txt"
if start_app "$dir"; then
  move_to_restore
  confirm_message fifo-restore-error  # a FIFO is no picture to read
  main_drag 100 150 300 190
  confirm_message fifo-no-reader-error
  check_fifo "$dir/utolso_allapot.txt"
  # Bounded, so that a reader left waiting cannot hold up the clean-up.
  timeout $((E2E_TIMEOUT * 6)) cat "$work/pipes/cso" >"$work/fifo-read" &
  reader_pid=$!
  sleep 0.3
  main_drag 100 250 300 290
  wait_file "$work/fifo-read" "$header$line1$line2" "what the autosave wrote through the FIFO"
  find_window '^Skicco$' >/dev/null && fail "an error box came with a reader on the FIFO"
  screenshot fifo-written
  stop_reader
  check_fifo "$dir/utolso_allapot.txt"
  stop_app
fi

# 2. The autosave file a link to a null device: drawing writes through it
#    without any box, and it stays the device. Root gets a null device of
#    the test's own, so that a fault can never replace the system's; another
#    user cannot replace /dev/null and links to it.
dir=$work/device
mkdir -p "$dir"
device=/dev/null
if [ "$(id -u)" = 0 ]; then
  device=$work/null
  mknod -m 666 "$device" c 1 3 || device=""
fi
if [ -z "$device" ]; then
  fail "no null device of the test's own could be made"
else
  ln -s "$device" "$dir/utolso_allapot.txt"
  before=$(stat -L -c '%F %t:%T %i' "$dir/utolso_allapot.txt")
  if start_app "$dir"; then
    move_to_restore
    confirm_message device-restore-error  # a device is no picture to read
    main_drag 100 150 300 190
    sleep 0.5
    if box=$(find_window '^Skicco$'); then
      fail "writing through the device showed an error box"
      screenshot device-error
      focus_window "$box"
      xdotool key Return
    fi
    after=$(stat -L -c '%F %t:%T %i' "$dir/utolso_allapot.txt")
    [ "$after" = "$before" ] || fail "the device changed: $before -> $after"
    [ -L "$dir/utolso_allapot.txt" ] || fail "the autosave link is no longer a link"
    [ "$(ls -A "$dir" | sort | tr '\n' ' ')" = "torolt_kepernyo.txt utolso_allapot.txt " ] ||
      fail "unexpected files beside the link: $(ls -A "$dir" | tr '\n' ' ')"
    stop_app
  fi
fi

# 3. Files with attributes: the autosave file and a drawing saved over with
#    "Mentés" (after the overwrite question) keep a user attribute and an
#    ACL entry for another user, and are still replaced by a renamed
#    temporary file. A FIFO picked as the drawing's name gives an error box
#    and stays a FIFO.
dir=$work/attributes
mkdir -p "$dir"
: >"$dir/utolso_allapot.txt"
printf "$header" >"$dir/rajz.txt"
mkfifo "$dir/cso.txt"
for f in utolso_allapot.txt rajz.txt; do
  setfattr -n user.skicco.megjegyzes -v kollegaval "$dir/$f"
  setfacl -m u:1234:rw- "$dir/$f"
done
attributes() {
  getfattr -d -m - --absolute-names "$1" 2>/dev/null | sed 1d
  getfacl -c -n "$1" 2>/dev/null
}
autosave_before=$(attributes "$dir/utolso_allapot.txt")
drawing_before=$(attributes "$dir/rajz.txt")
drawing_inode=$(stat -c %i "$dir/rajz.txt")
case "$drawing_before" in
  *user.skicco.megjegyzes*user:1234:rw-*) ;;
  *) fail "the attributes could not be set up: $drawing_before" ;;
esac
if start_app "$dir"; then
  move_to_restore
  main_drag 100 150 300 190
  wait_file "$dir/utolso_allapot.txt" "$header$line1" "the autosave"
  [ "$(attributes "$dir/utolso_allapot.txt")" = "$autosave_before" ] ||
    fail "the autosave lost its attributes: $(attributes "$dir/utolso_allapot.txt")"

  main_click 261 662   # "Mentés"
  if save=$(wait_window '^Rajz Elmentése$'); then
    sleep 0.3
    focus_window "$save"
    click_in "$save" 300 526  # the name field
    xdotool type --delay 30 rajz
    click_in "$save" 792 527  # its "Mentés"
    confirm_message overwrite-question Confirm  # Enter takes its default answer
    wait_no_window '^Rajz Elmentése$' || fail "the save dialog stayed open"
    check_file "$dir/rajz.txt" "$header$line1" "the drawing saved over rajz.txt"
    [ "$(attributes "$dir/rajz.txt")" = "$drawing_before" ] ||
      fail "rajz.txt lost its attributes: $(attributes "$dir/rajz.txt")"
    [ "$(stat -c %i "$dir/rajz.txt")" != "$drawing_inode" ] ||
      fail "rajz.txt was rewritten in place, not replaced"

    main_click 261 662   # "Mentés" again, now onto the FIFO
    if save=$(wait_window '^Rajz Elmentése$'); then
      sleep 0.3
      focus_window "$save"
      click_in "$save" 300 526
      xdotool key ctrl+a
      xdotool type --delay 30 cso
      click_in "$save" 792 527
      confirm_message fifo-overwrite-question Confirm
      confirm_message fifo-save-error
      find_window '^Rajz Elmentése$' >/dev/null ||
        fail "the save dialog closed although the save failed"
      [ -p "$dir/cso.txt" ] || fail "cso.txt is no longer a FIFO"
    else
      fail "the second \"Mentés\" did not open the save dialog"
    fi
  else
    fail "\"Mentés\" did not open the save dialog; visible windows:"
    visible_windows
  fi
  screenshot attributes-saved
  stop_app
fi

e2e_finish
