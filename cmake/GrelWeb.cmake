# The browser build (emcmake): the libraries come from GREL_WEB_PREFIX, built for WebAssembly by
# scripts/web.sh, under the same target names the desktop build takes from pkg-config.
set(GREL_WEB_PREFIX "" CACHE PATH "Folder of the libraries built for WebAssembly (scripts/web.sh)")
if(NOT EXISTS "${GREL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GREL_WEB_PREFIX (${GREL_WEB_PREFIX}) has no libraries built for WebAssembly: "
                      "build with scripts/web.sh")
endif()
# Bad files are refused by exceptions, which the tool chain leaves off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(grel_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(arg "" "" "INCLUDE;LIBS" ${ARGN})
  list(TRANSFORM arg_INCLUDE PREPEND ${GREL_WEB_PREFIX}/include/)
  list(TRANSFORM arg_LIBS PREPEND ${GREL_WEB_PREFIX}/lib/lib)
  list(TRANSFORM arg_LIBS APPEND .a)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()
grel_web_library(PkgConfig::SDL2 INCLUDE SDL2 LIBS SDL2)
grel_web_library(PkgConfig::SDL2_MIXER INCLUDE SDL2 LIBS SDL2_mixer SDL2)
grel_web_library(PkgConfig::SDL2_TTF INCLUDE SDL2 LIBS SDL2_ttf freetype SDL2)
grel_web_library(PkgConfig::EPOXY)
grel_web_library(PkgConfig::YAMLCPP INCLUDE . LIBS yaml-cpp)
grel_web_library(PkgConfig::PUGIXML INCLUDE . LIBS pugixml)
grel_web_library(PkgConfig::BULLET INCLUDE bullet LIBS BulletDynamics BulletCollision LinearMath)
grel_web_library(glm::glm INCLUDE .)
set(GREL_STB_INCLUDE ${GREL_WEB_PREFIX}/include/stb)

# The page around the program: the program's .js and .wasm, the resources packed into one .data
# file with the fonts beside them, and the page, manifest, service worker and icons (web/).
function(grel_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
    "-sEXPORTED_FUNCTIONS=[_main,_grel_web_set_hidden,_grel_web_back]"
    "-sEXPORTED_RUNTIME_METHODS=[ccall,FS,addRunDependency,removeRunDependency]"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/resources/Fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/resources/Fonts/DejaVuSans-Bold.ttf"
    "SHELL:--exclude-file *.md")
endfunction()

# Part of the test suite as WebAssembly, run by node (scripts/web.sh --test-wasm): the tests that
# need no GL, a window or sound, on the files of this tree (node's own file system, NODERAWFS).
option(GREL_WEB_TESTS "Build grel-tests-wasm, the tests that need no GL, for node" OFF)
function(grel_web_tests)
  set(gtest_force_shared_crt ON)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(dir ${CMAKE_SOURCE_DIR}/tests)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/support/*.cpp ${dir}/patterns/*.cpp ${dir}/tileworld/*.cpp)
  foreach(name PersistentStore SceneFile World Routine Transform Tween Easing CastIndex)
    list(APPEND srcs ${dir}/platform/${name}Test.cpp)
  endforeach()
  add_executable(grel-tests-wasm ${srcs})
  set_target_properties(grel-tests-wasm PROPERTIES SUFFIX ".js")
  target_include_directories(grel-tests-wasm PRIVATE ${dir})
  target_compile_options(grel-tests-wasm PRIVATE ${GREL_WARNINGS})
  target_link_libraries(grel-tests-wasm PRIVATE grel_app gtest gmock gtest_main)
  # The exit code is main's; the functions registered to run at exit are not run (one of them is
  # called through a null entry in this tool chain once a scene template has been written).
  target_link_options(grel-tests-wasm PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0 --profiling-funcs "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js")
endfunction()
