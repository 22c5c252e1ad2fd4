#!/usr/bin/env bash
# Fails when an #include of the program's own code points against the
# direction of the layers:
#   app -> editor -> dialogs -> model -> platform
# A folder may include its own headers and those of the folders after it;
# model/ also includes no Qt header (it knows no windows).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

layers=(app editor dialogs model platform)
rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

bad=0
for from in "${layers[@]}"; do
  [ -d "$from" ] || continue
  from_rank=$(rank "$from")
  while IFS=: read -r file line target; do
    to=${target%%/*}
    to_rank=$(rank "$to")
    if [ "$to_rank" -ge 0 ] && [ "$to_rank" -lt "$from_rank" ]; then
      echo "layers: $file:$line includes $target ($from may not include $to)"
      bad=1
    fi
  done < <(grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$from" \
             | sed -E 's/^([^:]+):([0-9]+):.*"([^"]+)"$/\1:\2:\3/')
done
while IFS= read -r hit; do
  echo "layers: $hit (model/ includes no Qt header)"
  bad=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+<Q' model 2>/dev/null || true)

if [ "$bad" -ne 0 ]; then
  echo "layers: includes point against app -> editor -> dialogs -> model -> platform"
  exit 1
fi
echo "layers: every include follows app -> editor -> dialogs -> model -> platform"
