# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE horoskop_app benchmark::benchmark)
