#!/usr/bin/env bash
# Checks scripts/check-layers.sh on a copy of the layer folders: the copy as
# it is passes; each planted include below must be refused or let through as
# the table says. Usage: check-layers-test.sh SCRATCH_PARENT (the copy is made
# in a fresh folder there and removed at the end).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${1:?scratch parent folder}/check-layers.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cp -r "$root/app" "$root/editor" "$root/dialogs" "$root/model" "$root/platform" "$scratch/"
check() { bash "$root/scripts/check-layers.sh" "$scratch" >"$scratch/out" 2>&1; }

failed=0
if ! check; then
  echo "FAIL: the unchanged tree is refused"; cat "$scratch/out"; failed=1
fi
rm -f "$scratch/out"

# expected | file the line is added to | the planted line
cases=(
  'refused|model/Shapes.h|#include "../editor/Skicco.h"'
  'refused|model/Shapes.h|#include <editor/Skicco.h>'
  'refused|model/Geometry.cpp|#include "dialogs/WidthField.h"'
  'refused|model/Geometry.cpp|  #  include "../dialogs/WidthField.h"'
  'refused|model/HitTest.cpp|#include <QString>'
  'refused|platform/core/Errors.cpp|#include "../../model/Shapes.h"'
  'refused|platform/core/Errors.cpp|#include "platform/qt/Forms.h"'
  'refused|model/Geometry.cpp|#include "platform/qt/AppText.h"'
  'refused|platform/qt/Forms.cpp|#include "model/Shapes.h"'
  'allowed|platform/qt/Forms.cpp|#include "../core/Errors.h"'
  'refused|platform/core/Errors.cpp|#include <app/ProgramForms.h>'
  'refused|dialogs/WidthField.cpp|#include "./../editor/Skicco.h"'
  'allowed|dialogs/WidthField.cpp|#include "../model/Shapes.h"'
  'allowed|dialogs/WidthField.cpp|#include <platform/core/Errors.h>'
  'allowed|editor/SkiccoMenu.cpp|#include "Skicco.h"'
  'allowed|app/ProgramForms.cpp|#include "../editor/Skicco.h"'
)
for c in "${cases[@]}"; do
  IFS='|' read -r expected file planted <<<"$c"
  cp "$scratch/$file" "$scratch/saved"
  printf '%s\n' "$planted" >>"$scratch/$file"
  if check; then got=allowed; else got=refused; fi
  mv "$scratch/saved" "$scratch/$file"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $file with '$planted': $got, expected $expected"
    cat "$scratch/out"
    failed=1
  fi
  rm -f "$scratch/out"
done
[ "$failed" -eq 0 ] && echo "check-layers: every planted include judged as expected"
exit "$failed"
