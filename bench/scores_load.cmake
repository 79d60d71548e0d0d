# The score service under load: its own executable, not a Google Benchmark one, since each
# figure is a whole phase of concurrent HTTP clients (see bench/scores_load/ScoresLoadBench.cpp).
add_executable(scores_load_bench ${CMAKE_CURRENT_LIST_DIR}/scores_load/ScoresLoadBench.cpp)
target_link_libraries(scores_load_bench PRIVATE blocks_server blocks_server_test_support blocks_sim CLI11::CLI11 PkgConfig::HTTPLIB)
target_include_directories(scores_load_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
