#!/usr/bin/env bash
# Checks the layer check (scripts/check-layer-deps.py, and what the build
# does for it: the layer table, the headers compiled on their own, the
# placement of every source file) on a copy of the program's folders, built
# with Ninja: the copy as it is passes, and each case planted below is judged
# as the table says.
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
# expect WHAT OUTCOME [TEXT]: the outcome, and TEXT among what was printed.
expect() {
  local what=$1 outcome=$2 text=${3:-}
  if [ "$got" != "$outcome" ] || ! grep -qF -- "$text" "$scratch/out"; then
    echo "FAIL: $what: $got, expected $outcome${text:+ naming '$text'}"
    cat "$scratch/out"
    failed=1
  fi
}

# A build the check cannot read is not passed.
check "$scratch"
expect "a folder that is no Ninja build" "cannot judge" "not a Ninja build"
check "$build"
expect "a build not built yet" "cannot judge" "have no dependency record"

# The whole copy built: the check judges only a build whose every object of
# the layers has its record.
ninja -C "$build" -j 4 >/dev/null
check "$build"
expect "the unchanged copy" allowed "opened only what"

# The object built from a file of the copy: SOURCE (a path in the copy, or
# in the build for a generated one), HEADER.h for the header's compile on its
# own, TARGET:SOURCE where more than one target builds the file. Prints
# nothing when the build has no such object.
object_of() {
  local target='[^/]+' source=$1
  if [[ $source == *:* ]]; then
    target=${source%%:*}
    source=${source#*:}
  fi
  [[ $source == *.h ]] && source="layer-headers/$source.cpp"
  ninja -C "$build" -t targets all | grep -oE "^[^:]*CMakeFiles/$target\.dir/$source\.o:" \
    | sed 's/:$//' || true
}

# A header of Qt's core module, for the planted lines that spell out where a
# Qt header lies.
qt_core=$(grep -oE -- '-isystem [^ ]*/QtCore ' "$build/compile_commands.json" | head -n 1 | cut -d' ' -f2)
qt_core=$(realpath "$qt_core")

# Plants one change in the copy: "+FILE" appends the lines to FILE, "=FILE"
# makes FILE a new file of the lines, "@FILE" makes FILE a symbolic link to
# the path given as the lines. The lines go through printf %b (\n is a new
# line). Remembers how to undo it in $scratch/undo.
plant() {
  local how=${1:0:1} file=${1:1} lines=$2 dir made=()
  # The folders made for it, removed afterwards deepest first.
  dir=$(dirname "$tree/$file")
  while [ ! -d "$dir" ]; do
    made=("$dir" "${made[@]}")
    dir=$(dirname "$dir")
  done
  for dir in "${made[@]}"; do
    mkdir "$dir"
    echo "rmdir '$dir'" >>"$scratch/undo"
  done
  case "$how" in
    +) cp "$tree/$file" "$scratch/saved.$((++saved))"
       # Back to the file as it was, touched: the saved copy is older than
       # the object, which must be rebuilt from it.
       echo "mv '$scratch/saved.$saved' '$tree/$file'; touch '$tree/$file'" >>"$scratch/undo"
       printf '\n%b\n' "$lines" >>"$tree/$file" ;;
    =) echo "rm '$tree/$file'" >>"$scratch/undo"
       printf '%b\n' "$lines" >"$tree/$file" ;;
    @) echo "rm '$tree/$file'" >>"$scratch/undo"
       ln -s "$lines" "$tree/$file" ;;
  esac
}

# expected outcome | what it names | the objects rebuilt (see object_of) |
# the planted changes (see plant), each as CHANGE|LINES. "refused" expects
# the check to name the line given (the object's file and what it opened);
# "does not compile" and "does not configure" are refusals by the build
# itself, naming the file given in the compiler's or CMake's messages;
# "allowed" expects the check's line given.
cases=(
  # An upper layer's Qt-free header reached from model/: however the include
  # is spelt (a macro, a comment or a line break inside the directive, the
  # copy's absolute path, a detour through the folder above), Ninja stores
  # the one path the compiler opened.
  'refused|model/Geometry.cpp: opened dialogs/WidthField.h|model/Geometry.cpp|+model/Geometry.cpp|#include "../dialogs/WidthField.h"'
  'refused|platform/core/Errors.cpp: opened app/ProgramForms.h|platform/core/Errors.cpp|+platform/core/Errors.cpp|#include "../../app/ProgramForms.h"'
  # An upper layer reached from the window layer, which sees Qt.
  'refused|platform/qt/AppText.cpp: opened editor/Skicco.h|platform/qt/AppText.cpp|+platform/qt/AppText.cpp|#include "../../editor/Skicco.h"'
  # model/ and platform/qt/ do not use each other; platform/core/ uses no
  # other layer.
  'refused|model/Geometry.cpp: opened platform/qt/AppText.h|model/Geometry.cpp|+model/Geometry.cpp|#include "platform/qt/AppText.h"'
  'refused|platform/qt/AppText.cpp: opened model/Shapes.h|platform/qt/AppText.cpp|+platform/qt/AppText.cpp|#include "model/Shapes.h"'
  'refused|platform/core/Errors.cpp: opened platform/qt/AppText.h|platform/core/Errors.cpp|+platform/core/Errors.cpp|#include "../qt/AppText.h"'
  'refused|platform/core/Errors.cpp: opened model/Shapes.h|platform/core/Errors.cpp|+platform/core/Errors.cpp|#include "model/Shapes.h"'
  # No Qt header in the layers that see no Qt, reached by its path; a
  # header is judged on its own, whoever includes it (here nobody).
  'refused|model/Planted.h: opened @QTCORE@/qtcore-config.h|model/Planted.h|=model/Planted.h|#pragma once\n#include "@QTCORE@/qtcore-config.h"'
  'refused|platform/core/Errors.cpp: opened @QTCORE@/qtcore-config.h|platform/core/Errors.cpp|+platform/core/Errors.cpp|#include "@QTCORE@/qtcore-config.h"'
  # Qt linked into a layer that sees no Qt: its headers are still Qt's, and
  # the link itself is against the table, as is a link to an upper layer.
  'refused|model/Geometry.cpp: opened @QTCORE@/qstring.h|model/Geometry.cpp|+CMakeLists.txt|target_link_libraries(skicco_model PUBLIC Qt6::Core)|+model/Geometry.cpp|#include <QString>'
  'refused|skicco_model links Qt6::Core, but model sees no Qt||+CMakeLists.txt|target_link_libraries(skicco_model PUBLIC Qt6::Core)'
  'refused|skicco_model links skicco_dialogs, which model may not use||+CMakeLists.txt|target_link_libraries(skicco_model PUBLIC skicco_dialogs)'
  # A header of model/ judged in model/ whoever includes it: one included
  # only from dialogs/ (which may use Qt and dialogs/) does not compile on
  # its own, one included by no layer (as by a test only) is refused by its
  # own object.
  'does not compile|@BUILD@/layer-headers/model/Planted.h.cpp:2:|model/Planted.h dialogs/WidthField.cpp|=model/Planted.h|#pragma once\n#include "dialogs/WidthField.h"\n#include <QString>|+dialogs/WidthField.cpp|#include "model/Planted.h"'
  'does not compile|@BUILD@/layer-headers/model/Planted.h.cpp:2:|model/Planted.h dialogs/WidthField.cpp|=model/Planted.h|#pragma once\n#include "editor/Skicco.h"|+dialogs/WidthField.cpp|#include "model/Planted.h"'
  'refused|model/Planted.h: opened dialogs/WidthField.h|model/Planted.h|=model/Planted.h|#pragma once\n#include "dialogs/WidthField.h"'
  # A header of model/ that is a symbolic link into dialogs/ is dialogs/'s.
  'refused|model/Planted.h: opened dialogs/WidthField.h|model/Planted.h|@model/Planted.h|../dialogs/WidthField.h'
  # A new Q_OBJECT header, in a subfolder, moc'ed at its first build: its moc
  # object is judged in its layer too.
  'refused|skicco_platform_qt_autogen/mocs_compilation.cpp: opened editor/Skicco.h|platform/qt/widgets/Planted.h skicco_platform_qt_autogen/mocs_compilation.cpp|=platform/qt/widgets/Planted.h|#pragma once\n#include <QObject>\n#include "editor/Skicco.h"\nclass PlantedObject : public QObject {\n  Q_OBJECT\n};'
  # A source file in a subfolder of a layer, or a new one in app/, is built
  # into the layer's library.
  'refused|model/io/Extra.cpp: opened dialogs/WidthField.h|model/io/Extra.cpp|=model/io/Extra.cpp|#include "dialogs/WidthField.h"'
  'does not compile|app/Extra.cpp:1:2: error: #error|app/Extra.cpp|=app/Extra.cpp|#error planted'
  # A file of a layer's folder that the build leaves out after all, or whose
  # header is not compiled on its own; a source file the build would not
  # compile (refused when configuring).
  'refused|model/Shapes.cpp: no object of skicco_model is built from it||+CMakeLists.txt|set_source_files_properties(model/Shapes.cpp PROPERTIES HEADER_FILE_ONLY ON)'
  'refused|model/Shapes.h: no object of skicco_model compiles it on its own||+CMakeLists.txt|set_source_files_properties(${CMAKE_BINARY_DIR}/layer-headers/model/Shapes.h.cpp PROPERTIES HEADER_FILE_ONLY ON)'
  'does not configure|model/Planted.cc (only .cpp and .h files are built)||=model/Planted.cc|int planted();'
  # Files no layer holds: a new folder of the tree, one beside the platform
  # libraries' folders (both refused when configuring), and the folders of
  # the tests and the fuzz targets, which build against the layers but hold
  # none.
  'does not configure|net/Planted.h (in no layer'"'"'s folder)|model/Geometry.cpp|=net/Planted.h|#pragma once|+model/Geometry.cpp|#include "net/Planted.h"'
  'does not configure|platform/net/Planted.h (in no layer'"'"'s folder)|model/Geometry.cpp|=platform/net/Planted.h|#pragma once|+model/Geometry.cpp|#include "platform/net/Planted.h"'
  'refused|model/Geometry.cpp: opened tests/support/Planted.h|model/Geometry.cpp|=tests/support/Planted.h|#pragma once|+model/Geometry.cpp|#include "tests/support/Planted.h"'
  'refused|model/Geometry.cpp: opened fuzz/Planted.h|model/Geometry.cpp|=fuzz/Planted.h|#pragma once|+model/Geometry.cpp|#include "fuzz/Planted.h"'
  # A header generated into the build for no target, reached by its path.
  'refused|model/Geometry.cpp: opened @BUILD@/generated/Planted.h (it lies in no layer'"'"'s folder|model/Geometry.cpp|=build/generated/Planted.h|#pragma once|+model/Geometry.cpp|#include "@BUILD@/generated/Planted.h"'
  # A library the table does not know, and a layer's library built from
  # another layer's file.
  'refused|object CMakeFiles/skicco_extra.dir/model/Shapes.cpp.o of skicco_extra cannot be placed|skicco_extra:model/Shapes.cpp|+CMakeLists.txt|add_library(skicco_extra STATIC model/Shapes.cpp)\ntarget_link_libraries(skicco_extra PUBLIC skicco_platform_core)'
  'refused|of skicco_model (model) is built from a file of dialogs|skicco_model:dialogs/SaveFileName.cpp|+CMakeLists.txt|target_sources(skicco_model PRIVATE dialogs/SaveFileName.cpp)'
  # Include lines the compiler does not follow.
  'allowed|opened only what|model/Geometry.cpp|+model/Geometry.cpp|/*\n#include "../editor/Skicco.h"\n*/'
  'allowed|opened only what|model/Geometry.cpp|+model/Geometry.cpp|[[maybe_unused]] static const char* const kPlanted = R"(\n#include "../editor/Skicco.h"\n)";'
  'allowed|opened only what|model/Geometry.cpp|+model/Geometry.cpp|#if 0\n#include "../editor/Skicco.h"\n#endif'
  # Downward includes.
  'allowed|opened only what|model/Geometry.cpp|+model/Geometry.cpp|#include "../platform/core/Colors.h"'
  'allowed|opened only what|platform/qt/AppText.cpp|+platform/qt/AppText.cpp|#include "../core/Errors.h"\n#include <platform/core/Colors.h>'
)

saved=0
for c in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$c"
  expected=${fields[0]}
  text=${fields[1]//@QTCORE@/$qt_core}
  text=${text//@BUILD@/$build}
  read -r -a sources <<<"${fields[2]}"
  what=""
  : >"$scratch/undo"
  for ((i = 3; i < ${#fields[@]}; i += 2)); do
    lines=${fields[i + 1]//@QTCORE@/$qt_core}
    lines=${lines//@BUILD@/$build}
    plant "${fields[i]}" "$lines"
    what+="${what:+; }${fields[i]} '${lines}'"
  done
  # The new files are placed (or refused) when the build is configured
  # again, as Ninja does before any build once the globbed folders changed.
  if ! ninja -C "$build" build.ninja >"$scratch/out" 2>&1; then
    got="does not configure"
  else
    objects=()
    for source in "${sources[@]}"; do
      object=$(object_of "$source")
      [ -n "$object" ] || { echo "the build has no object of $source" >"$scratch/out"; break; }
      objects+=("$object")
    done
    # Built afresh: an object left from an earlier case may look up to date
    # (a symbolic link has the time of the file it names).
    (cd "$build" && rm -f "${objects[@]}")
    if [ ${#objects[@]} -ne ${#sources[@]} ]; then
      got="not built"
    elif [ ${#objects[@]} -gt 0 ] && ! ninja -C "$build" "${objects[@]}" >"$scratch/out" 2>&1; then
      got="does not compile"
    else
      check "$build"
    fi
  fi
  expect "$what" "$expected" "$text"
  # Back to the copy as it was, built again where the case changed it.
  tac "$scratch/undo" | bash
  ninja -C "$build" -j 4 >"$scratch/out" 2>&1 || { cat "$scratch/out"; exit 1; }
done
rm -f "$scratch/out" "$scratch/undo"

check "$build"
expect "the copy after the cases" allowed "opened only what"

[ "$failed" -eq 0 ] && echo "check-layer-deps: every planted case judged as expected"
exit "$failed"
