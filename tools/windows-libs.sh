#!/usr/bin/env bash
# Cross-builds the libraries the Windows programs link statically, from
# Debian's own source packages with MinGW-w64, once a machine: a Qt of the
# host's version (Core, Gui, Widgets, PrintSupport, Test) and giflib, kept
# under the cache folder and reused. Prints the install prefix;
# `PREFIX/bin/qt-cmake` then configures a project for Windows. About 20
# minutes on 2 cores the first time; 110 MB installed.
#
#   tools/windows-libs.sh
set -euo pipefail
# Only the prefix goes to standard output; the builds talk on standard error.
exec 3>&1 1>&2

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
upstream=${upstream%%-*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/marquee-sketch/windows
# The suffix changes whenever what is built here does.
prefix=$cache/qt-$upstream-3
if [[ -f $prefix/lib/cmake/Qt6/Qt6Config.cmake && -f $prefix/lib/libgif.a ]]; then
    echo "$prefix" >&3
    exit 0
fi

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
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

# Unpacks source package $1 (at version $2 when given) into $work/source.
unpack() {
    rm -rf "$work"
    mkdir -p "$work"
    cd "$work"
    # Some mirrors lose a .dsc yet keep its tarballs: unpack those as dpkg-source
    # would, the upstream tree with Debian's patches applied.
    if apt-get source --download-only "$1${2:+=$2}" >/dev/null; then
        dpkg-source --no-check -x "$1"_*.dsc source >/dev/null
    else
        mkdir source
        tar -xf "$1"_*.orig.tar.* --strip-components=1 -C source
        tar -xf "$1"_*.debian.tar.* -C source
        local patch
        while read -r patch _; do
            [[ -z $patch || $patch == \#* ]] || patch -d source -p1 -s <"source/debian/patches/$patch"
        done < <(cat source/debian/patches/series 2>/dev/null)
    fi
}

if [[ ! -f $prefix/lib/libgif.a ]]; then
    work=$cache/giflib-build
    unpack giflib
    mkdir -p "$prefix/include" "$prefix/lib"
    # The library alone, as its Makefile lists it; the tools are not needed.
    for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
        x86_64-w64-mingw32-gcc-posix -O2 -c "source/$c.c" -o "$c.o"
    done
    x86_64-w64-mingw32-ar rcs "$prefix/lib/libgif.a" ./*.o
    cp source/gif_lib.h "$prefix/include/"
    cd /
    rm -rf "$work"
fi
if [[ -f $prefix/lib/cmake/Qt6/Qt6Config.cmake ]]; then
    echo "$prefix" >&3
    exit 0
fi

work=$cache/qt-$upstream-build
unpack qt6-base "$version"
# Qt 6.8 left font collections out of the folder its FreeType database reads,
# which is where the command line finds 新細明體 (mingliu.ttc): put them back.
scan=source/src/gui/text/freetype/qfreetypefontdatabase.cpp
grep -q '\*\.ttc' "$scan" || sed -i 's|^\( *\)u"\*\.ttf"_s,|&\n\1u"*.ttc"_s,|' "$scan"
grep -q '\*\.ttc' "$scan" || { echo "windows-libs.sh: cannot add *.ttc to $scan" >&2; exit 1; }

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
# and reads with; the switches Debian's sources need for this target. PCRE2's
# JIT compiler is left out: under Wine it faulted in one burn out of four, and
# no pattern here is matched often enough to gain from it.
cmake -S source -B build -G Ninja \
    -DCMAKE_C_FLAGS=-DPCRE2_DISABLE_JIT \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF \
    -DFEATURE_printsupport=ON -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_freetype=ON -DFEATURE_direct2d=ON
cmake --build build --parallel "$(nproc)"
symbols=$(x86_64-w64-mingw32-nm build/lib/libQt6BundledPcre2.a)
if grep -q sljit <<<"$symbols"; then
    echo "windows-libs.sh: PCRE2's JIT compiler was built in after all" >&2
    exit 1
fi
cmake --install build
cd /
rm -rf "$work"
# What earlier versions of this script built is of no further use.
find "$cache" -mindepth 1 -maxdepth 1 -name 'qt-*' ! -path "$prefix" -exec rm -rf {} +
echo "$prefix" >&3
