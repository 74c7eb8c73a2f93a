#!/usr/bin/env bash
# Builds and runs every test: first under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the threaded tests under ThreadSanitizer.
#   ./test.sh            the full sanitizer run (what CI runs)
#   ./test.sh --plain    one plain (unsanitized) build and run, for quick work
#   ./test.sh -R Regex   extra arguments go to ctest
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh

mode=sanitize
if [ "${1:-}" = "--plain" ]; then mode=plain; shift; fi
jobs=${TABLORA_JOBS:-$(nproc)}

# The format check, before any build: every tracked C++ source as .clang-format lays it out, by
# one pinned clang-format (setup.sh installs it). The view and catalogue tables (.def) are left
# as their authors aligned them.
check_format() {
  if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "Not a git checkout: the format check has no tracked files to read." >&2
    return 0
  fi
  local deviating
  deviating=$(git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format-14 --dry-run 2>&1 |
    sed -n -E 's/^(.+):[0-9]+:[0-9]+: (warning|error): code should be clang-formatted.*/\1/p' | sort -u)
  if [ -n "$deviating" ]; then
    echo "These files are not formatted as .clang-format says (run clang-format-14 -i on them):" >&2
    echo "$deviating" | sed 's/^/  /' >&2
    return 1
  fi
}
check_format

configure_build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

if [ "$mode" = plain ]; then
  configure_build build/plain -DCMAKE_BUILD_TYPE=RelWithDebInfo
  ctest --test-dir build/plain -j "$jobs" --output-on-failure "$@"
  exit 0
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
passed=0
failed=0
# Runs ctest, keeps its verdict, and adds its counts to the totals.
run_ctest() {
  local log rc=0
  log=$(mktemp)
  ctest "$@" 2>&1 | tee "$log" || rc=$?
  local line
  line=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    local total bad
    bad=$(sed -E 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$log"
  return $rc
}

status=0
configure_build build/asan -DCMAKE_BUILD_TYPE=Debug -DTABLORA_SANITIZE=address
run_ctest --test-dir build/asan -j "$jobs" --output-on-failure "$@" || status=1

export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
configure_build build/tsan -DCMAKE_BUILD_TYPE=Debug -DTABLORA_SANITIZE=thread -DTABLORA_THREADED_ONLY=ON
if [ -n "$(ctest --test-dir build/tsan -N -L threaded | grep -E '^ +Test +#')" ]; then
  run_ctest --test-dir build/tsan -j "$jobs" -L threaded --output-on-failure "$@" || status=1
else
  echo "No threaded tests to run under ThreadSanitizer."
fi

echo "tablora: $passed passed, $failed failed"
exit $status
