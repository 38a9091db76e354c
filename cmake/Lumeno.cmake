# Build helpers: every folder is one static library made of the sources in it,
# and every test folder one GoogleTest program. A library in a ui/ folder may
# use QtWidgets and QtPrintSupport; every other one is headless, and
# configuring fails when a headless target includes or links them. The
# folders stand in tiers (lum_tiers), and configuring fails when a library
# uses a folder of its own tier or a higher one.

# A compiler cache where the machine has one: checkouts of the same tree share hits.
find_program(LUM_CCACHE ccache)
if(LUM_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${LUM_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Warnings are fatal in the test and CI builds (tests are on by default).
# Unused parameters are not warned of: handlers and overrides keep the
# signature of their event whether or not they read every argument.
option(LUM_WERROR "Treat compiler warnings as errors" ${LUM_BUILD_TESTS})
set(LUM_WARNINGS -Wall -Wextra -Wshadow -Woverloaded-virtual -Wno-unused-parameter)
if(LUM_WERROR)
  list(APPEND LUM_WARNINGS -Werror)
endif()
if(LUM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ---- the headless rule

# The folders whose headers a headless source must not include.
set(LUM_UI_QT_HEADER_DIRS)
foreach(module Widgets PrintSupport)
  get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir ${dirs})
    if(dir MATCHES "/Qt${module}$")
      list(APPEND LUM_UI_QT_HEADER_DIRS ${dir})
    endif()
  endforeach()
endforeach()

# Fails the configuration when a source of target includes a QtWidgets or
# QtPrintSupport header, either as <QWidget> or as <QtWidgets/QWidget>.
function(lum_scan_headless_sources target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(srcdir ${target} SOURCE_DIR)
  foreach(src ${srcs})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${srcdir}/${src})
    endif()
    if(NOT src MATCHES "\\.(cpp|h)$" OR NOT EXISTS ${src})
      continue()
    endif()
    file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<Qt?[A-Za-z0-9_/]+(\\.h)?>")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" header "${line}")
      if(header MATCHES "^Qt(Widgets|PrintSupport)/")
        message(FATAL_ERROR "${src}: headless target ${target} includes <${header}>; "
                            "window and printer code belongs in a ui/ folder")
      endif()
      foreach(dir ${LUM_UI_QT_HEADER_DIRS})
        if(EXISTS ${dir}/${header})
          message(FATAL_ERROR "${src}: headless target ${target} includes <${header}> of "
                              "${dir}; window and printer code belongs in a ui/ folder")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# Marks target headless: its sources are scanned now, its links once the
# whole tree is read (lum_check_headless_links).
function(lum_headless target)
  set_property(GLOBAL APPEND PROPERTY LUM_HEADLESS_TARGETS ${target})
  lum_scan_headless_sources(${target})
endfunction()

# Every target reached through the link interface of target, into out.
function(lum_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
    endif()
    set(links)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${t} ${prop})
      if(value)
        list(APPEND links ${value})
      endif()
    endforeach()
    foreach(link ${links})
      # A static library's private dependencies appear as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT link MATCHES "^\\$<" AND TARGET ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(lum_check_headless_links)
  get_property(targets GLOBAL PROPERTY LUM_HEADLESS_TARGETS)
  foreach(target ${targets})
    lum_link_closure(${target} closure)
    foreach(ui Qt6::Widgets Qt6::PrintSupport Qt::Widgets Qt::PrintSupport)
      if(ui IN_LIST closure)
        message(FATAL_ERROR "headless target ${target} links ${ui}; "
                            "only libraries in ui/ folders and the program may reach it")
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL lum_check_headless_links)

# True in out when target reaches QtWidgets through its links.
function(lum_reaches_widgets target out)
  lum_link_closure(${target} closure)
  if(Qt6::Widgets IN_LIST closure OR Qt::Widgets IN_LIST closure)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# ---- the order of the folders

# lum_tiers(framework / vbscript engine / ...): the top folders from the
# bottom up, "/" between tiers. A library of one folder may link and include
# only folders of lower tiers, and in its own folder only what it links (a
# headless library never a ui/ one).
function(lum_tiers)
  set(tier 0)
  set(order)
  set(names)
  foreach(word ${ARGN})
    if(word STREQUAL "/")
      math(EXPR tier "${tier} + 1")
      string(APPEND order " <")
    else()
      set_property(GLOBAL PROPERTY LUM_TIER_${word} ${tier})
      list(APPEND names ${word})
      string(APPEND order " ${word}")
    endif()
  endforeach()
  string(STRIP "${order}" order)
  set_property(GLOBAL PROPERTY LUM_TIER_FOLDERS ${names})
  set_property(GLOBAL PROPERTY LUM_TIER_ORDER "${order}")
endfunction()

# Marks target as a library or program of its folder, held to the tiers once
# the whole tree is read (lum_check_tiers).
function(lum_tiered target)
  set_property(GLOBAL APPEND PROPERTY LUM_TIERED_TARGETS ${target})
endfunction()

# The top folder of a path below the project (empty outside it), into out.
function(lum_top_folder path out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${path})
  if(rel MATCHES "^\\.\\.")
    set(${out} "" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" top "${rel}")
    set(${out} ${top} PARENT_SCOPE)
  endif()
endfunction()

# The source files of target with absolute paths, and the folders they lie in.
function(lum_target_sources target files_out dirs_out)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(srcdir ${target} SOURCE_DIR)
  set(files)
  set(dirs)
  foreach(src ${srcs})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${srcdir}/${src})
    endif()
    cmake_path(NORMAL_PATH src)
    if(src MATCHES "\\.(cpp|h)$" AND EXISTS ${src})
      list(APPEND files ${src})
      get_filename_component(dir ${src} DIRECTORY)
      list(APPEND dirs ${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${files_out} ${files} PARENT_SCOPE)
  set(${dirs_out} ${dirs} PARENT_SCOPE)
endfunction()

function(lum_tier_fail what)
  get_property(order GLOBAL PROPERTY LUM_TIER_ORDER)
  message(FATAL_ERROR "${what}; a library uses only folders of lower tiers: ${order}")
endfunction()

function(lum_check_tiers)
  get_property(targets GLOBAL PROPERTY LUM_TIERED_TARGETS)
  get_property(folders GLOBAL PROPERTY LUM_TIER_FOLDERS)
  get_property(headless GLOBAL PROPERTY LUM_HEADLESS_TARGETS)
  # Which tiered target a source folder belongs to.
  foreach(target ${targets})
    lum_target_sources(${target} files dirs)
    set(files_${target} ${files})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      foreach(dir ${dirs})
        set(owner_${dir} ${target})
      endforeach()
    endif()
  endforeach()
  foreach(target ${targets})
    get_target_property(srcdir ${target} SOURCE_DIR)
    lum_top_folder(${srcdir} folder)
    get_property(tier GLOBAL PROPERTY LUM_TIER_${folder})
    if(tier STREQUAL "")
      message(FATAL_ERROR "${target} lies in ${folder}/, which has no tier (lum_tiers in the top CMakeLists.txt)")
    endif()
    # Programs and ui/ libraries may use the window parts of their folder.
    set(ui TRUE)
    if(target IN_LIST headless)
      set(ui FALSE)
    endif()
    lum_link_closure(${target} closure)

    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links)
    endif()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT TARGET ${link})
        continue()
      endif()
      get_target_property(imported ${link} IMPORTED)
      if(imported)
        continue()
      endif()
      get_target_property(linkdir ${link} SOURCE_DIR)
      lum_top_folder(${linkdir} linkfolder)
      get_property(linktier GLOBAL PROPERTY LUM_TIER_${linkfolder})
      if(linkfolder STREQUAL folder)
        if(NOT ui AND linkdir MATCHES "/ui$")
          message(FATAL_ERROR "headless ${target} links ${link}, a ui/ library")
        endif()
      elseif(NOT linktier STREQUAL "" AND NOT linktier LESS tier)
        lum_tier_fail("${target} of ${folder}/ links ${link} of ${linkfolder}/, which is not below it")
      endif()
    endforeach()

    foreach(src ${files_${target}})
      file(STRINGS ${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        string(REGEX REPLACE "/.*" "" headerfolder "${header}")
        if(NOT headerfolder IN_LIST folders)
          continue()
        endif()
        get_property(headertier GLOBAL PROPERTY LUM_TIER_${headerfolder})
        if(NOT headerfolder STREQUAL folder)
          if(NOT headertier LESS tier)
            lum_tier_fail("${src}: ${target} of ${folder}/ includes ${header} of ${headerfolder}/, which is not below it")
          endif()
          continue()
        endif()
        get_filename_component(headerdir ${PROJECT_SOURCE_DIR}/${header} DIRECTORY)
        if(NOT ui AND headerdir MATCHES "/ui$")
          message(FATAL_ERROR "${src}: headless ${target} includes ${header} of a ui/ library")
        endif()
        set(owner ${owner_${headerdir}})
        if(owner AND NOT owner STREQUAL target AND NOT owner IN_LIST closure)
          message(FATAL_ERROR "${src}: ${target} includes ${header} of ${owner}, which it does not link")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL lum_check_tiers)

# lum_never_links(target library...): configuring fails when target reaches
# one of the libraries through its links, even where the tiers allow it.
function(lum_never_links target)
  set_property(TARGET ${target} APPEND PROPERTY LUM_NEVER_LINKS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY LUM_NEVER_LINKS_TARGETS ${target})
endfunction()

function(lum_check_never_links)
  get_property(targets GLOBAL PROPERTY LUM_NEVER_LINKS_TARGETS)
  foreach(target ${targets})
    lum_link_closure(${target} closure)
    get_target_property(never ${target} LUM_NEVER_LINKS)
    foreach(lib ${never})
      if(lib IN_LIST closure)
        message(FATAL_ERROR "${target} links ${lib}, which it must never reach")
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL lum_check_never_links)

# ---- libraries and test programs

function(lum_glob_sources out)
  set(srcs)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND srcs ${found})
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# lum_library(NAME [DIRS dir...] [DEPS target...])
# Sources are the .cpp files of the current folder (or of DIRS, relative to it).
# A library in a ui/ folder gets the meta-object compiler; any other is headless.
function(lum_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  lum_glob_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    return()  # a folder whose first sources are still to come
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${LUM_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/ui$")
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    lum_headless(${name})
  endif()
  lum_tiered(${name})
endfunction()

# lum_test(NAME [DIRS dir...] DEPS target...): a GoogleTest program from the .cpp
# files of the current folder (or of DIRS); each test case is its own CTest
# entry, named as the program names it (no parameter bytes appended) and
# labelled with the program, so CTest's label summary gives one line per
# program. A program that reaches QtWidgets runs under a QApplication, any
# other under a QGuiApplication and is held to the headless rule.
function(lum_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  lum_glob_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    return()
  endif()
  foreach(dep ${ARG_DEPS})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${name}: the library ${dep} it tests is not built")
    endif()
  endforeach()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${LUM_WARNINGS})
  target_compile_definitions(${name} PRIVATE LUM_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
                                             LUM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  lum_reaches_widgets(${name} ui)
  if(ui)
    target_link_libraries(${name} PRIVATE lum_test_main_ui)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${name} PRIVATE lum_test_main)
    lum_headless(${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    NO_PRETTY_TYPES
    PROPERTIES LABELS ${name}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
               TIMEOUT 300)
endfunction()
