#!/usr/bin/env bash
# Builds the Debian package with cpack in a scratch directory and checks its dependencies and
# files. Exits 77 (skipped) when dpkg-deb or dpkg-shlibdeps (dpkg-dev) is missing.
# Usage: check-package.sh BUILD_DIR HAS_DESKTOP_PROGRAM(1|0)
set -euo pipefail

build=$1
gui=$2
if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "check-package: dpkg-deb or dpkg-shlibdeps not installed; skipped"
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kova-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "check-package: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
files=$(dpkg-deb -c "$deb")
grep -q '^libc6 \|, libc6 ' <<<"$depends" || fail "no libc6 dependency"
grep -q ' \./usr/bin/kova-cli$' <<<"$files" || fail "no /usr/bin/kova-cli"
[[ $gui == 1 ]] || exit 0
for dep in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins; do
  grep -q "$dep" <<<"$depends" || fail "no $dep dependency"
done
for f in usr/bin/kova usr/share/kova/KOVA.HLP usr/share/applications/kova.desktop \
  usr/share/mime/packages/kova.xml usr/share/icons/hicolor/48x48/apps/kova.png \
  usr/share/man/man1/kova.1 usr/share/man/man1/kova-cli.1; do
  grep -q " \./$f\$" <<<"$files" || fail "no /$f in the package"
done
echo "check-package: $(basename "$deb") is complete"
