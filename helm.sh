#!/usr/bin/env bash
# Helm's one entry point for set-up, building, running and testing.
#   ./helm.sh run [ARGS...]      install what is missing, build the release build, start helm
#   ./helm.sh demo [--slots SET|NAMES] [ARGS...]   the same, with simulated processors and throwaway
#                                settings; --slots chooses the eight the slots name (demo --help)
#                                (HELM_PROGRAM=PATH runs that helm instead of building one)
#   ./helm.sh test [--tsan]      install, build the sanitizer test build, run every test
#   ./helm.sh bench              build and run the benchmarks (release build)
#   ./helm.sh fuzz NAME [SECS]   run one libFuzzer target of the test build for SECS seconds (default 60)
set -euo pipefail
cd "$(dirname "$0")"
TOP=$(pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

# Tests that also run under ThreadSanitizer: everything that starts threads.
TSAN_TESTS='Task|Lock|Mutex|Event|Thread|Race|Service|Port|Sync|Concurr'

install_packages() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done < "$TOP/tools/debian-packages.txt"
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "helm.sh: installing ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {   # configure DIR [cmake args...]
    local dir=$1; shift
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$TOP" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
}
# The compiler cache serves any checkout of the tree, and the precompiled headers too.
export CCACHE_BASEDIR="$TOP"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# Stage timings: `stage NAME` starts a stage (ending the one before); the summary prints at exit,
# whether the run passed or not.
STAGES=()
STAGE_NAME=""
STAGE_START=0
stage() {
    local now=$SECONDS
    [[ -n "$STAGE_NAME" ]] && STAGES+=("$(printf '%-12s %5d s' "$STAGE_NAME" $((now - STAGE_START)))")
    STAGE_NAME=${1:-}
    STAGE_START=$now
}
stage_summary() {
    stage ""
    [[ ${#STAGES[@]} -eq 0 ]] && return
    echo "helm.sh: time by stage ($JOBS jobs)"
    printf '  %s\n' "${STAGES[@]}"
    printf '  %-12s %5d s\n' total "$SECONDS"
}

# The test build is compiled with clang; its fuzz targets are libFuzzer programs.
TEST_BUILD="$TOP/build-test"
# The end-to-end scripts mostly wait on their window and their simulators (a fifth to a third of
# a processor each), so four run side by side however few processors there are, six on eight.
E2E_LANES=$(( JOBS >= 12 ? JOBS / 2 : JOBS >= 8 ? 6 : 4 ))
# Line tables are all the sanitizers' reports need, and they compile a third faster than full
# debug information; a build for a debugger is configured by hand. The libraries compile in the
# groups of cmake/unity-groups.txt (the release build compiles each source alone, so a missing
# include still shows there); after a clash, tools/unity_groups.py --fit build-test groups anew.
test_configure() {
    CC=clang CXX=clang++ configure "$TEST_BUILD" -DCMAKE_BUILD_TYPE=Debug -DHELM_SANITIZE=ON \
        -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only \
        -DHELM_E2E_LANES=$E2E_LANES -DHELM_LIB_UNITY=ON
}

# ctest runs one busy test per processor ("cpu" slots) and, beside them, the end-to-end lanes ("e2e",
# one slot each; a script's display numbers follow its lane's id), whose scripts mostly wait on
# their window.
run_ctest() {
    local spec="$TEST_BUILD/resources.json" lanes="" i
    for ((i = 0; i < E2E_LANES; i++)); do lanes+="${lanes:+,}{\"id\":\"$i\",\"slots\":1}"; done
    printf '{"version":{"major":1,"minor":0},"local":[{"cpu":[{"id":"0","slots":%d}],"e2e":[%s]}]}\n' \
        "$JOBS" "$lanes" >"$spec"
    ( cd "$TEST_BUILD" && ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        ctest --output-on-failure -j "$((JOBS + E2E_LANES))" --resource-spec-file "$spec" --timeout 300 )
}

fuzz_run() {    # fuzz_run NAME SECONDS
    local name=$1 secs=$2 corpus="$TOP/tests/fuzz/corpus/$1" work
    work=$(mktemp -d)
    [[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/
    mkdir -p "$TEST_BUILD/crashes"
    "$TEST_BUILD/fuzz/$name" -max_total_time="$secs" -print_final_stats=0 \
        -artifact_prefix="$TEST_BUILD/crashes/$name-" "$work" 2>"$work.log" \
        || { tail -40 "$work.log"; echo "fuzz: $name failed; the input is in build-test/crashes/"; rm -rf "$work" "$work.log"; return 1; }
    rm -rf "$work" "$work.log"
}

# The ten tests that took longest in the last ctest run.
slowest_tests() {
    local cost="$TEST_BUILD/Testing/Temporary/CTestCostData.txt"
    [[ -f "$cost" ]] || return 0
    echo "helm.sh: the slowest ten tests (seconds)"
    # awk reads every line: a reader that stops early would fail the pipe under pipefail.
    sed '/^---/q' "$cost" | grep -v '^---' | sort -k3 -g -r | awk 'NR <= 10 { printf "  %7.1f %s\n", $3, $1 }'
}

# ctest counts a GoogleTest suite as one test; this counts the tests inside them that passed.
gtest_cases() {
    local log="$TEST_BUILD/Testing/Temporary/LastTest.log"
    [[ -f "$log" ]] || return 0
    awk '/^\[  PASSED  \] [0-9]+ tests?\./ { n += $4 } END { printf "helm.sh: %d GoogleTest cases passed\n", n }' "$log"
}

cmd=${1:-}; shift || true
case "$cmd" in
run)
    install_packages
    configure "$TOP/build-release" -DCMAKE_BUILD_TYPE=Release -DHELM_TESTS=OFF
    cmake --build "$TOP/build-release" -j "$JOBS" --target helm
    exec "$TOP/build-release/helm" "$@"
    ;;
demo)
    # The demo's own help needs no build.
    [[ "${1:-}" == --help || "${1:-}" == -h ]] && exec bash "$TOP/tools/helm_demo.sh" --help
    program=${HELM_PROGRAM:-}
    if [[ -z "$program" ]]; then
        install_packages
        configure "$TOP/build-release" -DCMAKE_BUILD_TYPE=Release -DHELM_TESTS=OFF
        cmake --build "$TOP/build-release" -j "$JOBS" --target helm
        program=$TOP/build-release/helm
    fi
    exec bash "$TOP/tools/helm_demo.sh" "$program" "$@"
    ;;
test)
    trap stage_summary EXIT
    stage install
    install_packages
    stage checks
    python3 "$TOP/tools/check_layers.py"
    # The test files compile together in batches: none may leak a name into the files beside it.
    python3 "$TOP/tools/check_test_names.py"
    if [[ "${1:-}" == "--tsan" ]]; then
        stage configure
        configure "$TOP/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHELM_TSAN=ON
        stage build
        cmake --build "$TOP/build-tsan" -j "$JOBS"
        stage ctest
        cd "$TOP/build-tsan"
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -j "$JOBS" -R "$TSAN_TESTS"
        exit
    fi
    stage configure
    test_configure
    # One compile serves the tests and the fuzz targets.
    stage build
    cmake --build "$TEST_BUILD" -j "$JOBS"
    stage ctest
    status=0
    run_ctest || status=$?
    slowest_tests
    gtest_cases
    [[ $status -eq 0 ]] || exit $status
    # Every fuzz target runs 10 s on its corpus, side by side; long runs: ./helm.sh fuzz NAME SECS.
    stage fuzz
    export -f fuzz_run
    export TOP TEST_BUILD
    targets=$(for src in "$TOP"/tests/fuzz/*Fuzz.cpp; do basename "$src" .cpp; done)
    secs=${HELM_FUZZ_SECONDS:-10}
    export FUZZ_SECS=$secs
    xargs -n1 <<<"$targets" | xargs -P "$JOBS" -I{} bash -c 'echo "fuzz: {} $FUZZ_SECS s"; fuzz_run {} "$FUZZ_SECS"'
    ;;
bench)
    install_packages
    configure "$TOP/build-release" -DCMAKE_BUILD_TYPE=Release -DHELM_BENCH=ON
    cmake --build "$TOP/build-release" -j "$JOBS"
    for b in "$TOP"/build-release/bench/*Bench; do [[ -x "$b" ]] && "$b" "$@"; done
    ;;
fuzz)
    install_packages
    test_configure
    cmake --build "$TEST_BUILD" -j "$JOBS" --target "${1:?fuzz target name}"
    fuzz_run "$1" "${2:-60}"
    ;;
*)
    sed -n '2,8p' "$0"; exit 2 ;;
esac
