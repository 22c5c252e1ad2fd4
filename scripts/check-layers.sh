#!/usr/bin/env bash
# Fails when an #include of the program's own code points against the
# direction of the layers:
#   app -> editor -> dialogs -> model -> platform
# A folder may include its own headers and those of the folders after it;
# model/ also includes no Qt header (it knows no windows). An include is taken
# the way the compiler finds it, whatever its spelling: "platform/core/Errors.h",
# "../editor/Skicco.h" (relative to the including file), <editor/Skicco.h>.
# Usage: check-layers.sh [source tree] (default: the one holding this script).
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

# model/ and the window part of platform/ share a rank: neither includes the
# other.
layers=(app editor dialogs model platform/qt platform/core)
declare -A rank=([app]=0 [editor]=1 [dialogs]=2 [model]=3 [platform/qt]=3 [platform/core]=4)
# The layer a path lies in: its first folder, or its first two under platform/.
layer_of() {
  case "$1" in
    platform/*) layer=${1#platform/}; layer=platform/${layer%%/*} ;;
    *) layer=${1%%/*} ;;
  esac
}

# The file an include names, relative to the tree: a quoted name is looked up
# beside the including file first, then (as an angle-bracket one) from the top
# of the tree, where the build's include path starts.
# Sets `included`: path with its "." and ".." steps taken.
normalise() {
  local part
  local -a parts=()
  local IFS=/
  for part in $1; do
    case "$part" in
      '' | .) ;;
      ..) [ "${#parts[@]}" -gt 0 ] && unset 'parts[${#parts[@]}-1]' || parts+=(..) ;;
      *) parts+=("$part") ;;
    esac
  done
  included="${parts[*]}"
}
resolve() {
  local file=$1 spelling=$2 target=$3
  local dir=${file%/*}
  if [ "$spelling" = '"' ] && { [[ $target == ../* || $target == ./* ]] || [ -e "$dir/$target" ]; }; then
    normalise "$dir/$target"
  else
    normalise "$target"
  fi
}

bad=0
for from in "${layers[@]}"; do
  [ -d "$from" ] || continue
  from_rank=${rank[$from]}
  while IFS=: read -r file line spelling target; do
    resolve "$file" "$spelling" "$target"
    layer_of "$included"
    to=$layer
    to_rank=
    [ -n "$to" ] && to_rank=${rank[$to]:-}
    if [ -n "$to_rank" ] && [ "$to" != "$from" ] && [ "$to_rank" -le "$from_rank" ]; then
      echo "layers: $file:$line includes $target ($from may not include $to)"
      bad=1
    fi
  done < <(grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]+"|<[^>]+>)' "$from" \
             | sed -E 's/^([^:]+):([0-9]+):[^"<]*(["<])([^">]+)[">]$/\1:\2:\3:\4/')
done
while IFS= read -r hit; do
  echo "layers: $hit (model/ includes no Qt header)"
  bad=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q' model platform/core 2>/dev/null || true)

if [ "$bad" -ne 0 ]; then
  echo "layers: includes point against app -> editor -> dialogs -> model -> platform"
  exit 1
fi
echo "layers: every include follows app -> editor -> dialogs -> model -> platform"
