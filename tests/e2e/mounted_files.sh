#!/usr/bin/env bash
# Saves where a mount is in the way: the autosave file bound over from
# elsewhere (a single file bind-mounted, as container set-ups do) is written
# where it is bound, without an error box; a drawing with a second hard link
# on a nearly full small disk, saved over with a bigger picture, gives an
# error box and stays byte for byte as it was, under both its names.
# Needs root; the mounts live in a mount namespace of the scenario's own, in
# which the whole scenario (the program included) runs, so that none is
# seen outside or outlives it.
# Usage: mounted_files.sh <path to Skicco> <artifact folder>
if [ -z "${SKICCO_E2E_OWN_MOUNTS:-}" ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "e2e mounted_files: mounting needs root; skipped"
    exit 77
  fi
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "e2e mounted_files: no mount namespace of its own can be had here; skipped"
    exit 77
  fi
  SKICCO_E2E_OWN_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2" mounted_files

# What is mounted goes before the work folder is removed.
mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" 2>/dev/null
  done
  mounted=()
}
trap 'unmount_all; e2e_cleanup' EXIT

# mount_on <mount point> <mount arguments...>
mount_on() {
  local point=$1
  shift
  if ! mount "$@" "$point"; then
    echo "e2e $scenario: mount $* $point failed; skipped"
    exit 77
  fi
  mounted+=("$point")
}

header='\r\n\r\n\r\n\r\n0\r\n\r\n'
line1='V 100 150 300 190 clBlack 3\r\n'

# Waits past the start's half second, then moves over the drawing: the
# deferred restore runs.
move_to_restore() {
  sleep 0.6
  move_in "$MAIN" 600 400
  move_in "$MAIN" 610 405
}

# 1. The autosave file of the start folder is a file from elsewhere, bound
#    over it: it cannot be renamed over, so a drawn line is written into it
#    in place, and the file bound there holds it.
dir=$work/bound
mkdir -p "$dir" "$work/elsewhere"
: >"$work/elsewhere/allapot.txt"
: >"$dir/utolso_allapot.txt"
mount_on "$dir/utolso_allapot.txt" --bind "$work/elsewhere/allapot.txt"
if start_app "$dir"; then
  move_to_restore
  main_drag 100 150 300 190
  wait_file "$work/elsewhere/allapot.txt" "$header$line1" "the autosave, seen where it is bound from"
  sleep 0.3
  if box=$(find_window '^Skicco$'); then
    fail "the autosave into the bound file showed an error box"
    screenshot bound-error
    focus_window "$box"
    xdotool key Return
  fi
  screenshot bound-line
  [ "$(ls -A "$dir" | sort | tr '\n' ' ')" = "torolt_kepernyo.txt utolso_allapot.txt " ] ||
    fail "unexpected files in the start folder: $(ls -A "$dir" | tr '\n' ' ')"
  stop_app
fi
unmount_all

# 2. A drawing with a second hard link on a small disk with no room left,
#    saved over with "Mentés" with a picture bigger than the room the old
#    one took: the error box comes, and the drawing stays as it was under
#    both its names. The picture, restored from the previous run's
#    autosave, is 200 lines.
dir=$work/start
mkdir -p "$dir/lemez"
mount_on "$dir/lemez" -t tmpfs -o size=64k skicco-e2e
printf "$header$line1" >"$dir/lemez/rajz.txt"
ln "$dir/lemez/rajz.txt" "$dir/lemez/masolat.txt"
cp "$dir/lemez/rajz.txt" "$work/rajz-before"
dd if=/dev/zero of="$dir/lemez/tolto" bs=4k >/dev/null 2>&1  # fills the disk
picture=""
for i in $(seq 0 199); do
  picture+="V $((100 + 4 * i)) 150 $((100 + 4 * i)) 400 clBlack 3\r\n"
done
printf "$header$picture" >"$dir/utolso_allapot.txt"
[ "$(stat -c %s "$dir/utolso_allapot.txt")" -gt 4096 ] ||
  fail "the picture is not bigger than one page of the small disk"
if start_app "$dir"; then
  move_to_restore
  if ! seen=$(wait_pixel $((MX + 100)) $((MY + 300)) 000000); then
    fail "the previous picture was not restored (pixel $seen)"
  fi
  main_click 261 662   # "Mentés"
  if save=$(wait_window '^Rajz Elmentése$'); then
    sleep 0.3
    focus_window "$save"
    click_in "$save" 300 526  # the name field
    xdotool type --delay 30 lemez/rajz
    click_in "$save" 792 527  # its "Mentés"
    confirm_message full-overwrite-question Confirm
    confirm_message full-disk-error
    find_window '^Rajz Elmentése$' >/dev/null ||
      fail "the save dialog closed although the save failed"
    for name in rajz.txt masolat.txt; do
      cmp -s "$work/rajz-before" "$dir/lemez/$name" ||
        fail "$name changed: $(stat -c %s "$dir/lemez/$name") bytes now, $(stat -c %s "$work/rajz-before") before"
    done
    [ "$(stat -c %i "$dir/lemez/rajz.txt")" = "$(stat -c %i "$dir/lemez/masolat.txt")" ] ||
      fail "rajz.txt and masolat.txt are no longer one file"
    [ "$(ls -A "$dir/lemez" | sort | tr '\n' ' ')" = "masolat.txt rajz.txt tolto " ] ||
      fail "unexpected files on the small disk: $(ls -A "$dir/lemez" | tr '\n' ' ')"
  else
    fail "\"Mentés\" did not open the save dialog; visible windows:"
    visible_windows
  fi
  screenshot full-disk-dialog
  stop_app
fi
unmount_all

e2e_finish
