#!/usr/bin/env bash
# The game as a person gets it: the desktop entry and the metainfo pass their validators, and
# the program runs (and finds its data and its font) from a moved build, from `cmake --install`
# into a scratch root and from the .deb unpacked with `dpkg -x` (Debian's layout: /usr/games,
# /usr/share/games/gelmo, the font a link into fonts-dejavu-core). lintian's verdict on the
# package is scripts/test's.
# Usage: desktop_install_check.sh BUILD_DIR
# GELMO_LAUNCHER, when set, starts the program (a cross build's emulator).
set -euo pipefail
build=$(cd "$1" && pwd)
id=org.gelmo.Gelmo
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "desktop_install_check: $*" >&2; exit 1; }
read -r -a launch <<<"${GELMO_LAUNCHER:-}"

desktop-file-validate "$build/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net --strict --explain "$build/$id.metainfo.xml" || fail "the metainfo does not validate"

# Runs a gelmo binary a few frames headless and once for a screenshot; the text must be drawn.
check_runs() {
  local exe=$1 where=$2
  (cd / && "${launch[@]}" "$exe" --headless --seconds 1 >/dev/null) || fail "$where: a headless run failed"
  local log="$scratch/shot.log"
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "${launch[@]}" "$exe" --screenshot "$scratch/shot.png" --frames 3 \
    >"$log" 2>&1) || { cat "$log" >&2; fail "$where: a screenshot run failed"; }
  [ -s "$scratch/shot.png" ] || fail "$where: no screenshot"
  if grep -q "cannot open the font" "$log"; then cat "$log" >&2; fail "$where: the font was not found"; fi
  rm -f "$scratch/shot.png"
}

# A build moved elsewhere: the program and its data folder side by side.
mkdir -p "$scratch/moved"
cp "$build/gelmo" "$scratch/moved/"
cp -r "$build/data" "$scratch/moved/"
check_runs "$scratch/moved/gelmo" "a moved build"
rm -rf "$scratch/moved"

# cmake --install into a scratch root.
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
icon_sizes="16 24 32 48 64 128 256 512"
# What both layouts carry besides the program and its data.
common="usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml usr/share/man/man6/gelmo.6.gz
  usr/share/doc/gelmo/copyright usr/share/doc/gelmo/changelog.gz"
for n in $icon_sizes; do common+=" usr/share/icons/hicolor/${n}x${n}/apps/$id.png"; done
for f in usr/bin/gelmo usr/share/gelmo/scene_data.json usr/share/gelmo/fonts/DejaVuSans-Bold.ttf \
  usr/share/gelmo/fonts/LICENSE.DejaVu $common; do
  [ -e "$scratch/root/$f" ] || fail "the install lacks $f"
done
[ ! -L "$scratch/root/usr/share/gelmo/fonts/DejaVuSans-Bold.ttf" ] || fail "the install links its font instead of carrying it"
[ ! -e "$scratch/root/usr/games" ] || fail "a plain install put the package's layout in too"
for n in $icon_sizes; do
  size=$(file -b "$scratch/root/usr/share/icons/hicolor/${n}x${n}/apps/$id.png")
  [[ $size == *"$n x $n"* ]] || fail "the ${n}x${n} icon is $size"
done
zcat "$scratch/root/usr/share/man/man6/gelmo.6.gz" | grep -qF 'icon\-size' || fail "the manual page does not list the flags"
check_runs "$scratch/root/usr/bin/gelmo" "the install"

# The .deb: built by CPack, unpacked without installing, run from its /usr.
(cd "$build" && cpack -G DEB -B "$scratch/packages" >/dev/null) || fail "cpack failed"
deb=$(ls "$scratch"/packages/*.deb | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
dpkg-deb -f "$deb" Depends | grep -q fonts-dejavu-core || fail "the package does not depend on fonts-dejavu-core"
dpkg -x "$deb" "$scratch/deb"
for f in usr/games/gelmo usr/share/games/gelmo/scene_data.json $common; do
  [ -e "$scratch/deb/$f" ] || fail "the package lacks $f"
done
[ ! -e "$scratch/deb/usr/bin" ] || fail "the package has a /usr/bin"
[[ $(file -b "$scratch/deb/usr/games/gelmo") == *", stripped"* ]] || fail "the packaged program is not stripped"
link=$(readlink "$scratch/deb/usr/share/games/gelmo/fonts/DejaVuSans-Bold.ttf") || fail "the package's font is no link"
[ "$(realpath -m "/usr/share/games/gelmo/fonts/$link")" = /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] ||
  fail "the package's font links to $link"
# Installed, the link reaches fonts-dejavu-core's file: the unpacked tree gets the same.
ln -s /usr/share/fonts "$scratch/deb/usr/share/fonts"
check_runs "$scratch/deb/usr/games/gelmo" "the unpacked package"
echo "desktop_install_check: all good ($(basename "$deb"))"
