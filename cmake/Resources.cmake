# The built-in resources: every file under resources/, compiled into a library that
# registers them with Resources (RegisterBuiltinResources()).
file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
set(generated ${PROJECT_BINARY_DIR}/generated/BuiltinResources.cpp)
add_custom_command(
  OUTPUT ${generated}
  COMMAND ${CMAKE_COMMAND} -DRESOURCE_DIR=${PROJECT_SOURCE_DIR}/resources -DOUTPUT=${generated}
          -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
  DEPENDS ${resource_files} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
  COMMENT "Embedding built-in resources")
add_library(builtin_resources STATIC ${generated})
target_include_directories(builtin_resources PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(builtin_resources PUBLIC engine_core)
set_property(GLOBAL APPEND PROPERTY HEDGEROW_LIBRARIES builtin_resources)
