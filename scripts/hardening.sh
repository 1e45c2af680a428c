#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sanitizer build and the fuzzers. Builds the asan preset (AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer, every report fatal) and runs the whole test suite under it,
# then builds the libFuzzer targets with clang and runs each for a bounded time from a copy of
# its committed seed corpus. Any sanitizer report, crash, hang or out-of-memory fails the run.
# scripts/test.sh calls this after the normal build's tests; it also runs on its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${HOROSKOP_FUZZ_SECONDS:-60}"
fuzzers=(read_int_field_fuzzer refresh_fuzzer render_input_fuzzer)

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

timings=()
failed=()
stage_start=0
begin_stage() {
    echo "== hardening: $1"
    stage_start=$SECONDS
}
end_stage() {
    local took=$((SECONDS - stage_start))
    timings+=("$(printf '%-28s %4d s' "$1" "$took")")
    echo "== hardening: $1 took ${took} s"
}

# Sanitizer reports go to files as well as failing their process, so that a report from a
# child process or from test discovery during the build cannot go unnoticed.
reports="$work/reports"
mkdir -p "$reports"
suppressions="$root/tests/hardening/lsan.supp"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"

# The end-to-end tests want an X server; scripts/test.sh hands its own over.
if [ -z "${HOROSKOP_TEST_DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    source "$root/scripts/xvfb.sh"
    horoskop_start_xvfb 121 150
fi

# A log that only lists the suppressions used is no report.
report_files() { grep -l -E "ERROR: |runtime error" -r "$reports" | sort || true; }

print_reports() {
    for file in $(report_files); do
        echo "---- $file"
        cat "$file"
    done
}

# The memory figures of the long run, from the normal build's tests and from these.
print_long_run() {
    local log="$root/$1/Testing/Temporary/LastTest.log"
    if [ -f "$log" ]; then
        grep -h '^\[long-run\]' "$log" | sed "s|^|$1: |" || true
    fi
}

begin_stage "asan configure and build"
if ! (cd "$root" && cmake --preset asan >/dev/null && cmake --build --preset asan -j "$jobs"); then
    print_reports
    echo "== hardening: FAILED: the asan build" >&2
    exit 1
fi
end_stage "asan configure and build"

begin_stage "asan tests"
if ! ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"; then
    failed+=("asan tests")
fi
if [ -n "$(report_files)" ]; then
    failed+=("sanitizer reports")
    print_reports
fi
print_long_run build
print_long_run build-asan
end_stage "asan tests"

begin_stage "fuzz configure and build"
if ! (cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$jobs"); then
    echo "== hardening: FAILED: the fuzz build" >&2
    exit 1
fi
end_stage "fuzz configure and build"

# libFuzzer prints its own sanitizer reports; the suppressions stay.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for fuzzer in "${fuzzers[@]}"; do
    name="${fuzzer%_fuzzer}"
    begin_stage "fuzz $name"
    corpus="$work/corpus-$name"
    cp -r "$root/tests/hardening/fuzz/corpus/$name" "$corpus"
    options=(-max_total_time="$fuzz_seconds" -timeout=2 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$work/$name-")
    dictionary="$root/tests/hardening/fuzz/$name.dict"
    [ -f "$dictionary" ] && options+=(-dict="$dictionary")
    log="$work/$name.log"
    if "$root/build-fuzz/tests/hardening/fuzz/$fuzzer" "${options[@]}" "$corpus" >"$log" 2>&1; then
        status=0
    else
        status=$?
    fi
    runs="$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log")"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
    echo "fuzz $name: ${rate:-?} exec/s (${runs:-no final stats}), corpus $(find "$corpus" -type f | wc -l) inputs"
    if [ "$status" -ne 0 ]; then
        failed+=("fuzz $name")
        echo "---- $fuzzer failed with status $status; the end of its log:"
        grep -v '^\s*OpenType support missing' "$log" | tail -n 80
        for artifact in "$work/$name-"*; do
            [ -f "$artifact" ] || continue
            echo "---- $(basename "$artifact") (base64): $(base64 -w0 "$artifact")"
        done
    fi
    end_stage "fuzz $name"
done

echo "== hardening: stage timings"
printf '   %s\n' "${timings[@]}"
if [ ${#failed[@]} -ne 0 ]; then
    echo "== hardening: FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "== hardening: passed, no sanitizer reports"
