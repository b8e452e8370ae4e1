# What keeps a cold build short on a small machine: unity builds, precompiled
# headers, a fast linker, ccache when present. None of it changes the program.

include(CheckLinkerFlag)

# ccache, when installed. The precompiled headers need its "pch" sloppiness,
# or every object that uses one is compiled without the cache.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(ccache_launcher ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()

# Unity builds: the sources of each library and test program are compiled in
# batches of one translation unit each. A batch of 16 keeps a compiler process
# well under 2 GB; turn it off with -DCMAKE_UNITY_BUILD=OFF to find a file that
# does not stand alone.
if(NOT DEFINED CMAKE_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()
if(CMAKE_UNITY_BUILD)
    # In a batch every source but the first reads to the compiler as a header,
    # so a test fixture in a source's anonymous namespace is reported as if a
    # header had given it internal linkage.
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

if(SUNDERMOOR_LIGHT_DEBUG_INFO)
    add_compile_options(-g1)
endif()

# The standard and library headers nearly every file of a target includes,
# parsed once per target.
set(SUNDERMOOR_COMMON_HEADERS
    <algorithm> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <functional> <limits> <map> <memory> <mutex> <new> <set> <string> <string_view> <system_error>
    <utility> <vector>)

function(sundermoor_precompile_headers target)
    target_precompile_headers(${target} PRIVATE ${SUNDERMOOR_COMMON_HEADERS} <pugixml.hpp> ${ARGN})
endfunction()
