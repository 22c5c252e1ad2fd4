#!/usr/bin/env bash
# Checks scripts/check-layer-deps.py on a copy of the program's folders, built
# with Ninja: the copy as it is passes, and each include planted below is
# judged as the table says once the object of the planted file is rebuilt.
# Usage: check-layer-deps-test.sh SCRATCH_PARENT (the copy and its build are
# made in a fresh folder there and removed at the end).
set -euo pipefail
export LC_ALL=C  # the compiler's messages in English
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${1:?scratch parent folder}/check-layer-deps.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
scratch=$(cd "$scratch" && pwd)

tree="$scratch/tree"
build="$tree/build"
mkdir "$tree"
cp -r "$root/app" "$root/editor" "$root/dialogs" "$root/model" "$root/platform" \
      "$root/CMakeLists.txt" "$tree/"
# No build type: no optimisation, no debug information, the quickest compile.
cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DSKICCO_TESTS=OFF >/dev/null

failed=0
# Runs the check on a build; sets `got`: allowed (0), refused (1) or
# "cannot judge" (2), and keeps what it printed in $scratch/out.
check() {
  local status=0
  python3 "$root/scripts/check-layer-deps.py" "$1" >"$scratch/out" 2>&1 || status=$?
  case "$status" in
    0) got=allowed ;; 1) got=refused ;; 2) got="cannot judge" ;; *) got="exit $status" ;;
  esac
}
# expect WHAT OUTCOME [TEXT]: the outcome, and TEXT among the check's lines.
expect() {
  local what=$1 outcome=$2 text=${3:-}
  if [ "$got" != "$outcome" ] || ! grep -qF -- "$text" "$scratch/out"; then
    echo "FAIL: $what: $got, expected $outcome${text:+ naming '$text'}"
    cat "$scratch/out"
    failed=1
  fi
}

# A build the check cannot read is refused, not passed.
check "$scratch"
expect "a folder that is no Ninja build" "cannot judge" "not a Ninja build"
check "$build"
expect "a build not built yet" "cannot judge" "no dependency records"

# The object built from a source file of the copy.
object_of() {
  local object
  object=$(ninja -C "$build" -t targets all | grep -oE "^[^:]*CMakeFiles/[^/]+\.dir/$1\.o:" || true)
  [ -n "$object" ] || { echo "no object of $1 in the copy's build" >&2; exit 1; }
  echo "${object%:}"
}

# A header of Qt's core module, and the copy's own path and folder name, for
# the planted lines that spell out where a header lies.
qt_core=$(grep -oE -- '-isystem [^ ]*/QtCore ' "$build/compile_commands.json" | head -n 1 | cut -d' ' -f2)
qt_core=$(realpath "$qt_core")
name=$(basename "$tree")

# expected outcome | planted file | source of the object rebuilt | the
# planted lines (printf %b: \n is a new line, \\ a backslash). "refused"
# expects the check to name the object's source and the opened header;
# "does not compile" is a refusal by the build itself: the compiler finds no
# such header, as the layer's library does not see Qt's include folders.
cases=(
  # An upper layer's Qt-free header reached from model/ in any spelling.
  'refused dialogs/WidthField.h|model/Geometry.cpp|model/Geometry.cpp|#include "dialogs/WidthField.h"'
  'refused dialogs/WidthField.h|model/Geometry.cpp|model/Geometry.cpp|#define PLANTED_HEADER "../dialogs/WidthField.h"\n#include PLANTED_HEADER'
  'refused dialogs/WidthField.h|model/Geometry.cpp|model/Geometry.cpp|#/**/include "../dialogs/WidthField.h"'
  'refused dialogs/WidthField.h|model/Geometry.cpp|model/Geometry.cpp|#include \\\n"../dialogs/WidthField.h"'
  'refused dialogs/WidthField.h|model/Geometry.cpp|model/Geometry.cpp|#include "@TREE@/dialogs/WidthField.h"'
  'refused dialogs/WidthField.h|model/Geometry.cpp|model/Geometry.cpp|#include "../../@NAME@/dialogs/WidthField.h"'
  'refused dialogs/SaveFileName.h|model/Shapes.cpp|model/Shapes.cpp|#include <dialogs/SaveFileName.h>'
  'refused app/ProgramForms.h|platform/core/Errors.cpp|platform/core/Errors.cpp|#include "../../app/ProgramForms.h"'
  'does not compile|model/Geometry.cpp|model/Geometry.cpp|#include "../editor/Skicco.h"'
  # An upper layer reached from the window layer, which sees Qt.
  'refused editor/Skicco.h|platform/qt/AppText.cpp|platform/qt/AppText.cpp|#include "../../editor/Skicco.h"'
  # model/ and platform/qt/ do not use each other; platform/core/ uses no
  # other layer.
  'refused platform/qt/AppText.h|model/Geometry.cpp|model/Geometry.cpp|#include "platform/qt/AppText.h"'
  'refused model/Shapes.h|platform/qt/AppText.cpp|platform/qt/AppText.cpp|#include "model/Shapes.h"'
  'refused platform/qt/AppText.h|platform/core/Errors.cpp|platform/core/Errors.cpp|#include "../qt/AppText.h"'
  'refused model/Shapes.h|platform/core/Errors.cpp|platform/core/Errors.cpp|#include "model/Shapes.h"'
  'does not compile|platform/core/Errors.cpp|platform/core/Errors.cpp|#include "platform/qt/Forms.h"'
  # No Qt header in the Qt-free layers, also through one of their headers.
  'refused @QTCORE@/qtcore-config.h|model/Geometry.h|model/Geometry.cpp|#include "@QTCORE@/qtcore-config.h"'
  'refused @QTCORE@/qtcore-config.h|platform/core/Errors.cpp|platform/core/Errors.cpp|#include "@QTCORE@/qtcore-config.h"'
  'does not compile|model/HitTest.cpp|model/HitTest.cpp|#include <QString>'
  # Include lines the compiler does not follow.
  'allowed|model/Geometry.cpp|model/Geometry.cpp|/*\n#include "../editor/Skicco.h"\n*/'
  'allowed|model/Geometry.cpp|model/Geometry.cpp|[[maybe_unused]] static const char* const kPlanted = R"(\n#include "../editor/Skicco.h"\n)";'
  'allowed|model/Geometry.cpp|model/Geometry.cpp|#if 0\n#include "../editor/Skicco.h"\n#endif'
  # Downward includes.
  'allowed|model/Geometry.cpp|model/Geometry.cpp|#include "../platform/core/Colors.h"'
  'allowed|platform/qt/AppText.cpp|platform/qt/AppText.cpp|#include "../core/Errors.h"\n#include <platform/core/Colors.h>'
)

# Build the objects the cases rebuild; the copy as it is passes.
objects=()
for c in "${cases[@]}"; do
  IFS='|' read -r _ _ source _ <<<"$c"
  objects+=("$(object_of "$source")")
done
ninja -C "$build" -j 4 "${objects[@]}" >/dev/null
check "$build"
expect "the unchanged copy" allowed

# The object of the previous case, rebuilt from the restored file before a
# case judges the build with another object (the check reads every object's
# record); a case planting in the same object rebuilds it anyway.
previous=
for c in "${cases[@]}"; do
  IFS='|' read -r expected file source planted <<<"$c"
  planted=${planted//@TREE@/$tree}
  planted=${planted//@NAME@/$name}
  planted=${planted//@QTCORE@/$qt_core}
  expected=${expected//@QTCORE@/$qt_core}
  object=$(object_of "$source")
  if [ -n "$previous" ] && [ "$previous" != "$object" ]; then
    ninja -C "$build" "$previous" >/dev/null
  fi
  previous=$object
  cp "$tree/$file" "$scratch/saved"
  printf '\n%b\n' "$planted" >>"$tree/$file"
  if ninja -C "$build" "$object" >"$scratch/out" 2>&1; then
    check "$build"
  else
    got="does not compile"
  fi
  case "$expected" in
    "refused "*) expect "$file with '$planted'" refused "$source: opened ${expected#refused }" ;;
    "does not compile") expect "$file with '$planted'" "$expected" ": No such file or directory" ;;
    *) expect "$file with '$planted'" "$expected" ;;
  esac
  # Back to the copy as it was (touched: the saved copy is older than the
  # object, which must be rebuilt from it).
  mv "$scratch/saved" "$tree/$file"
  touch "$tree/$file"
done
rm -f "$scratch/out"

[ "$failed" -eq 0 ] && echo "check-layer-deps: every planted include judged as expected"
exit "$failed"
