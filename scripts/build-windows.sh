#!/usr/bin/env bash
# Builds the Windows programs on Debian: dlt.exe, dlt-setup.exe, dlt-setup-gui.exe (and
# dlt-results.exe where the workbench builds without Qt Charts), with the DLLs, plugins, qt.conf
# and Qt's Bulgarian texts beside them in build-windows/dist, and the installer
# build-windows/dlt-kt-velo7-<version>-setup.exe.
#
# Qt for Windows is cross-built once from Debian's own qt6-base source (the same 6.4.2 as the
# Linux build, whose moc, rcc and uic it uses) into $DLT_BUILD_CACHE/qt-mingw-<key>, where the
# key hashes the source versions, the options and the steps below; a later run reuses it.
# The sources come through a private copy of the machine's apt sources, turned to source
# packages, with lists and downloads of its own: no file of the system's apt is changed.
#
# Options: --no-installer skips makensis; --jobs N limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
installer=1
while [ $# -gt 0 ]; do
    case $1 in
        --no-installer) installer=0 ;;
        --jobs) jobs=$2; shift ;;
        *) echo "build-windows.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

cache=${DLT_BUILD_CACHE:-/var/cache/dlt-build}
out=${DLT_WINDOWS_BUILD:-$root/build-windows}
mkdir -p "$cache" "$out"

# The pinned sources: Qt the same as the Linux build's, SQLite for Qt's driver, libxlsxwriter
# for the workbench's workbooks.
qt_version=6.4.2+dfsg-10
sqlite_version=3.40.1-2+deb12u2
xlsxwriter_version=1.1.4-2
triplet=x86_64-w64-mingw32

# --- the tools ---------------------------------------------------------------------------
# The Linux build's packages (moc, rcc, uic of Debian's Qt, Qt's Bulgarian .qm files), the
# cross compiler, Wine (the build runs its own tools under it), NSIS, the source unpacker, and
# tclsh, which makes SQLite's single-file amalgamation.
scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64 nsis libz-mingw-w64-dev \
    dpkg-dev tcl xz-utils

# --- the sources -------------------------------------------------------------------------
apt_dir=$cache/apt
fetch_sources() {
    mkdir -p "$apt_dir/sources.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    : > "$apt_dir/sources.list"
    rm -f "$apt_dir/sources.d/"*
    # The machine's own archives, as source packages.
    local f n=0
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.d/$((n++))-$(basename "$f")"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >> "$apt_dir/sources.list"
    done
    local apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.d"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
    apt-get -qq "${apt_opts[@]}" update
    mkdir -p "$cache/src"
    (cd "$cache/src" && apt-get -qq "${apt_opts[@]}" source --download-only "$@")
}

src=$cache/src
need=()
[ -e "$src/qt6-base_${qt_version}.dsc" ] || need+=("qt6-base=$qt_version")
[ -e "$src/sqlite3_${sqlite_version}.dsc" ] || need+=("sqlite3=$sqlite_version")
[ -e "$src/libxlsxwriter_${xlsxwriter_version}.dsc" ] || need+=("libxlsxwriter=$xlsxwriter_version")
if [ ${#need[@]} -gt 0 ]; then
    echo "Fetching the sources: ${need[*]}"
    fetch_sources "${need[@]}"
fi

# Unpacks a source package into a fresh folder and prints the folder.
unpack() { # name version
    local dir=$cache/work/$1-$2
    rm -rf "$dir"
    mkdir -p "$cache/work"
    dpkg-source --no-check -x "$src/$1_$2.dsc" "$dir" >/dev/null
    echo "$dir"
}

# --- Qt for Windows ----------------------------------------------------------------------
# Shared libraries, the third-party libraries Qt bundles, no OpenGL (INPUT_opengl=no too, or the
# dynamic OpenGL stays on), no network, D-Bus or print support (the programs need none; the
# workbench's PDF goes through QPdfWriter in Qt Gui), no tablet events, and SQLite built in
# from Debian's sqlite3 source, since Debian's Qt tarball leaves Qt's copy out.
qt_options=(
    -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengles2=OFF -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF -DFEATURE_fontconfig=OFF -DFEATURE_glib=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_sqlite=OFF
    -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_sql_psql=OFF -DFEATURE_sql_odbc=OFF
    -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF
    -DFEATURE_icu=OFF -DFEATURE_testlib=ON -DFEATURE_concurrent=ON -DFEATURE_xml=ON
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)

build_qt() { # prefix
    local prefix=$1 qt sqlite
    qt=$(unpack qt6-base "$qt_version")
    sqlite=$(unpack sqlite3 "$sqlite_version")
    (cd "$sqlite" && ./configure --quiet >/dev/null && make -s sqlite3.c >/dev/null)
    mkdir -p "$qt/src/3rdparty/sqlite"
    cp "$sqlite/sqlite3.c" "$sqlite/sqlite3.h" "$qt/src/3rdparty/sqlite/"
    cmake -S "$qt" -B "$qt/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DDLT_MINGW_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_options[@]}" > "$qt.configure.log"
    cmake --build "$qt/build" --parallel "$jobs" > "$qt.build.log"
    cmake --install "$qt/build" > /dev/null
    rm -rf "$qt" "$sqlite"
}

build_xlsxwriter() { # prefix
    local prefix=$1 dir
    dir=$(unpack libxlsxwriter "$xlsxwriter_version")
    # Its MinGW build opens files by their names in the ANSI code page, so that a workbook
    # under a Cyrillic name (or in a Cyrillic user's folder) could not be written: it is given
    # the Windows path that MSVC builds take, UTF-8 names opened as UTF-16.
    sed -i '/^#ifdef __MINGW32__$/{N;N;/#undef _WIN32\n#endif/d}' "$dir/src/packager.c" "$dir/src/utility.c"
    sed -i 's/^    if(MSVC)$/    if(WIN32)/' "$dir/CMakeLists.txt"
    cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DDLT_MINGW_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF \
        -DBUILD_EXAMPLES=OFF -DCMAKE_INSTALL_PREFIX="$prefix" > "$dir.configure.log"
    cmake --build "$dir/build" --parallel "$jobs" > "$dir.build.log"
    cmake --install "$dir/build" > /dev/null
    rm -rf "$dir"
}

# The cache keys: what goes into each build, its steps included.
compilers=$(dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix qt6-base-dev-tools)
qt_key=$( { echo "$qt_version $sqlite_version"; printf '%s\n' "${qt_options[@]}"
            declare -f unpack build_qt; cat cmake/mingw-w64.cmake; echo "$compilers"; } | sha256sum | cut -c1-16)
xlsx_key=$( { echo "$xlsxwriter_version"; declare -f unpack build_xlsxwriter; cat cmake/mingw-w64.cmake
              echo "$compilers"; } | sha256sum | cut -c1-16)
qt_prefix=$cache/qt-mingw-$qt_key
xlsx_prefix=$cache/xlsxwriter-mingw-$xlsx_key
if [ ! -e "$qt_prefix/.complete" ]; then
    echo "Building Qt $qt_version for Windows into $qt_prefix ($jobs jobs; minutes)"
    rm -rf "$qt_prefix"
    start=$SECONDS
    build_qt "$qt_prefix"
    touch "$qt_prefix/.complete"
    echo "Qt for Windows built in $((SECONDS - start)) s"
else
    echo "Qt for Windows: $qt_prefix (cached)"
fi
if [ ! -e "$xlsx_prefix/.complete" ]; then
    rm -rf "$xlsx_prefix"
    build_xlsxwriter "$xlsx_prefix"
    touch "$xlsx_prefix/.complete"
fi
# Builds of other keys (older sources, options or steps) are not used again.
for stale in "$cache"/qt-mingw-* "$cache"/xlsxwriter-mingw-*; do
    [ "$stale" = "$qt_prefix" ] || [ "$stale" = "$xlsx_prefix" ] || rm -rf "$stale"
done
echo "$qt_prefix" > "$out/qt-prefix"
# Qt's own Bulgarian texts: the Linux package's files serve as they are.
mkdir -p "$qt_prefix/translations"
cp /usr/share/qt6/translations/qtbase_bg.qm "$qt_prefix/translations/"

# --- the programs ------------------------------------------------------------------------
mingw_dlls=/usr/lib/gcc/$triplet/12-posix
mingw_runtime=/usr/$triplet/lib
dll_dirs=$qt_prefix/bin:$mingw_dlls:$mingw_runtime
# A build made against other prefixes starts afresh: CMake keeps what it found of them.
prefixes="$qt_prefix;$xlsx_prefix"
if [ -e "$out/build/CMakeCache.txt" ] && [ "$(cat "$out/build/.dlt-prefixes" 2>/dev/null)" != "$prefixes" ]; then
    rm -rf "$out/build"
fi
mkdir -p "$out/build"
echo "$prefixes" > "$out/build/.dlt-prefixes"
export PKG_CONFIG_LIBDIR=$xlsx_prefix/lib/pkgconfig
export PKG_CONFIG_PATH=""
cmake -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    "-DDLT_MINGW_PREFIX=$qt_prefix;$xlsx_prefix" "-DCMAKE_PREFIX_PATH=$qt_prefix;$xlsx_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$root/scripts/wine-run.sh;--dlls;$dll_dirs" \
    -DDLT_PACKAGING=OFF > "$out/configure.log"
cmake --build "$out/build" --parallel "$jobs"

# --- the folder the installer takes ------------------------------------------------------
# The programs, the DLLs they load, the plugins (the Windows platform, the offscreen one for
# tests, the styles, the picture formats, SQLite for the workbench), qt.conf, which points Qt
# there, and Qt's Bulgarian texts.
dist=$out/dist
rm -rf "$dist"
mkdir -p "$dist/plugins" "$dist/translations"
# Qt puts every program of a Windows build into the build's top folder.
programs=(dlt dlt-setup dlt-setup-gui)
for extra in dlt-results dlt-author; do
    [ -e "$out/build/$extra.exe" ] && programs+=("$extra")
done
for p in "${programs[@]}"; do cp "$out/build/$p.exe" "$dist/"; done
qt_modules=(Core Gui Widgets)
[ -e "$dist/dlt-results.exe" ] && qt_modules+=(Sql)
for m in "${qt_modules[@]}"; do cp "$qt_prefix/bin/Qt6$m.dll" "$dist/"; done
cp "$mingw_dlls/libstdc++-6.dll" "$mingw_dlls/libgcc_s_seh-1.dll" "$mingw_runtime/libwinpthread-1.dll" "$dist/"
for plugin in platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll \
              imageformats/qjpeg.dll imageformats/qico.dll imageformats/qgif.dll; do
    mkdir -p "$dist/plugins/$(dirname "$plugin")"
    cp "$qt_prefix/plugins/$plugin" "$dist/plugins/$plugin"
done
if [ -e "$dist/dlt-results.exe" ]; then
    mkdir -p "$dist/plugins/sqldrivers"
    cp "$qt_prefix/plugins/sqldrivers/qsqlite.dll" "$dist/plugins/sqldrivers/"
fi
cp /usr/share/qt6/translations/qtbase_bg.qm "$dist/translations/"
printf '[Paths]\r\nPrefix=.\r\nPlugins=plugins\r\nTranslations=translations\r\n' > "$dist/qt.conf"
cp "$out/build/demo/KT_VELO7.CFG" "$dist/"
cp LICENSE "$dist/LICENSE.txt"
# Without their symbols the programs and DLLs take a third of the room.
find "$dist" \( -name '*.exe' -o -name '*.dll' \) -exec $triplet-strip --strip-unneeded {} +
echo "Windows programs: $dist (${programs[*]})"

# --- the installer -----------------------------------------------------------------------
if [ "$installer" = 1 ]; then
    version=$(sed -nE 's/^project\([^)]*VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
    setup=$out/dlt-kt-velo7-$version-setup.exe
    makensis -V2 -DVERSION="$version" -DDIST="$dist" -DOUTFILE="$setup" packaging/windows/dlt.nsi
    echo "Installer: $setup"
fi
