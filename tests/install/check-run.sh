#!/usr/bin/env bash
# scripts/run --headless on a fresh build directory: it builds kova-cli (and kova, when the
# build has the desktop program) but no test, then trains and recalls the example. The desktop
# program is left out of this build (KOVA_BUILD_GUI=OFF) to keep the test short.
# Usage: check-run.sh SOURCE_DIR
set -euo pipefail

src=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kova-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "check-run: $*" >&2
  exit 1
}

cmake -S "$src" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DKOVA_BUILD_GUI=OFF >/dev/null
KOVA_BUILD_DIR=$scratch/build KOVA_SKIP_SETUP=1 "$src/scripts/run" --headless >"$scratch/run.log" 2>&1 ||
  { tail -n 30 "$scratch/run.log" >&2; fail "scripts/run --headless failed"; }
grep -q '^== Recall over 60 new points' "$scratch/run.log" || fail "no recall in the demo"
[[ -x $scratch/build/src/kova-cli ]] || fail "kova-cli not built"
built_tests=$(find "$scratch/build" -type f -name '*_tests' -perm -u+x)
[[ -z $built_tests ]] || fail "test programs were built: $built_tests"
if find "$scratch/build/tests" -name '*.o' | grep -q .; then
  fail "test sources were compiled"
fi
echo "check-run: scripts/run --headless built the programs and no test"
