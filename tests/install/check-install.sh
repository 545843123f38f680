#!/usr/bin/env bash
# Installs Kova into a scratch DESTDIR under a prefix of its own and checks what a Linux desktop
# needs: the programs, KOVA.HLP where the program looks for it, the desktop entry, the icons of
# the hicolor theme (the program's and its network files'), the MIME type of network files and
# the compressed manual pages, all with the build's one version; and that the installed
# programs run.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR HAS_DESKTOP_PROGRAM(1|0)
set -euo pipefail

build=$1
src=$2
gui=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kova-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "check-install: $*" >&2
  exit 1
}

prefix=/opt/kova-check
DESTDIR="$scratch/dest" cmake --install "$build" --prefix "$prefix" >/dev/null
root=$scratch/dest$prefix

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"
[[ -x $root/bin/kova-cli ]] || fail "bin/kova-cli missing"
help=$("$root/bin/kova-cli" --help) || fail "the installed kova-cli --help failed"
grep -q "kova-cli export NET --lang c|python" <<<"$help" || fail "kova-cli --help"
[[ $("$root/bin/kova-cli" --version) == "kova-cli $version" ]] || fail "kova-cli --version"
# Manual pages compressed, with the version in their title line.
man_title() {
  [[ -f $root/share/man/man1/$1.1.gz && ! -e $root/share/man/man1/$1.1 ]] || fail "$1(1) not gzipped"
  gzip -dc "$root/share/man/man1/$1.1.gz" | head -n 1
}
[[ $(man_title kova-cli) == ".TH KOVA-CLI 1 \"2026\" \"Kova $version\" \"User Commands\"" ]] ||
  fail "kova-cli(1): $(man_title kova-cli)"
# The copyright file holds LICENSE: its holder, and its text line by line, indented.
copyright=$root/share/doc/kova/copyright
holder=$(sed -n 's/^Copyright (c) //p' "$src/LICENSE")
grep -qx "Copyright: $holder" "$copyright" || fail "copyright: not the holder of LICENSE"
grep -qx 'License: Expat' "$copyright" || fail "copyright: no License field"
diff <(sed -n '/^Permission/,$p' "$src/LICENSE" | sed 's/^$/./; s/^/ /') \
  <(sed -n '/^ Permission/,$p' "$copyright") >&2 || fail "copyright: not the text of LICENSE"
[[ $gui == 1 ]] || exit 0

[[ -x $root/bin/kova ]] || fail "bin/kova missing"
[[ $(man_title kova) == ".TH KOVA 1 \"2026\" \"Kova $version\" \"User Commands\"" ]] ||
  fail "kova(1): $(man_title kova)"
# The About box's text carries the version.
grep -aq "Version $version" "$root/bin/kova" || fail "the About box does not say Version $version"
# --help and --version need no display, and do not look for one when there is one.
for display in unset :97; do
  if [[ $display == unset ]]; then run=(env -u DISPLAY -u WAYLAND_DISPLAY); else run=(env DISPLAY=$display); fi
  out=$("${run[@]}" "$root/bin/kova" --help) || fail "kova --help (DISPLAY $display) exited $?"
  [[ $out == "Usage: kova [NETWORK]"* ]] || fail "kova --help (DISPLAY $display): $out"
  out=$("${run[@]}" "$root/bin/kova" --version) || fail "kova --version (DISPLAY $display) exited $?"
  [[ $out == "kova $version" ]] || fail "kova --version (DISPLAY $display): $out"
done
# The program looks beside itself, then in ../share/kova/.
cmp -s "$src/resources/KOVA.HLP" "$root/bin/../share/kova/KOVA.HLP" || fail "KOVA.HLP not in share/kova"

desktop=$root/share/applications/kova.desktop
grep -qx 'Exec=kova %f' "$desktop" || fail "kova.desktop: Exec"
grep -qx 'Icon=kova' "$desktop" || fail "kova.desktop: Icon"
grep -qx 'MimeType=application/x-kova-network;' "$desktop" || fail "kova.desktop: MimeType"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "kova.desktop does not validate"
else
  echo "check-install: desktop-file-validate not installed (desktop-file-utils); skipped"
fi

# Each icon is a PNG of its theme size: the width and height are bytes 16 to 23.
for size in 16 22 24 32 48 64 128 256; do
  for png in $root/share/icons/hicolor/${size}x${size}/{apps/kova,mimetypes/application-x-kova-network}.png; do
    [[ -f $png ]] || fail "icon missing: $png"
    [[ $(head -c 4 "$png" | od -An -c | tr -d ' ') == '211PNG' ]] || fail "not a PNG: $png"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    (( (w2 << 8 | w3) == size && (h2 << 8 | h3) == size && w0 + w1 + h0 + h1 == 0 )) ||
      fail "wrong size: $png"
  done
done
# The splash picture was drawn for this version (resources/tools/make-pictures.py).
[[ $(head -n 1 "$src/resources/StartUp.xpm") == "/* XPM: drawn by resources/tools/make-pictures.py for Kova $version */" ]] ||
  fail "resources/StartUp.xpm was not drawn for Kova $version: run resources/tools/make-pictures.py"

# The MIME type: a file beginning "KOVA" is a Kova network whatever its name; another program's
# .net file is not claimed.
mime=$root/share/mime/packages/kova.xml
grep -q 'type="application/x-kova-network"' "$mime" || fail "kova.xml: no MIME type"
grep -q '<icon name="application-x-kova-network"/>' "$mime" || fail "kova.xml: no icon"
if command -v update-mime-database >/dev/null; then
  mkdir -p "$scratch/data/mime/packages"
  cp "$mime" "$scratch/data/mime/packages/"
  update-mime-database "$scratch/data/mime" >/dev/null 2>&1 || fail "kova.xml does not compile"
  if command -v gio >/dev/null; then
    printf 'KOVAV2.1\nNO NAME\n3\n' >"$scratch/kova.net"
    printf 'KOVAV2.1\nNO NAME\n3\n' >"$scratch/network"
    printf 'Microsoft Visual Studio Solution File\n' >"$scratch/other.net"
    type_of() {
      XDG_DATA_DIRS="$scratch/data:/usr/share" gio info -a standard::content-type "$1" |
        sed -n 's/.*standard::content-type: //p'
    }
    [[ $(type_of "$scratch/kova.net") == application/x-kova-network ]] || fail "kova.net not recognised"
    [[ $(type_of "$scratch/network") == application/x-kova-network ]] || fail "network not recognised"
    [[ $(type_of "$scratch/other.net") != application/x-kova-network ]] || fail "other.net claimed"
  fi
fi
echo "check-install: everything in place under $prefix"
