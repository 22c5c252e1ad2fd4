#!/usr/bin/env bash
# The first start in an empty folder, and a prepared backup brought back with
# "Kép Visszaállítása".
# Usage: first_start.sh <path to Skicco> <artifact folder>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$1" "$2" first_start

# 1. First start in an empty folder: two empty state files, no user data file.
first=$work/first
mkdir -p "$first"
if start_app "$first"; then
  if [ "$MW" != 1118 ] || [ "$MH" != 696 ]; then
    fail "the main window is ${MW}x$MH, not 1118x696"
  fi
  for f in torolt_kepernyo.txt utolso_allapot.txt; do
    check_file "$first/$f" '' "$f at the first start"
  done
  [ -e "$first/FelhAdatok.txt" ] && fail "FelhAdatok.txt was created"
  screenshot first-start
  stop_app
fi

# 2. A prepared backup brought back with "Kép Visszaállítása": the autosave
#    file then holds exactly its shapes under the current (empty) user data.
#    The start removes the temporary file that a write of an ended process
#    left there and has not touched for a quarter of an hour; it keeps one
#    whose writer (this script) still runs, and one of an ended writer that
#    was written a minute ago.
second=$work/second
mkdir -p "$second"
true & ended=$!
wait "$ended"
stale=".skicco-$ended-0123456789ab.tmp"
young=".skicco-$ended-aZ09xY.tmp"
running=".skicco-$$-0123456789ab.tmp"
printf 'partial' >"$second/$stale"
printf 'partial' >"$second/$young"
printf 'partial' >"$second/$running"
touch -d '15 minutes ago' "$second/$stale" "$second/$running"
touch -d '1 minute ago' "$second/$young"
printf 'Valaki Más\r\nv@m.hu\r\n2000/01/01\r\nUtca 1\r\n1111\r\n\r\nV 10 100 300 120 clred 3\r\nK 500 300 80 $0000A5FF 5\r\nT 600 150 800 250 255 2\r\nR 300 400 60 clBlue 4\r\n' >"$second/torolt_kepernyo.txt"
restored='\r\n\r\n\r\n\r\n0\r\n\r\nV 10 100 300 120 clRed 3\r\nT 600 150 800 250 clRed 2\r\nK 500 300 80 $0000A5FF 5\r\nR 300 400 60 clBlue 4\r\n'
if start_app "$second"; then
  [ -e "$second/$stale" ] && fail "the start left $stale"
  [ -e "$second/$running" ] || fail "the start removed $running"
  [ -e "$second/$young" ] || fail "the start removed $young"
  # The start has cleaned the start folder for this run: the autosaves do
  # not list it again, so a leftover that turns up now stays.
  later=".skicco-$ended-bY18wX.tmp"
  printf 'partial' >"$second/$later"
  touch -d '15 minutes ago' "$second/$later"
  # "Kép Visszaállítása": right-aligned, 40 from the right, 21 above the bottom.
  main_click $((MW - 103 - 40 + 50)) $((MH - 25 - 21 + 12))
  wait_file "$second/utolso_allapot.txt" "$restored" "autosave after Kép Visszaállítása"
  # The circle's rightmost point in orange (FFA500).
  if ! seen=$(wait_pixel $((MX + 580)) $((MY + 300)) FFA500); then
    fail "the restored orange circle is not drawn (pixel $seen)"
  fi

  # A rectangle drag appends its line after the restored rectangle.
  main_click $((105 + 37)) $((48 + 12))   # "Téglalap"
  main_drag 150 450 350 600
  wait_file "$second/utolso_allapot.txt" \
    '\r\n\r\n\r\n\r\n0\r\n\r\nV 10 100 300 120 clRed 3\r\nT 600 150 800 250 clRed 2\r\nT 150 450 350 600 clBlack 3\r\nK 500 300 80 $0000A5FF 5\r\nR 300 400 60 clBlue 4\r\n' \
    "autosave after a rectangle drag"
  [ -e "$second/$later" ] || fail "an autosave removed $later"
  screenshot main-window
  stop_app
fi

e2e_finish
