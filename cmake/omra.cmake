# Helpers shared by every layer.

# omra_layer(<target> [EXCLUDE <file>...] [DEPS <target>...])
# A static library of every .cpp in the current source directory: one library per folder.
function(omra_layer target)
  cmake_parse_arguments(L "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${L_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${OMRA_WARNINGS})
  target_link_libraries(${target} PUBLIC ${L_DEPS})
endfunction()

# omra_embed(<target> <name> <file>)
# Links the bytes of <file> into <target>; read them with OMRA_BLOB(<name>) from data/embedded.h.
function(omra_embed target name file)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embed_${name}.cpp)
  file(WRITE ${out}.in
"#include \"data/embedded.h\"
__asm__(\".section .rodata.omra_blob_${name},\\\"a\\\"\\n\"
        \".balign 16\\n\"
        \".global omra_blob_${name}_begin\\n\"
        \"omra_blob_${name}_begin:\\n\"
        \".incbin \\\"@EMBED_FILE@\\\"\\n\"
        \".global omra_blob_${name}_end\\n\"
        \"omra_blob_${name}_end:\\n\"
        \".byte 0\\n\"
        \".previous\\n\");
extern \"C\" const unsigned char omra_blob_${name}_begin[];
extern \"C\" const unsigned char omra_blob_${name}_end[];
namespace omra::embedded {
std::span<const unsigned char> ${name}() {
  return {omra_blob_${name}_begin,
          static_cast<std::size_t>(omra_blob_${name}_end - omra_blob_${name}_begin)};
}
}  // namespace omra::embedded
")
  set(EMBED_FILE ${file})
  configure_file(${out}.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
  set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS ${file})
endfunction()

# omra_tests(<layer> DEPS <target>...)
# One test program per layer from its *_test.cpp files, and one more from its
# *_concurrency_test.cpp files, which the ThreadSanitizer run builds alone.
function(omra_tests layer)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB conc CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_concurrency_test.cpp)
  set(plain ${all})
  if(conc)
    list(REMOVE_ITEM plain ${conc})
  endif()
  if(plain AND NOT OMRA_CONCURRENCY_TESTS_ONLY)
    add_executable(test_${layer} ${plain})
    target_compile_options(test_${layer} PRIVATE ${OMRA_WARNINGS})
    target_link_libraries(test_${layer} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(test_${layer} PROPERTIES LABELS ${layer} DISCOVERY_TIMEOUT 60)
  endif()
  if(conc)
    add_executable(test_${layer}_concurrency ${conc})
    target_compile_options(test_${layer}_concurrency PRIVATE ${OMRA_WARNINGS})
    target_link_libraries(test_${layer}_concurrency PRIVATE ${T_DEPS} GTest::gtest GTest::gmock
                          GTest::gtest_main)
    gtest_discover_tests(test_${layer}_concurrency PROPERTIES LABELS concurrency
                         DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# omra_test_child(<test target> <program> <source> <definition> DEPS <target>...)
# A program that a layer's tests run as a child process, built with them; its path reaches the
# tests as the preprocessor definition <definition>.
function(omra_test_child test program source definition)
  cmake_parse_arguments(C "" "" "DEPS" ${ARGN})
  if(NOT TARGET ${test})
    return()
  endif()
  add_executable(${program} ${source})
  target_compile_options(${program} PRIVATE ${OMRA_WARNINGS})
  target_link_libraries(${program} PRIVATE ${C_DEPS})
  add_dependencies(${test} ${program})
  target_compile_definitions(${test} PRIVATE ${definition}="$<TARGET_FILE:${program}>")
endfunction()

# The layer folders, from the bottom up. Each library's DEPS name what it uses; target names
# resolve whatever the folder order. The window layers are left out without the GUI.
set(OMRA_LAYERS data client chat records engine planner checks app toolkit images ui_main settings)
set(OMRA_WINDOW_LAYERS toolkit images ui_main settings)

# Adds the folder of every layer this build has, below the current source directory.
macro(omra_add_layer_folders)
  foreach(layer ${OMRA_LAYERS})
    if(OMRA_GUI OR NOT layer IN_LIST OMRA_WINDOW_LAYERS)
      add_subdirectory(${layer})
    endif()
  endforeach()
endmacro()
