# Dear ImGui 1.86 from Debian's source package, built as the static target omra_imgui with
# 32-bit characters (Debian's prebuilt library has 16-bit ones, which cannot hold the emoji of
# our labels) and its GLFW and OpenGL 3 backends. The sources are fetched into the build tree
# at configure time with `apt-get source`, which checks them against the signed archive index;
# they are never committed.
include_guard(GLOBAL)

set(OMRA_IMGUI_DIR "" CACHE PATH
    "An unpacked Dear ImGui 1.86 source tree; empty = fetch Debian's source package")

set(omra_imgui_version "1.86")
if(OMRA_IMGUI_DIR)
  set(imgui_src ${OMRA_IMGUI_DIR})
else()
  set(fetch_root ${CMAKE_BINARY_DIR}/third_party/imgui)
  set(imgui_src ${fetch_root}/imgui-${omra_imgui_version}+ds)
  if(NOT EXISTS ${imgui_src}/imgui.cpp)
    find_program(OMRA_APT_GET apt-get)
    find_program(OMRA_DPKG_SOURCE dpkg-source)
    if(NOT OMRA_APT_GET OR NOT OMRA_DPKG_SOURCE)
      message(FATAL_ERROR "Dear ImGui: apt-get and dpkg-source (package dpkg-dev) are needed to "
                          "fetch its source; run scripts/install-deps.sh, or set OMRA_IMGUI_DIR")
    endif()
    # Unpack in a scratch folder and move the tree into place, so an interrupted fetch never
    # leaves a half tree that looks complete.
    set(scratch ${fetch_root}/fetch-tmp)
    file(REMOVE_RECURSE ${scratch})
    file(MAKE_DIRECTORY ${scratch})
    message(STATUS "Dear ImGui: apt-get source imgui (into ${fetch_root})")
    execute_process(
      COMMAND ${OMRA_APT_GET} source -q imgui
      WORKING_DIRECTORY ${scratch}
      RESULT_VARIABLE fetch_rc
      OUTPUT_VARIABLE fetch_out
      ERROR_VARIABLE fetch_err)
    if(NOT fetch_rc EQUAL 0 OR NOT EXISTS ${scratch}/imgui-${omra_imgui_version}+ds/imgui.cpp)
      message(FATAL_ERROR "Dear ImGui: `apt-get source imgui` did not give imgui-"
                          "${omra_imgui_version}+ds (needs a deb-src entry; "
                          "scripts/install-deps.sh adds it):\n${fetch_out}\n${fetch_err}")
    endif()
    file(RENAME ${scratch}/imgui-${omra_imgui_version}+ds ${imgui_src})
    file(REMOVE_RECURSE ${scratch})
  endif()
endif()

file(STRINGS ${imgui_src}/imgui.h imgui_version_line REGEX "^#define IMGUI_VERSION +\"")
if(NOT imgui_version_line MATCHES "\"${omra_imgui_version}\"")
  message(FATAL_ERROR "Dear ImGui at ${imgui_src} is not version ${omra_imgui_version}: "
                      "${imgui_version_line}")
endif()

# 1.86's OpenGL loader declares 53 slots for its 54 functions and fills all 54 (fixed upstream
# in 1.87). The union's struct member makes the storage large enough, but the index is out of
# the array's bounds, which the sanitizer build rightly stops at; give the array its real size.
set(gl_loader ${imgui_src}/backends/imgui_impl_opengl3_loader.h)
file(READ ${gl_loader} gl_loader_text)
string(FIND "${gl_loader_text}" "GL3WglProc ptr[53];" gl_loader_bug)
if(NOT gl_loader_bug EQUAL -1)
  string(REPLACE "GL3WglProc ptr[53];" "GL3WglProc ptr[54];" gl_loader_text "${gl_loader_text}")
  file(WRITE ${gl_loader} "${gl_loader_text}")
endif()

find_package(glfw3 3.3 REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)

set(imgui_includes ${imgui_src} ${imgui_src}/backends ${imgui_src}/misc/cpp)
# The test-engine define only routes item reports to src/toolkit/item_hooks.cpp, which
# does nothing unless a headless test installs hooks.
set(imgui_defines IMGUI_USE_WCHAR32 IMGUI_ENABLE_TEST_ENGINE)

add_library(omra_imgui_hooks OBJECT ${PROJECT_SOURCE_DIR}/src/toolkit/item_hooks.cpp)
target_include_directories(omra_imgui_hooks PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(omra_imgui_hooks SYSTEM PRIVATE ${imgui_includes})
target_compile_definitions(omra_imgui_hooks PRIVATE ${imgui_defines})
target_compile_options(omra_imgui_hooks PRIVATE ${OMRA_WARNINGS})

add_library(omra_imgui STATIC
  ${imgui_src}/imgui.cpp
  ${imgui_src}/imgui_draw.cpp
  ${imgui_src}/imgui_tables.cpp
  ${imgui_src}/imgui_widgets.cpp
  ${imgui_src}/misc/cpp/imgui_stdlib.cpp
  ${imgui_src}/backends/imgui_impl_glfw.cpp
  ${imgui_src}/backends/imgui_impl_opengl3.cpp
  $<TARGET_OBJECTS:omra_imgui_hooks>)
target_include_directories(omra_imgui SYSTEM PUBLIC ${imgui_includes})
target_compile_definitions(omra_imgui PUBLIC ${imgui_defines})
# Third-party code: in C++20 it warns about enum arithmetic; its warnings are not ours to fix.
set_source_files_properties(
  ${imgui_src}/imgui.cpp ${imgui_src}/imgui_draw.cpp ${imgui_src}/imgui_tables.cpp
  ${imgui_src}/imgui_widgets.cpp ${imgui_src}/misc/cpp/imgui_stdlib.cpp
  ${imgui_src}/backends/imgui_impl_glfw.cpp ${imgui_src}/backends/imgui_impl_opengl3.cpp
  PROPERTIES COMPILE_OPTIONS -w)
target_link_libraries(omra_imgui PUBLIC glfw OpenGL::GL ${CMAKE_DL_LIBS})
