#!/usr/bin/env bash
# Builds the Debian package with cpack in a scratch directory and checks its control fields (the
# build's version and maintainer, the dependencies, a description without stray list
# separators) and its files; with --lintian, that lintian finds no errors in it. Exits 77
# (skipped) when dpkg-deb or dpkg-shlibdeps (dpkg-dev), or for --lintian lintian, is missing.
# Usage: check-package.sh BUILD_DIR HAS_DESKTOP_PROGRAM(1|0) [--lintian]
set -euo pipefail

build=$1
gui=$2
lint=${3:-}
if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "check-package: dpkg-deb or dpkg-shlibdeps not installed; skipped"
  exit 77
fi
if [[ $lint == --lintian ]] && ! command -v lintian >/dev/null; then
  echo "check-package: lintian not installed; skipped"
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

if [[ $lint == --lintian ]]; then
  # Errors fail; the warnings are listed in the README.
  lintian --allow-root "$deb" >"$scratch/lintian.log" 2>&1 || true
  cat "$scratch/lintian.log"
  ! grep -q '^E: ' "$scratch/lintian.log" || fail "lintian reports errors"
  echo "check-package: lintian finds no errors in $(basename "$deb")"
  exit 0
fi

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
maintainer=$(sed -n 's/^KOVA_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
[[ $(field Version) == "$version-1" ]] || fail "Version $(field Version), not $version-1"
[[ $(field Maintainer) == "$maintainer" && $maintainer == *"<"*@*">" ]] ||
  fail "Maintainer $(field Maintainer)"
[[ $(field Maintainer) != *example.org* ]] || fail "an example Maintainer address"
description=$(field Description)
[[ $description != *";"* ]] || fail "a ';' in the Description: $description"
depends=$(field Depends)
echo "Depends: $depends"
files=$(dpkg-deb -c "$deb")
grep -q '^libc6 \|, libc6 ' <<<"$depends" || fail "no libc6 dependency"
need=(usr/bin/kova-cli usr/share/man/man1/kova-cli.1.gz usr/share/doc/kova/copyright
      usr/share/doc/kova/changelog.Debian.gz)
if [[ $gui == 1 ]]; then
  for dep in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins; do
    grep -q "$dep" <<<"$depends" || fail "no $dep dependency"
  done
  need+=(usr/bin/kova usr/share/kova/KOVA.HLP usr/share/applications/kova.desktop
         usr/share/mime/packages/kova.xml usr/share/man/man1/kova.1.gz)
  for size in 16 22 24 32 48 64 128 256; do
    need+=(usr/share/icons/hicolor/${size}x${size}/apps/kova.png
           usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-kova-network.png)
  done
fi
for f in "${need[@]}"; do
  grep -q " \./$f\$" <<<"$files" || fail "no /$f in the package"
done
! grep -q '\.1$' <<<"$files" || fail "a manual page not compressed"
# The changelog's entry is this version's.
dpkg-deb -x "$deb" "$scratch/root"
gzip -dc "$scratch/root/usr/share/doc/kova/changelog.Debian.gz" | head -n 1 |
  grep -qx "kova ($version-1) unstable; urgency=medium" || fail "changelog.Debian.gz"
echo "check-package: $(basename "$deb") is complete"
