# vornexa-chart-gallery: paints every result chart, the case visuals, the
# scanner panel and the activity strip of one consultation document into PNG
# pictures with an index.
add_executable(vornexa-chart-gallery "${CMAKE_CURRENT_LIST_DIR}/vornexa-chart-gallery.cpp")
target_link_libraries(vornexa-chart-gallery PRIVATE vornexa_charts vornexa_storage vornexa_platform)
add_dependencies(vornexa-chart-gallery vornexa_assets)
