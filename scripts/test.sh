#!/usr/bin/env bash
# Set-up, then builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, the libFuzzer targets (clang), and the
# benchmarks with every test in the Release configuration (the optimiser
# warns about other things than a Debug build); checks in each build the
# layers' direction from the headers the compiler opened (ctest's
# check_layer_deps, in the fuzz build directly); runs each fuzz target for a
# bounded time (in parallel), a short smoke run of the window benchmarks, the
# Release unit and window tests, then every test of the sanitizer build with
# ctest, and as root the permission tests once more as an ordinary user.
# Fails on any failing test, any fuzz finding, any benchmark that does not
# run, and any run that outlasts its time limit. Every test, fuzz run and
# benchmark keeps its temporary files under one private TMPDIR, which must be
# empty when they are done. Works from any current folder, wherever the
# checkout lies.
# Environment: FUZZ_SECONDS (default 30) per fuzz target.
set -euo pipefail
# One UTF-8 locale for every run, whatever the caller's is (a login shell of
# a new user has none): the end-to-end scenarios find windows by their
# Hungarian titles and type accented text.
export LC_ALL=C.UTF-8
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

jobs=$(nproc)
build="$root/build-test"
fuzz_build="$root/build-fuzz"
bench_build="$root/build-bench"
fuzz_seconds=${FUZZ_SECONDS:-30}

# Every run has a time limit, as ctest's --timeout gives each test: a run
# that hangs is stopped (TERM, then KILL half a minute later) and fails the
# command. A fuzz run gets its fuzzing time on top.
limit=600
limited() { timeout --kill-after=30 "$@"; }
# How a run under `limited` failed: timeout exits with 124 when it stopped
# the run, and with 137 when it had to kill it (as does a run killed for
# another reason, so the time the run took tells them apart).
# Usage: failure <exit status> <seconds the run took> <its limit>
failure() {
  if [ "$1" = 124 ] || { [ "$1" = 137 ] && [ "$2" -ge "$3" ]; }; then
    echo "TIMED OUT after $3 s"
  else
    echo "FAILED (exit status $1)"
  fi
}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DSKICCO_SANITIZE=ON -DSKICCO_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKICCO_FUZZ=ON -DSKICCO_TESTS=OFF >/dev/null
cmake --build "$fuzz_build" -j "$jobs"
python3 "$root/scripts/check-layer-deps.py" "$fuzz_build"
cmake -S "$root" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSKICCO_BENCH=ON -DSKICCO_TESTS=ON >/dev/null
cmake --build "$bench_build" -j "$jobs"

# From here on every temporary file goes under a private folder; whatever a
# run leaves there fails the test command.
scratch_tmp=$(mktemp -d)
trap 'rm -rf "$scratch_tmp"' EXIT
export TMPDIR="$scratch_tmp"

# No strict_string_checks: under a real X server libxkbcommon-x11 hands
# strndup a buffer without a terminating NUL, which that check reports.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Fuzzing: every target at once, each on its own copy of the seed corpus
# (what it finds stays in the build folder, not in the sources).
failed=0
fuzz_targets=()
fuzz_limit=$((fuzz_seconds + limit))
fuzz_start=$SECONDS
for source in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  fuzz_targets+=("$name")
  corpus="$fuzz_build/corpus/$name"
  mkdir -p "$corpus" "$fuzz_build/artifacts"
  dict=()
  [ -f "$root/fuzz/dict/$name.dict" ] && dict=("-dict=$root/fuzz/dict/$name.dict")
  limited "$fuzz_limit" "$fuzz_build/fuzz/fuzz_$name" -max_total_time="$fuzz_seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$fuzz_build/artifacts/$name-" \
    "$corpus" "$root/fuzz/corpus/$name" >"$fuzz_build/$name.log" 2>&1 &
  eval "pid_$name=\$!"
done
for name in "${fuzz_targets[@]}"; do
  pid_var="pid_$name"
  status=0
  wait "${!pid_var}" || status=$?
  if [ "$status" = 0 ]; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$fuzz_build/$name.log" \
           | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $name: no finding in $runs runs"
  else
    outcome=$(failure "$status" $((SECONDS - fuzz_start)) "$fuzz_limit")
    [[ $outcome == FAILED* ]] && outcome=FINDING
    echo "fuzz $name: $outcome (log: $fuzz_build/$name.log)"
    tail -n 40 "$fuzz_build/$name.log"
    failed=1
  fi
done

# The benchmarks must run: a short pass over the window benchmarks.
status=0
bench_start=$SECONDS
QT_QPA_PLATFORM=offscreen limited "$limit" "$bench_build/bench/skicco_bench" \
  --benchmark_filter='^BM_(HitTest|Redraw|Release)' --benchmark_min_time=0.001 \
  >"$bench_build/smoke.log" 2>&1 || status=$?
if [ "$status" = 0 ]; then
  echo "benchmarks: smoke run passed"
else
  echo "benchmarks: smoke run $(failure "$status" $((SECONDS - bench_start)) "$limit")"
  tail -n 40 "$bench_build/smoke.log"
  failed=1
fi

# The Release build's unit and window tests and its layer check (the
# end-to-end scenarios and the planted cases of the layer check run once,
# below, on the sanitizer build).
if (cd "$bench_build" && ctest -j "$jobs" --timeout "$limit" -E '^(e2e_|check_layer_deps_cases$)' \
      >"$bench_build/release-tests.log" 2>&1); then
  echo "release tests: passed"
else
  echo "release tests: FAILED"
  grep -E 'Failed|\*\*\*' "$bench_build/release-tests.log" | head -n 40
  failed=1
fi

cd "$build"
ctest --output-on-failure -j "$jobs" --timeout "$limit" || failed=1

# The permission checks again as an ordinary user. Root may read and write
# what the mode bits forbid, so run as root (as CI does) these tests skip
# their refusals; here the file tests (the runtime's tests but its pure
# number, colour and string ones, the application texts' and the test
# entry's temporary folders'), and the hostile tests on unreadable files, run
# once more as nobody (with "users" as a second group, so that a file of
# another group of the same user is tried too), in a folder of their own: the binaries and the leak suppressions are copied there, and the runs
# start there, because a test goes back to the folder it started in, and
# nobody cannot enter a checkout that lies in a private folder (root's home).
# Their temporary files go to a folder there that must be empty afterwards,
# as the other runs' must.
if [ "$(id -u)" = 0 ]; then
  chmod 711 "$scratch_tmp"
  unprivileged_tmp=$(mktemp -d)
  mkdir -m 700 "$unprivileged_tmp/runtime" "$unprivileged_tmp/tmp"
  mkdir "$unprivileged_tmp/bin"
  cp "$build/tests/skicco_platform_core_tests" "$build/tests/skicco_platform_qt_tests" \
     "$build/tests/skicco_support_tests" "$build/tests/skicco_hostile_tests" \
     "$root/tests/lsan.supp" "$unprivileged_tmp/bin/"
  chown -R nobody:nogroup "$unprivileged_tmp"
  pure_runtime_suites="AnsiContainsStr.*:CheckedArithmetic.*:ColorTable.*:ColorToRGB.*"
  pure_runtime_suites+=":ColorToString.*:ErrorTexts.*:ExtractStrings.*:IOCodeFromErrno.*"
  pure_runtime_suites+=":IOErrorText.*:NameSplitRule.*:RoundToInt32.*:StringCutter.*"
  pure_runtime_suites+=":StringReplace.*:StringToColor.*:WholeNumber.*:*/WholeNumberAccepted.*"
  pure_runtime_suites+=":*/WholeNumberRejected.*"
  for run in "skicco_platform_core_tests:-$pure_runtime_suites" \
             "skicco_platform_qt_tests:ApplicationTitle.*:ErrorBoxText.*" \
             "skicco_support_tests:TemporaryFolders*" \
             "skicco_hostile_tests:UnreadableSource*"; do
    binary=${run%%:*}
    filter=${run#*:}
    log="$build/unprivileged-$binary.log"
    echo "unprivileged tests: $binary --gtest_filter='$filter' as nobody (groups nogroup, users)"
    status=0
    start=$SECONDS
    (cd "$unprivileged_tmp" &&
      limited "$limit" setpriv --reuid=nobody --regid=nogroup --groups=users \
        env TMPDIR="$unprivileged_tmp/tmp" HOME="$unprivileged_tmp" \
        XDG_RUNTIME_DIR="$unprivileged_tmp/runtime" QT_QPA_PLATFORM=offscreen \
        LSAN_OPTIONS="suppressions=$unprivileged_tmp/bin/lsan.supp:print_suppressions=0" \
        "$unprivileged_tmp/bin/$binary" --gtest_filter="$filter" --gtest_brief=1) \
      >"$log" 2>&1 || status=$?
    if [ "$status" = 0 ]; then
      echo "unprivileged tests: $binary passed ($(grep -o '[0-9]* tests\? from .* ran' "$log" | tail -n 1))"
    else
      echo "unprivileged tests: $binary $(failure "$status" $((SECONDS - start)) "$limit") (log: $log)"
      tail -n 40 "$log"
      failed=1
    fi
  done
  unprivileged_leftovers=$(find "$unprivileged_tmp/tmp" -mindepth 1 -maxdepth 1 | head -n 20)
  if [ -n "$unprivileged_leftovers" ]; then
    echo "temporary files left behind by the unprivileged tests:"
    echo "$unprivileged_leftovers"
    failed=1
  fi
  rm -rf "$unprivileged_tmp"
fi

leftovers=$(find "$scratch_tmp" -mindepth 1 -maxdepth 1 | head -n 20)
if [ -n "$leftovers" ]; then
  echo "temporary files left behind by the tests:"
  echo "$leftovers"
  failed=1
fi
exit "$failed"
