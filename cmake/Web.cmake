# The browser build: Emscripten's toolchain (emcmake), with the libraries scripts/web-libs built from
# Debian's source packages into STARBOARD_WEB_LIBS. Header-only libraries come from their Debian
# packages, each linked into a staging folder of its own so that nothing else under /usr/include (the
# desktop's own SDL2, glibc's headers) can reach a browser build.
set(STARBOARD_WEB_LIBS "" CACHE PATH "The folder scripts/web-libs prints")
if(NOT EXISTS "${STARBOARD_WEB_LIBS}/lib/libsqlite3.a")
    message(FATAL_ERROR "STARBOARD_WEB_LIBS does not hold the web libraries; scripts/build-web sets it")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${STARBOARD_WEB_LIBS}")
list(PREPEND CMAKE_PREFIX_PATH "${STARBOARD_WEB_LIBS}")

# A release build is compiled and linked at -O2 rather than CMake's -O3: its WebAssembly is 50 kB
# smaller in gzip and as fast in the battle and at start-up. -Os and -Oz make it 70 kB smaller still
# but double the battle's frame time and start later (scripts/bench-web's figures).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# The option parser's errors and the fleet's one catch need exceptions, which Emscripten turns off by
# default (a throw would abort); every target of this build gets them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(freetype CONFIG REQUIRED)

set(staging "${CMAKE_BINARY_DIR}/staging/include")
file(MAKE_DIRECTORY "${staging}")
foreach(header_folder glm CLI fmt spdlog stb)
    if(NOT EXISTS "/usr/include/${header_folder}")
        message(FATAL_ERROR "/usr/include/${header_folder} is missing: run scripts/deps web")
    endif()
    file(CREATE_LINK "/usr/include/${header_folder}" "${staging}/${header_folder}" SYMBOLIC)
endforeach()
# CLI11 is a target as on the desktop.
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${staging}")

add_library(starboard_web_sqlite STATIC IMPORTED)
set_target_properties(starboard_web_sqlite PROPERTIES
    IMPORTED_LOCATION "${STARBOARD_WEB_LIBS}/lib/libsqlite3.a"
    INTERFACE_INCLUDE_DIRECTORIES "${STARBOARD_WEB_LIBS}/include")

target_include_directories(starboard_platform SYSTEM INTERFACE "${staging}" "${staging}/stb")
target_link_libraries(starboard_platform INTERFACE
    SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static freetype starboard_web_sqlite)
# The page has no threads: background work runs between frames instead.
target_compile_definitions(starboard_platform INTERFACE
    FMT_HEADER_ONLY SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL STARBOARD_NO_THREADS)

# What the page is given: WebGL 2 only, memory that grows with the game, the IndexedDB-backed file system
# for the profile, and the fonts packed at the paths the desktop reads them from, cut down by
# scripts/subset-fonts to the characters the game draws.
set(STARBOARD_WEB_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(subset_folder "${CMAKE_BINARY_DIR}/fonts")
set(STARBOARD_WEB_SUBSET_FONTS "")
foreach(font ${STARBOARD_WEB_FONTS})
    get_filename_component(name "${font}" NAME)
    list(APPEND STARBOARD_WEB_SUBSET_FONTS "${subset_folder}/${name}")
endforeach()
add_custom_command(OUTPUT ${STARBOARD_WEB_SUBSET_FONTS}
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/subset-fonts" "${subset_folder}" ${STARBOARD_WEB_FONTS}
    DEPENDS "${PROJECT_SOURCE_DIR}/scripts/subset-fonts" ${STARBOARD_WEB_FONTS}
    COMMENT "Cutting the fonts down to the game's characters" VERBATIM)
add_custom_target(starboard_web_fonts DEPENDS ${STARBOARD_WEB_SUBSET_FONTS})
# The game's target comes later in the top-level list: it waits for the fonts once it exists.
cmake_language(DEFER CALL add_dependencies starboard starboard_web_fonts)
set(STARBOARD_WEB_LINK_OPTIONS
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=ccall
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/platform/web/storage.js"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/platform/web/screen.js"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/engine/platform/web/library.js")
foreach(font subset IN ZIP_LISTS STARBOARD_WEB_FONTS STARBOARD_WEB_SUBSET_FONTS)
    list(APPEND STARBOARD_WEB_LINK_OPTIONS "SHELL:--preload-file ${subset}@${font}")
endforeach()
# The page's own scripts go into starboard.js: a change to one links the game again.
set(STARBOARD_WEB_LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/engine/platform/web/storage.js ${PROJECT_SOURCE_DIR}/engine/platform/web/screen.js
    ${PROJECT_SOURCE_DIR}/engine/platform/web/library.js ${STARBOARD_WEB_SUBSET_FONTS})
