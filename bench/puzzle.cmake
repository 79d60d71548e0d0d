if(NOT TARGET blocks_deal_reference)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/reference ${CMAKE_BINARY_DIR}/bench/reference)
endif()
target_link_libraries(blocks_bench PRIVATE blocks_puzzle blocks_deal_reference blocks_sim)
