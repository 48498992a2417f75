# The JDK: jni.h for the engine's Java bridge, and a real VM and javac for its tests. Found from
# the javac on the PATH. Without one (or with -DGREL_WITH_JDK=OFF) the bridge is built to report
# that there is no Java VM, and the tests that need a VM are reported as skipped.
option(GREL_WITH_JDK "Build the Java bridge against the JDK and test it in a real Java VM" ON)
set(GREL_HAVE_JDK OFF)
if(GREL_WITH_JDK)
  find_program(GREL_JAVAC javac)
  if(GREL_JAVAC)
    get_filename_component(_grel_javac ${GREL_JAVAC} REALPATH)
    get_filename_component(_grel_jdk_bin ${_grel_javac} DIRECTORY)
    get_filename_component(GREL_JDK_HOME ${_grel_jdk_bin} DIRECTORY)
    find_path(GREL_JNI_INCLUDE jni.h PATHS ${GREL_JDK_HOME}/include NO_DEFAULT_PATH)
    find_path(GREL_JNI_MD_INCLUDE jni_md.h PATHS ${GREL_JDK_HOME}/include/linux NO_DEFAULT_PATH)
    find_library(GREL_JVM_LIBRARY jvm PATHS ${GREL_JDK_HOME}/lib/server NO_DEFAULT_PATH)
    if(GREL_JNI_INCLUDE AND GREL_JNI_MD_INCLUDE AND GREL_JVM_LIBRARY)
      set(GREL_HAVE_JDK ON)
    endif()
  endif()
endif()
if(GREL_HAVE_JDK)
  message(STATUS "Java bridge: JDK at ${GREL_JDK_HOME}")
else()
  message(STATUS "Java bridge: no JDK; the Java VM tests will be skipped")
endif()

# The game's libraries need only the header: on a phone the VM is there already.
function(grel_use_jni target)
  if(GREL_HAVE_JDK)
    target_include_directories(${target} SYSTEM PUBLIC ${GREL_JNI_INCLUDE} ${GREL_JNI_MD_INCLUDE})
    target_compile_definitions(${target} PUBLIC GREL_HAVE_JNI=1)
  else()
    target_compile_definitions(${target} PUBLIC GREL_HAVE_JNI=0)
  endif()
endfunction()

# Our Java stand-ins for the host activity and the Android classes, compiled into one folder.
function(grel_java_standins target sources_dir out_dir)
  file(GLOB_RECURSE java_srcs CONFIGURE_DEPENDS ${sources_dir}/*.java)
  set(stamp ${out_dir}.stamp)
  if(GREL_HAVE_JDK)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${out_dir}
      COMMAND ${GREL_JAVAC} -encoding UTF-8 -Xlint:all -Werror -d ${out_dir} ${java_srcs}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${java_srcs}
      COMMENT "Compiling the Java stand-ins")
  else()
    add_custom_command(OUTPUT ${stamp} COMMAND ${CMAKE_COMMAND} -E touch ${stamp})
  endif()
  add_custom_target(${target} DEPENDS ${stamp})
endfunction()
