# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(ephemeris_bench ${CMAKE_CURRENT_LIST_DIR}/ephemeris_bench.cpp)
target_link_libraries(ephemeris_bench PRIVATE ephemeris benchmark::benchmark)

# Swiss Ephemeris runs beside the chart's ephemeris as its peer where Debian's libswe-dev is
# installed. Its licence is not the program's: it is linked into this benchmark only.
find_path(SWE_INCLUDE_DIR swephexp.h)
find_library(SWE_LIBRARY swe)
if(SWE_INCLUDE_DIR AND SWE_LIBRARY)
    target_sources(ephemeris_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ephemeris_peer.cpp)
    target_include_directories(ephemeris_bench PRIVATE ${SWE_INCLUDE_DIR})
    target_link_libraries(ephemeris_bench PRIVATE ${SWE_LIBRARY} m dl)
endif()
