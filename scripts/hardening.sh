#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sanitizer build and the fuzzers. Builds the asan preset (AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer, every report fatal) and runs the whole test suite under it,
# then builds the libFuzzer targets with clang and runs each for a bounded time from a copy of
# its committed seed corpus, as many side by side as there are cores. Any sanitizer report,
# crash, hang or out-of-memory fails the run.
# scripts/test.sh calls this after the normal build's tests; it also runs on its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${HOROSKOP_FUZZ_SECONDS:-60}"
fuzzers=(read_int_field_fuzzer refresh_fuzzer render_input_fuzzer)

work="$(mktemp -d)"
xvfb_pid=""
fuzzer_pids=()
cleanup() {
    # Fuzzers still running when the script is stopped.
    for pid in "${fuzzer_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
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

# One fuzzer from a copy of its corpus; its status and seconds go to $work/<name>.result.
run_fuzzer() {
    local fuzzer="$1"
    local name="${fuzzer%_fuzzer}"
    local corpus="$work/corpus-$name"
    local start=$SECONDS status=0
    cp -r "$root/tests/hardening/fuzz/corpus/$name" "$corpus"
    local options=(-max_total_time="$fuzz_seconds" -timeout=2 -rss_limit_mb=2048
                   -print_final_stats=1 -artifact_prefix="$work/$name-")
    local dictionary="$root/tests/hardening/fuzz/$name.dict"
    [ -f "$dictionary" ] && options+=(-dict="$dictionary")
    "$root/build-fuzz/tests/hardening/fuzz/$fuzzer" "${options[@]}" "$corpus" \
        >"$work/$name.log" 2>&1 || status=$?
    echo "$status $((SECONDS - start))" >"$work/$name.result"
}

# Each fuzzer is one process on one core, so as many run side by side as there are cores, each
# with its whole time; one after the other they took a minute each.
begin_stage "fuzzers"
# Only these: the X server is a child of this shell as well.
fuzzer_pids=()
for fuzzer in "${fuzzers[@]}"; do
    if [ "${#fuzzer_pids[@]}" -ge "$jobs" ]; then
        wait -n "${fuzzer_pids[@]}" || true
        still=()
        for pid in "${fuzzer_pids[@]}"; do
            if kill -0 "$pid" 2>/dev/null; then
                still+=("$pid")
            fi
        done
        fuzzer_pids=("${still[@]}")
    fi
    run_fuzzer "$fuzzer" &
    fuzzer_pids+=($!)
done
wait "${fuzzer_pids[@]}" || true
for fuzzer in "${fuzzers[@]}"; do
    name="${fuzzer%_fuzzer}"
    log="$work/$name.log"
    corpus="$work/corpus-$name"
    # A fuzzer that could not even start leaves no result.
    touch "$log"
    mkdir -p "$corpus"
    read -r status took 2>/dev/null <"$work/$name.result" || { status=1; took=0; }
    timings+=("$(printf '%-28s %4d s' "fuzz $name" "$took")")
    runs="$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log")"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
    inputs="$(find "$corpus" -type f | wc -l)"
    echo "fuzz $name: ${rate:-?} exec/s (${runs:-no final stats}), corpus $inputs inputs"
    if [ "$status" -ne 0 ]; then
        failed+=("fuzz $name")
        echo "---- $fuzzer failed with status $status; the end of its log:"
        grep -v '^\s*OpenType support missing' "$log" | tail -n 80 || true
        for artifact in "$work/$name-"*; do
            [ -f "$artifact" ] || continue
            echo "---- $(basename "$artifact") (base64): $(base64 -w0 "$artifact")"
        done
    fi
done
end_stage "fuzzers"

echo "== hardening: stage timings"
printf '   %s\n' "${timings[@]}"
if [ ${#failed[@]} -ne 0 ]; then
    echo "== hardening: FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "== hardening: passed, no sanitizer reports"
