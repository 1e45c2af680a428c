# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(batch_bench ${CMAKE_CURRENT_LIST_DIR}/batch_bench.cpp)
target_link_libraries(batch_bench PRIVATE Qt6::Core benchmark::benchmark)
target_compile_definitions(batch_bench PRIVATE HOROSKOP_RENDER="$<TARGET_FILE:horoskop-render>")
add_dependencies(batch_bench horoskop-render)
