target_link_libraries(blocks_bench PRIVATE blocks_boot)
target_compile_definitions(blocks_bench PRIVATE BLOCKS_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
