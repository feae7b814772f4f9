# The browser build's libraries: the same target names the native build finds on the system,
# here pointing into the prefix scripts/web.sh fills (built from Debian's sources with emcc,
# header-only libraries copied from the installed Debian headers).

set(CHITIN_WEB_PREFIX "" CACHE PATH "Libraries built for the browser by scripts/web.sh")
if(NOT CHITIN_WEB_PREFIX OR NOT EXISTS ${CHITIN_WEB_PREFIX}/include/nlohmann)
  message(FATAL_ERROR "CHITIN_WEB_PREFIX must name the library prefix of scripts/web.sh")
endif()
set(WEB_INC ${CHITIN_WEB_PREFIX}/include)
set(WEB_LIB ${CHITIN_WEB_PREFIX}/lib)

# Everything shares one memory with the SDKs' worker threads, so every object is built with
# -pthread; the routines need exceptions on.
add_compile_options(-pthread -fexceptions)
# Its C++ library has the pre-standard coroutine header only (see engine/core/Coroutine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-pthread -fexceptions)

function(chitin_web_header_lib target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} INTERFACE ${WEB_INC})
endfunction()

function(chitin_web_static_lib target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} INTERFACE ${WEB_INC} ${ARGN})
endfunction()

chitin_web_header_lib(glm::glm)
chitin_web_header_lib(nlohmann_json::nlohmann_json)
chitin_web_header_lib(CLI11::CLI11)
chitin_web_header_lib(spdlog::spdlog)
# Debian's spdlog uses the external fmt: both header-only here.
target_compile_definitions(spdlog::spdlog INTERFACE FMT_HEADER_ONLY)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

chitin_web_static_lib(SQLite::SQLite3)
target_link_libraries(SQLite::SQLite3 INTERFACE ${WEB_LIB}/libsqlite3.a)

chitin_web_static_lib(PkgConfig::BULLET ${WEB_INC}/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${WEB_LIB}/libBulletDynamics.a
  ${WEB_LIB}/libBulletCollision.a ${WEB_LIB}/libLinearMath.a)

chitin_web_static_lib(PkgConfig::SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${WEB_LIB}/libSDL2.a)
# <SDL.h> must find SDL2, not the SDL 1 headers emcc keeps on its own system path.
target_compile_options(PkgConfig::SDL2 INTERFACE -I${WEB_INC}/SDL2)
chitin_web_static_lib(PkgConfig::SDL2_MIXER)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE ${WEB_LIB}/libSDL2_mixer.a)
chitin_web_static_lib(PkgConfig::STB)
target_link_libraries(PkgConfig::STB INTERFACE ${WEB_LIB}/libstb.a)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)

# Recast only (from the sources of Debian's godot package, which carries it).
set(RECAST_INCLUDE_DIR ${WEB_INC}/recastnavigation)
set(RECAST_LIB ${WEB_LIB}/libRecast.a)

set(IMGUI_INCLUDE_DIR ${WEB_INC}/imgui)
set(IMGUI_LIB ${WEB_LIB}/libimgui.a)
set(IMGUI_BACKEND_SRC_DIR ${CHITIN_WEB_PREFIX}/share/imgui/backends)

# emcc's clang 14 crashes splitting a coroutine that holds a try block at -O2 and above
# ("While splitting coroutine"): such files are built at -O1, outside the batches.
function(chitin_web_coroutine_workaround)
  foreach(f ${ARGN})
    file(STRINGS ${f} coroutine REGEX "co_await|co_return|co_yield")
    file(STRINGS ${f} guarded REGEX "try {")
    if(coroutine AND guarded)
      set_source_files_properties(${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS -O1)
    endif()
  endforeach()
endfunction()
