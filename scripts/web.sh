#!/usr/bin/env bash
# The game in a phone's browser (WebAssembly + WebGL2), built with Debian's emscripten.
#
#   scripts/web.sh          installs what is missing, builds the libraries once, builds build-web/
#   scripts/web.sh serve    serves build-web/ on 127.0.0.1 and prints the address
#   scripts/web.sh test     builds, then drives the page in headless chromium (tests/web)
#
# The libraries come from Debian's source packages and are built once into a cache outside the
# tree (CHITIN_WEB_CACHE, default ${XDG_CACHE_HOME:-~/.cache}/chitin-web), shared by every
# clone; header-only libraries are copied from the installed Debian headers into the cache's
# own include folder, so the system include folder never reaches emcc.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
cmd="${1:-build}"
cache="${CHITIN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/chitin-web}"
prefix="$cache/prefix"
jobs="${CHITIN_JOBS:-$(nproc)}"
# Debian's emscripten runs its JavaScript tools on Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Bumped when a library's build flags change, so every cache rebuilds it.
libs_version=1
lib_flags="-O2 -pthread"

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

install_tools() {
    bash scripts/setup-deps.sh
    local packages=(emscripten chromium dpkg-dev xz-utils tcl python3)
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    # node and npm may come from another build of Node.js than Debian's: any on PATH will do.
    command -v node >/dev/null || missing+=(nodejs)
    command -v npm >/dev/null || missing+=(npm)
    # The library sources: a deb-src entry for the same suites as the binary packages.
    local src_list=/etc/apt/sources.list.d/chitin-web-src.sources
    local need_update=0
    if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        echo "Adding the deb-src entry $src_list"
        $sudo tee "$src_list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
        need_update=1
    fi
    if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
        export DEBIAN_FRONTEND=noninteractive
        $sudo apt-get update -qq
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

# Unpacks one Debian source package into $cache/src (once) and prints its folder.
source_dir() {
    local pkg="$1"
    mkdir -p "$cache/src"
    local dir
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "${2:-$pkg}-[0-9]*" | sort | tail -1)
    if [ -z "$dir" ]; then
        (cd "$cache/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) ||
            { echo "web.sh: apt-get source $pkg failed (is a deb-src entry there?)" >&2; exit 1; }
        dir=$(find "$cache/src" -maxdepth 1 -type d -name "${2:-$pkg}-[0-9]*" | sort | tail -1)
    fi
    echo "$dir"
}

emcmake_build() {
    local name="$1" src="$2"
    shift 2
    emcmake cmake -S "$src" -B "$cache/obj/$name" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$lib_flags" \
        -DCMAKE_CXX_FLAGS="$lib_flags -fexceptions" -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build "$cache/obj/$name" -j "$jobs"
    cmake --install "$cache/obj/$name"
}

# Each library is built once; a stamp records that it finished.
build_lib() {
    local name="$1"
    local stamp="$prefix/stamps/$name-$libs_version"
    [ -f "$stamp" ] && return 0
    echo "web.sh: building $name for the browser (once; cached in $cache)"
    # Quiet unless it fails: then the end of its log says why.
    local log="$cache/logs/$name.log"
    mkdir -p "$cache/logs"
    set +e
    (set -e; "build_$name") >"$log" 2>&1
    local rc=$?
    set -e
    if [ $rc -ne 0 ]; then
        echo "web.sh: building $name failed; the end of $log:" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
    mkdir -p "$prefix/stamps"
    touch "$stamp"
}

build_sdl2() {
    emcmake_build sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_PTHREADS=ON
}

build_sdl2_mixer() {
    # The game plays raw samples it synthesises itself: no codec is needed.
    emcmake_build sdl2_mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DCMAKE_FIND_ROOT_PATH="$prefix"
}

build_bullet() {
    emcmake_build bullet "$(source_dir bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
        -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
        -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
}

build_sqlite() {
    local src
    src="$(source_dir sqlite3)"
    local obj="$cache/obj/sqlite"
    mkdir -p "$obj" "$prefix/lib" "$prefix/include"
    # The amalgamation is made by the source tree's own build (it needs tclsh).
    if [ ! -f "$obj/sqlite3.c" ]; then
        (cd "$obj" && "$src/configure" --disable-tcl && make -j "$jobs" sqlite3.c)
    fi
    # One thread uses the store; no extensions load in the browser.
    emcc $lib_flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$obj/sqlite3.c" \
        -o "$obj/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$obj/sqlite3.o"
    cp "$obj/sqlite3.h" "$obj/sqlite3ext.h" "$prefix/include/"
}

build_imgui() {
    local src
    src="$(source_dir imgui)"
    local obj="$cache/obj/imgui"
    mkdir -p "$obj" "$prefix/lib" "$prefix/include/imgui" "$prefix/share/imgui/backends"
    local objs=()
    for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
        em++ $lib_flags -fexceptions -I"$src" -c "$src/$f.cpp" -o "$obj/$f.o"
        objs+=("$obj/$f.o")
    done
    emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
    mkdir -p "$prefix/include/imgui/backends"
    cp "$src"/imgui.h "$src"/imconfig.h "$src"/imgui_internal.h "$src"/imstb_*.h \
        "$prefix/include/imgui/"
    cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3*.h \
        "$prefix/include/imgui/backends/"
    # The backends are compiled with the game, as on the desktop.
    cp "$src"/backends/imgui_impl_sdl.* "$src"/backends/imgui_impl_opengl3* \
        "$prefix/share/imgui/backends/"
}

build_headers() {
    local inc="$prefix/include"
    mkdir -p "$inc"
    for d in nlohmann glm spdlog fmt CLI stb; do
        [ -d "/usr/include/$d" ] || { echo "web.sh: /usr/include/$d missing" >&2; exit 1; }
        rm -rf "${inc:?}/$d"
        cp -r "/usr/include/$d" "$inc/$d"
    done
    # The desktop links Debian's compiled stb; the browser compiles the two parts it uses.
    local obj="$cache/obj/stb"
    mkdir -p "$obj" "$prefix/lib"
    printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n' \
        >"$obj/stb.c"
    emcc $lib_flags -I"$inc" -c "$obj/stb.c" -o "$obj/stb.o"
    emar rcs "$prefix/lib/libstb.a" "$obj/stb.o"
}

build_recast() {
    # Recast's own source package cannot be fetched; Debian's godot carries Recast (not Detour:
    # engine/nav answers the queries itself in this build).
    local tarball
    tarball=$(find "$cache/src" -maxdepth 1 -name 'godot_*.orig.tar.*' | sort | tail -1)
    if [ -z "$tarball" ]; then
        (cd "$cache/src" && apt-get source -qq --download-only godot >/dev/null 2>&1) ||
            { echo "web.sh: apt-get source godot failed" >&2; exit 1; }
        tarball=$(find "$cache/src" -maxdepth 1 -name 'godot_*.orig.tar.*' | sort | tail -1)
    fi
    local src="$cache/src/recast"
    rm -rf "$src"
    mkdir -p "$src"
    tar -xf "$tarball" -C "$src" --strip-components=3 --wildcards '*/thirdparty/recastnavigation/*'
    local obj="$cache/obj/recast"
    mkdir -p "$obj" "$prefix/lib" "$prefix/include/recastnavigation"
    local objs=()
    for f in "$src"/Recast/Source/*.cpp; do
        em++ $lib_flags -fexceptions -I"$src/Recast/Include" -c "$f" -o "$obj/$(basename "$f" .cpp).o"
        objs+=("$obj/$(basename "$f" .cpp).o")
    done
    rm -f "$prefix/lib/libRecast.a"
    emar rcs "$prefix/lib/libRecast.a" "${objs[@]}"
    cp "$src"/Recast/Include/*.h "$prefix/include/recastnavigation/"
}

build_libraries() {
    for lib in headers sdl2 sdl2_mixer bullet sqlite imgui recast; do build_lib "$lib"; done
}

build_game() {
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCHITIN_WEB_PREFIX="$prefix" -DCHITIN_WERROR="${CHITIN_WERROR:-OFF}" >/dev/null 2>&1 ||
        { echo "web.sh: configuring build-web failed:" >&2; emcmake cmake -S . -B build-web >&2; exit 1; }
    cmake --build build-web -j "$jobs"
    echo "web.sh: built $root/build-web/index.html"
}

case "$cmd" in
    build)
        install_tools
        build_libraries
        build_game
        ;;
    libs)
        install_tools
        build_libraries
        ;;
    serve)
        [ -f build-web/index.html ] || { echo "web.sh: no build-web/ yet; run scripts/web.sh" >&2; exit 1; }
        exec python3 app/web/serve.py build-web "${CHITIN_WEB_PORT:-8080}"
        ;;
    test)
        install_tools
        build_libraries
        build_game
        cd tests/web
        npm ci --no-audit --no-fund --loglevel=error
        node run.mjs "$root/build-web"
        ;;
    *)
        echo "usage: scripts/web.sh [build|serve|test]" >&2
        exit 2
        ;;
esac
