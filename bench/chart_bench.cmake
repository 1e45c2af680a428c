# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(chart_bench ${CMAKE_CURRENT_LIST_DIR}/chart_bench.cpp)
target_link_libraries(chart_bench PRIVATE chart benchmark::benchmark)
target_include_directories(chart_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
