#!/usr/bin/env bash
# Installs the built programs into a scratch folder with DESTDIR, checks that
# every file is in place, then builds the two Debian packages and checks
# each: its files, its dependencies (the terminal package must not pull
# SDL) and lintian, with no override.
#
#   packaging/check_package.sh BUILD-FOLDER
set -euo pipefail
build=${1:?usage: $0 BUILD-FOLDER}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR=$scratch cmake --install "$build" --prefix /usr >/dev/null
expected=(
  usr/bin/quadrell
  usr/share/man/man1/quadrell.1.gz
  usr/share/doc/quadrell/README.md
  usr/share/doc/quadrell/copyright
  usr/share/doc/quadrell/changelog.gz
  usr/bin/quadrell-window
  usr/share/man/man1/quadrell-window.1.gz
  usr/share/doc/quadrell-window/copyright
  usr/share/doc/quadrell-window/changelog.gz
  usr/share/applications/quadrell.desktop
  usr/share/icons/hicolor/512x512/apps/quadrell.png
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quadrell.png")
done
for file in "${expected[@]}"; do
  if [ ! -f "$scratch/$file" ]; then
    echo "install: $file is missing" >&2
    exit 1
  fi
done
echo "install: ${#expected[@]} files in place"

rm -rf "$build/packages"
(cd "$build" && cpack >/dev/null)
architecture=$(dpkg --print-architecture)
for name in quadrell quadrell-window; do
  package=$(ls "$build"/packages/"${name}"_*_"$architecture".deb)
  echo "package: $(basename "$package"), $(stat -c %s "$package") bytes"
  dpkg-deb -c "$package"
  depends=$(dpkg-deb -f "$package" Depends)
  echo "Depends: $depends"
  if [ "$name" = quadrell ] && grep -q sdl <<<"$depends"; then
    echo "the terminal package depends on SDL" >&2
    exit 1
  fi
  lintian --fail-on error,warning "$package"
done
