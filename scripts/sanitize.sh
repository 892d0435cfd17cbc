#!/usr/bin/env bash
# Builds the application and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ and runs the tests there: a use after free, an overflow or undefined
# behaviour stops the test with the sanitizer's report (what was freed, and by whom).
# Arguments go to ctest, e.g.: scripts/sanitize.sh -LE screen_reader (all but the screen
# reader sessions), -L screen_reader, or -R 'EmployeeFormUi' (tests by name)
# TARGETS names what to build (default: every test binary and the application), JOBS the
# parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
read -r -a targets <<<"${TARGETS:-core_tests ui_tests screen_reader_tests morvith}"
cmake --build build-sanitize --target "${targets[@]}" -- -j"${JOBS:-$(nproc)}" -l "$(nproc)"
# Qt and the system libraries keep their one-off allocations to the end: leaks are not
# looked for. The first undefined behaviour stops the test, with its stack.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0:print_summary=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
# Sanitized tests are slower: more time each, fewer at once.
ctest --test-dir build-sanitize --output-on-failure --timeout 1800 -j"$(( ($(nproc) + 1) / 2 ))" "$@"
