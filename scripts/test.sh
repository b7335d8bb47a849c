#!/usr/bin/env bash
# Sets up, builds and runs every test: logic, window (offscreen) and
# end-to-end tests (Xvfb with real input and a null audio sink). Then the whole
# suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer (a
# second full build: about twenty minutes on two cores the first time, a few
# with a warm ccache); ORBIKA_SANITIZERS=0 leaves that run out. Last, each
# fuzzer for a bounded time from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

# The tests write only inside the build tree (tests/CMakeLists.txt points
# their HOME, XDG folders and TMPDIR there). Where this account may make a
# mount namespace (root), each ctest run gets an empty /tmp of its own, seen
# by the tests and everything they start and by nothing else on the machine,
# and anything left in it afterwards fails the run. The X servers' sockets and
# locks (.X11-unix, .X<n>-lock) are theirs and allowed. The real /tmp is never
# written either way: the private one goes away with the run.
with_own_tmp() {
  if ! unshare --mount --propagation private mount -t tmpfs orbika-probe /tmp 2>/dev/null; then
    echo "(/tmp not watched: this account cannot make a mount namespace)"
    "$@"
    return
  fi
  unshare --mount --propagation private bash -c '
    mount -t tmpfs -o mode=1777 orbika-tests /tmp || exit 1
    "$@"
    status=$?
    left=$(find /tmp -mindepth 1 -maxdepth 1 ! -name .X11-unix ! -name ".X*-lock" -printf "  %f\n")
    if [ -n "$left" ]; then
      echo "The tests left in /tmp (they must write only inside the build tree):"
      echo "$left"
      status=1
    fi
    exit $status' with_own_tmp "$@"
}

# The sound tests under PipeWire's PulseAudio server (label pipewire) run
# with the rest; they skip where its packages cannot be downloaded.
with_own_tmp ctest --test-dir build --output-on-failure -j2 "$@"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

if [ "${ORBIKA_SANITIZERS:-1}" = 1 ]; then
  echo "== Sanitizers: every test under ASan + UBSan"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBIKA_SANITIZE=ON -DORBIKA_BENCH=OFF \
        "${launcher[@]}" >/dev/null
  cmake --build build-asan
  # Leaks are checked where only our code and Qt Core run. In the window
  # tests the system's Qt keeps small caches it never frees, reported without
  # usable stacks, so a leak report there would be noise.
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  # The class server's module brings the system's OpenSSL (through libpq),
  # which keeps its start-up allocations to the end: they are suppressed.
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan-suppressions.txt ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    with_own_tmp ctest --test-dir build-asan --output-on-failure -j2 -L logic
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 with_own_tmp ctest --test-dir build-asan --output-on-failure -j2 -LE logic
fi

echo "== Fuzzing: each reader for ${ORBIKA_FUZZ_SECONDS:=20} s"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DORBIKA_FUZZ=ON -DORBIKA_TESTS=OFF -DORBIKA_BENCH=OFF "${launcher[@]}" >/dev/null
fuzzers=(settings results lesson avi)
cmake --build build-fuzz --target "${fuzzers[@]/#/fuzz_}"
# Everything a fuzzer writes stays in build-fuzz: the copy of its seed corpus
# it adds inputs to, the inputs that made it fail (crash-*, leak-*, timeout-*,
# kept after the run) and its temporary data folders (TMPDIR).
export TMPDIR=$PWD/build-fuzz/tmp
mkdir -p "$TMPDIR" build-fuzz/artifacts
for f in "${fuzzers[@]}"; do
  corpus=build-fuzz/corpus/$f
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp fuzz/corpus/"$f"/* "$corpus"/
  build-fuzz/fuzz/fuzz_"$f" -max_total_time="$ORBIKA_FUZZ_SECONDS" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/artifacts/"$f"- "$corpus" 2>&1 | tail -n 3
  rm -rf "$corpus"
done
