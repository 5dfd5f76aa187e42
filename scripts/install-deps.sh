#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and the machine lacks.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev clang-format clang-tidy
    qt6-base-dev libgtest-dev libgmock-dev libx11-dev libxtst-dev
    xvfb xauth xdg-utils libxext-dev libxi-dev libxfixes-dev libxcb1-dev openbox
    dbus mousepad gedit pluma featherpad gnome-text-editor xdotool xclip x11-utils x11-xkb-utils
    libssl-dev zlib1g-dev
    fusefat dosfstools bindfs
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
