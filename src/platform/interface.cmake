# blocks_platform: everything the game needs from the engine, in one link line.
add_library(blocks_platform INTERFACE)
foreach(part IN ITEMS blocks_platform_time blocks_platform_routine blocks_platform_tween blocks_platform_core
                      blocks_platform_di blocks_platform_assets blocks_platform_input blocks_platform_ui
                      blocks_platform_render blocks_platform_audio blocks_platform_app)
  if(TARGET ${part})
    target_link_libraries(blocks_platform INTERFACE ${part})
  endif()
endforeach()
