#!/usr/bin/env bash
# Helm's one entry point for set-up, building, running and testing.
#   ./helm.sh run [ARGS...]      install what is missing, build the release build, start helm
#   ./helm.sh demo [ARGS...]     the same, with simulated processors and throwaway settings
#                                (HELM_PROGRAM=PATH runs that helm instead of building one)
#   ./helm.sh test [--tsan]      install, build the sanitizer test build, run every test
#   ./helm.sh bench              build and run the benchmarks (release build)
#   ./helm.sh fuzz NAME [SECS]   run one libFuzzer target for SECS seconds (default 60)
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

fuzz_build() {
    CC=clang CXX=clang++ configure "$TOP/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHELM_FUZZ=ON -DHELM_TESTS=OFF
    cmake --build "$TOP/build-fuzz" -j "$JOBS"
}

fuzz_run() {    # fuzz_run NAME SECONDS
    local name=$1 secs=$2 corpus="$TOP/tests/fuzz/corpus/$1" work
    work=$(mktemp -d)
    [[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/
    mkdir -p "$TOP/build-fuzz/crashes"
    "$TOP/build-fuzz/fuzz/$name" -max_total_time="$secs" -print_final_stats=0 \
        -artifact_prefix="$TOP/build-fuzz/crashes/$name-" "$work" 2>"$work.log" \
        || { tail -40 "$work.log"; echo "fuzz: $name failed; the input is in build-fuzz/crashes/"; rm -rf "$work" "$work.log"; return 1; }
    rm -rf "$work" "$work.log"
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
    install_packages
    python3 "$TOP/tools/check_layers.py"
    if [[ "${1:-}" == "--tsan" ]]; then
        configure "$TOP/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHELM_TSAN=ON
        cmake --build "$TOP/build-tsan" -j "$JOBS"
        cd "$TOP/build-tsan"
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -j "$JOBS" -R "$TSAN_TESTS"
        exit
    fi
    configure "$TOP/build-test" -DCMAKE_BUILD_TYPE=Debug -DHELM_SANITIZE=ON
    cmake --build "$TOP/build-test" -j "$JOBS"
    ( cd "$TOP/build-test" && ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        ctest --output-on-failure -j "$JOBS" --timeout 300 )
    # Every fuzz target runs briefly on its corpus with libFuzzer (clang); long runs: ./helm.sh fuzz NAME SECS.
    if command -v clang++ >/dev/null && ls "$TOP"/tests/fuzz/*Fuzz.cpp >/dev/null 2>&1; then
        fuzz_build
        # The targets run side by side, one per job; xargs fails when any of them did.
        export -f fuzz_run
        export TOP
        for src in "$TOP"/tests/fuzz/*Fuzz.cpp; do basename "$src" .cpp; done |
            xargs -P "$JOBS" -I{} bash -c 'echo "fuzz: {} ${HELM_FUZZ_SECONDS:-10} s"; fuzz_run {} "${HELM_FUZZ_SECONDS:-10}"'
    fi
    ;;
bench)
    install_packages
    configure "$TOP/build-release" -DCMAKE_BUILD_TYPE=Release -DHELM_BENCH=ON
    cmake --build "$TOP/build-release" -j "$JOBS"
    for b in "$TOP"/build-release/bench/*Bench; do [[ -x "$b" ]] && "$b" "$@"; done
    ;;
fuzz)
    install_packages
    fuzz_build
    fuzz_run "${1:?fuzz target name}" "${2:-60}"
    ;;
*)
    sed -n '2,8p' "$0"; exit 2 ;;
esac
