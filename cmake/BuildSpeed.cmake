# What keeps a cold build short on a small machine: unity builds, precompiled
# headers, a fast linker, ccache when present. None of it changes the program.

include(CheckLinkerFlag)

# ccache, when installed. The precompiled headers need its "pch" sloppiness,
# or every object that uses one is compiled without the cache. Paths below
# the source folder are hashed relative to it and the build folder is left
# out of the hash, so a fresh clone elsewhere (as CI makes one beside the
# working tree) hits the cache of the builds already made on the machine.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(ccache_launcher ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()

# Unity builds: the sources of each library and test program are compiled in
# batches of one translation unit each, so the headers are parsed and their
# inline functions compiled once a batch rather than once a source. A batch of
# 32 keeps a compiler process under 1 GB and still gives two cores some thirty
# batches of the game to share; turn it off with -DCMAKE_UNITY_BUILD=OFF
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to find a file that does not stand alone.
if(NOT DEFINED CMAKE_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)
endif()
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source but the first reads to the compiler as a header,
    # so a test fixture in a source's anonymous namespace is reported as if a
    # header had given it internal linkage (g++ only: clang has no such
    # warning and warns about the unknown option instead).
    add_compile_options(-Wno-subobject-linkage)
endif()

# The fastest linker there is: mold, then lld, then the compiler's own.
foreach(linker mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" SUNDERMOOR_HAS_LINKER_${linker})
    if(SUNDERMOOR_HAS_LINKER_${linker})
        add_link_options(-fuse-ld=${linker})
        break()
    endif()
endforeach()

# A sanitizer's report names the lines it stops at, so sanitized builds keep
# line tables; a plain build's objects are then read by no one.
if(SUNDERMOOR_LIGHT_DEBUG_INFO)
    if(SUNDERMOOR_SANITIZE OR SUNDERMOOR_TSAN)
        add_compile_options(-g1)
    else()
        add_compile_options(-g0)
    endif()
endif()

# The standard and library headers nearly every file of a target includes,
# parsed once per target.
set(SUNDERMOOR_COMMON_HEADERS
    <algorithm> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <functional> <limits> <map> <memory> <mutex> <new> <set> <string> <string_view> <system_error>
    <utility> <vector>)
# The game model's large headers, which nearly every batch of the game and its
# tests includes: loading them precompiled costs a third of parsing them. Named
# by their include path, so the precompiled header reads alike in every clone.
set(SUNDERMOOR_GAME_HEADERS
    <game/World/World.h> <game/Objects/Unit.h> <game/Player/Player.h> <game/City/City.h>)

function(sundermoor_precompile_headers target)
    target_precompile_headers(${target} PRIVATE ${SUNDERMOOR_COMMON_HEADERS} <pugixml.hpp> ${ARGN})
endfunction()

# __FILE__ names a source by its path in the tree, not by the folder the tree is
# checked out in: the logs read the same everywhere and the objects do not
# depend on the checkout (the compiler cache shares them between clones).
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
