#!/usr/bin/env bash
# Saves where a mount is in the way: the autosave file bound over from
# elsewhere (a single file bind-mounted, as container set-ups do) is written
# where it is bound, without an error box, also when the start folder is
# read-only or full; a drawing with a second hard link on a nearly full
# small disk (tmpfs, and ext2, which cannot reserve room), saved over with a
# bigger picture, gives an error box and stays byte for byte as it was,
# under both its names.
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
#    over it: no file renamed over it could replace it, so a drawn line is
#    written into it in place, and the file bound there holds it. The start
#    folder is writable, read-only (a container's read-only root with the
#    state files bound in), or a full disk; no temporary file is asked of
#    it.
# Usage: bound_autosave writable|read-only|full
bound_autosave() {
  local kind=$1 box expected
  local dir=$work/bound-$kind elsewhere=$work/elsewhere-$kind
  mkdir -p "$dir" "$elsewhere"
  : >"$elsewhere/allapot.txt"
  : >"$elsewhere/torolt.txt"
  case $kind in
    writable)
      expected="torolt_kepernyo.txt utolso_allapot.txt " ;;
    read-only)
      # Both state files are there before the folder turns read-only; the
      # backup is bound in too, as the program writes it at "Kép Törlése".
      : >"$dir/utolso_allapot.txt"
      : >"$dir/torolt_kepernyo.txt"
      mount_on "$dir" --bind "$dir"
      mount -o remount,bind,ro "$dir" ||
        { echo "e2e $scenario: no read-only bind mount; skipped"; exit 77; }
      mount_on "$dir/torolt_kepernyo.txt" --bind "$elsewhere/torolt.txt"
      expected="torolt_kepernyo.txt utolso_allapot.txt " ;;
    full)
      mount_on "$dir" -t tmpfs -o size=64k skicco-e2e
      : >"$dir/torolt_kepernyo.txt"
      dd if=/dev/zero of="$dir/tolto" bs=4k >/dev/null 2>&1  # fills the disk
      expected="tolto torolt_kepernyo.txt utolso_allapot.txt " ;;
  esac
  [ -e "$dir/utolso_allapot.txt" ] || : >"$dir/utolso_allapot.txt"
  mount_on "$dir/utolso_allapot.txt" --bind "$elsewhere/allapot.txt"
  if start_app "$dir"; then
    move_to_restore
    main_drag 100 150 300 190
    wait_file "$elsewhere/allapot.txt" "$header$line1" "the autosave ($kind folder), seen where it is bound from"
    sleep 0.3
    if box=$(find_window '^Skicco$'); then
      fail "the autosave into the bound file ($kind folder) showed an error box"
      screenshot "bound-$kind-error"
      focus_window "$box"
      xdotool key Return
    fi
    screenshot "bound-$kind-line"
    [ "$(ls -A "$dir" | sort | tr '\n' ' ')" = "$expected" ] ||
      fail "unexpected files in the $kind start folder: $(ls -A "$dir" | tr '\n' ' ')"
    stop_app
  fi
  unmount_all
}
bound_autosave writable
bound_autosave read-only
bound_autosave full

# 2. A drawing with a second hard link on a small disk with no room left,
#    saved over with "Mentés" with a picture bigger than the room the old
#    one took: the error box comes, and the drawing stays as it was under
#    both its names. The picture, restored from the previous run's
#    autosave, is 200 lines. The disk is a tmpfs, or an ext2 image, which
#    cannot reserve the room beyond the old end; the drawing there is 200
#    circles, more than a page, so that an overwrite of its start would
#    show.
# Usage: full_disk_save tmpfs|ext2 <lines of the drawing on the disk>
full_disk_save() {
  local kind=$1 lines=$2 save name drawing=$header i
  local dir=$work/start-$kind
  mkdir -p "$dir/lemez"
  case $kind in
    tmpfs)
      mount_on "$dir/lemez" -t tmpfs -o size=64k skicco-e2e ;;
    ext2)
      if ! command -v mkfs.ext2 >/dev/null 2>&1; then
        echo "e2e $scenario: mkfs.ext2 is missing; skipped"
        exit 77
      fi
      truncate -s 4M "$work/ext2.img"
      mkfs.ext2 -q -F -b 1024 "$work/ext2.img" || fail "mkfs.ext2 failed"
      # A loop device that goes with its mount.
      mount_on "$dir/lemez" -o loop "$work/ext2.img"
      rmdir "$dir/lemez/lost+found" ;;
  esac
  for i in $(seq 1 "$lines"); do
    drawing+="K $((100 + i)) 200 30 clRed 2\r\n"
  done
  printf "$drawing" >"$dir/lemez/rajz.txt"
  ln "$dir/lemez/rajz.txt" "$dir/lemez/masolat.txt"
  cp "$dir/lemez/rajz.txt" "$work/rajz-before"
  # Fills the disk, up to its last block of 1 KiB.
  dd if=/dev/zero of="$dir/lemez/tolto" bs=1k >/dev/null 2>&1
  picture=""
  for i in $(seq 0 199); do
    picture+="V $((100 + 4 * i)) 150 $((100 + 4 * i)) 400 clBlack 3\r\n"
  done
  printf "$header$picture" >"$dir/utolso_allapot.txt"
  [ "$(stat -c %s "$dir/utolso_allapot.txt")" -gt "$(stat -c %s "$work/rajz-before")" ] &&
    [ "$(stat -c %s "$dir/utolso_allapot.txt")" -gt 4096 ] ||
    fail "the picture is not bigger than the drawing and than one page of the small disk"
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
      confirm_message "full-$kind-overwrite-question" Confirm
      confirm_message "full-$kind-disk-error"
      find_window '^Rajz Elmentése$' >/dev/null ||
        fail "the save dialog closed although the save failed ($kind)"
      for name in rajz.txt masolat.txt; do
        cmp -s "$work/rajz-before" "$dir/lemez/$name" ||
          fail "$name changed on $kind: $(stat -c %s "$dir/lemez/$name") bytes now, $(stat -c %s "$work/rajz-before") before"
      done
      [ "$(stat -c %i "$dir/lemez/rajz.txt")" = "$(stat -c %i "$dir/lemez/masolat.txt")" ] ||
        fail "rajz.txt and masolat.txt are no longer one file ($kind)"
      [ "$(ls -A "$dir/lemez" | sort | tr '\n' ' ')" = "masolat.txt rajz.txt tolto " ] ||
        fail "unexpected files on the small $kind disk: $(ls -A "$dir/lemez" | tr '\n' ' ')"
    else
      fail "\"Mentés\" did not open the save dialog; visible windows:"
      visible_windows
    fi
    screenshot "full-$kind-dialog"
    stop_app
  fi
  unmount_all
}
full_disk_save tmpfs 1
full_disk_save ext2 200

e2e_finish
