# Installs the built program into a fresh prefix and compares every file laid out with the list
# below: a file missing, misplaced or extra shows here.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "cmake --install failed")
endif()

set(icon io.github.rollavox.Rollavox)
set(expected
    bin/rollavox
    share/applications/${icon}.desktop
    share/icons/hicolor/scalable/apps/${icon}.svg
    share/doc/rollavox/changelog.gz
    share/doc/rollavox/copyright
    share/man/man1/rollavox.1.gz
    share/metainfo/${icon}.metainfo.xml
    share/mime/packages/${icon}.xml
    share/rollavox/Intro
    share/rollavox/KeyMap.ini
    share/rollavox/ReadMe.txt
    share/rollavox/default
    share/rollavox/songs/AmazingGrace.rvx
    share/rollavox/songs/AuldLangSyne.rvx
    share/rollavox/songs/OhSusanna.rvx
    share/rollavox/songs/clementine.kar
    share/rollavox/songs/saints.mid)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${icon}.png)
endforeach()
list(SORT expected)

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " installed "${installed}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# The first key map is the default, whatever the build folder's own map holds.
file(READ "${PREFIX}/share/rollavox/KeyMap.ini" first_map)
file(READ "${PREFIX}/share/rollavox/default" default_map)
if(NOT first_map STREQUAL default_map)
    message(FATAL_ERROR "the installed KeyMap.ini is not the default")
endif()
# Each PNG is drawn at its own size: the width and height in its header, as hex.
foreach(size_and_header "16;0000001000000010" "256;0000010000000100")
    list(GET size_and_header 0 size)
    list(GET size_and_header 1 expected_header)
    file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${icon}.png" header
         OFFSET 16 LIMIT 8 HEX)
    if(NOT header STREQUAL expected_header)
        message(FATAL_ERROR "the ${size}x${size} icon's header gives ${header} as its size")
    endif()
endforeach()
