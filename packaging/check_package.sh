#!/usr/bin/env bash
# Installs the built program into a scratch folder with DESTDIR, checks that
# every file is in place, then builds the Debian package, lists it and runs
# lintian on it.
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
)
# The window program where it was built.
if [ -f "$build/quadrell-window" ]; then
  expected+=(
    usr/bin/quadrell-window
    usr/share/man/man1/quadrell-window.1.gz
    usr/share/applications/quadrell.desktop
    usr/share/icons/hicolor/512x512/apps/quadrell.png
  )
fi
for file in "${expected[@]}"; do
  if [ ! -f "$scratch/$file" ]; then
    echo "install: $file is missing" >&2
    exit 1
  fi
done
echo "install: ${#expected[@]} files in place"

(cd "$build" && cpack >/dev/null)
package=$(ls "$build"/packages/quadrell_*_amd64.deb)
echo "package: $(basename "$package"), $(stat -c %s "$package") bytes"
dpkg-deb -c "$package"
dpkg-deb -f "$package" Depends | sed 's/^/Depends: /'
lintian --fail-on error "$package"
