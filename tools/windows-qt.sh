#!/usr/bin/env bash
# Cross-builds a static Qt for Windows (Core, Gui, Widgets, Test) from Debian's
# own source package of the host's Qt version, with MinGW-w64, once a machine:
# it is kept under the cache folder and reused. Prints the install prefix;
# `PREFIX/bin/qt-cmake` then configures a project for Windows. About 20
# minutes on 2 cores; 110 MB installed.
#
#   tools/windows-qt.sh
set -euo pipefail

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
upstream=${upstream%%-*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/marquee-sketch/windows
prefix=$cache/qt-$upstream
if [[ -f $prefix/lib/cmake/Qt6/Qt6Config.cmake ]]; then
    echo "$prefix"
    exit 0
fi

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v dpkg-source >/dev/null ||
    ! command -v ninja >/dev/null; then
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
        g++-mingw-w64-x86-64-posix dpkg-dev ninja-build
fi
# The sources of the release's own packages, once.
sources=/etc/apt/sources.list.d/marquee-sketch-sources.sources
if [[ ! -f $sources ]]; then
    uri=$(apt-get indextargets --format '$(REPO_URI)' 'Origin: Debian' 'Label: Debian' \
        'Identifier: Packages' | head -n1)
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uri" "$codename" | "${sudo[@]}" tee "$sources" >/dev/null
    "${sudo[@]}" apt-get update
fi

work=$cache/qt-$upstream-build
rm -rf "$work"
mkdir -p "$work"
cd "$work"
apt-get source --download-only "qt6-base=$version" >/dev/null
dpkg-source --no-check -x qt6-base_*.dsc source >/dev/null

# Kept with the install: Qt's own toolchain file loads it for every build after.
mkdir -p "$prefix"
cat >"$prefix/mingw-toolchain.cmake" <<'CMAKE'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
CMAKE

# Only what the program uses, with Qt's own copies of the libraries it draws
# and reads with; the switches Debian's sources need for this target.
cmake -S source -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_freetype=ON -DFEATURE_direct2d=ON
cmake --build build --parallel "$(nproc)"
cmake --install build
cd /
rm -rf "$work"
echo "$prefix"
