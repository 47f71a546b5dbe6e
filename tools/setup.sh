#!/bin/sh
# Installs the Debian packages the build and the tests need, only those that are missing.
set -eu
PACKAGES="cmake ninja-build g++ make pkg-config qt6-base-dev libqt6opengl6-dev libgl1-mesa-dev \
libglu1-mesa-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core libgtest-dev libgmock-dev \
libbenchmark-dev locales qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
gstreamer1.0-pulseaudio libfluidsynth-dev timgm6mb-soundfont libavformat-dev libavcodec-dev \
libavutil-dev libswscale-dev python3-pyftpdlib openbox libxcb1-dev \
libx11-dev libxrandr-dev"
[ "${1:-}" = "--fuzz" ] && PACKAGES="$PACKAGES clang"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $missing
