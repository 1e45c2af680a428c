add_executable(ephemeris_bench ${CMAKE_CURRENT_LIST_DIR}/ephemeris_bench.cpp)
target_link_libraries(ephemeris_bench PRIVATE ephemeris benchmark::benchmark)
