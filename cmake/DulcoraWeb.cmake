# The browser build, configured with emcmake (see scripts/web): the portable layers (engine,
# shell, recipe kit, recipes), the services that need nothing of the desktop, and
# src/platform/web in their place for the rest. Emscripten's ports need a download, so
# everything here comes from Debian: header-only libraries from /usr/include, pugixml from its
# Debian source package (fetched by scripts/web), stb for pictures and Ogg.
# Small code first: the program is downloaded on every first visit.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE MinSizeRel)
endif()
# -Os, not -Oz: at -Oz the compiler leaves even a vector's fill as a call per byte (a sheet's
# 16 MB, several times over, in the start-up's profile).
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_MINSIZEREL "-Os -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL "-Os")
# A profiling variant keeps the functions' names in the program, for the browser's profiler
# (tests/web/profile.js); the same code otherwise.
option(DULCORA_WEB_PROFILING "keep function names in the program for profiling" OFF)
if(DULCORA_WEB_PROFILING)
  add_link_options(--profiling-funcs)
endif()
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Art loading reports a broken file by throwing inside the parser. WebAssembly's own exceptions:
# with the JavaScript kind, every call that may throw goes through a JavaScript trampoline
# (the invoke_ functions all over a start-up profile).
add_compile_options(-Wall -Wextra -Wno-unused-parameter -fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The promotion feed is read by walking its elements; pugixml's XPath engine would only add
# to the download.
add_compile_definitions(PUGIXML_NO_XPATH)

# Only the headers we name: the whole of /usr/include would bring glibc's in.
set(DULCORA_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${DULCORA_WEB_INCLUDE})
foreach(entry nlohmann pugixml.hpp pugiconfig.hpp stb)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing: install the packages in scripts/packages.txt")
  endif()
  file(CREATE_LINK /usr/include/${entry} ${DULCORA_WEB_INCLUDE}/${entry} SYMBOLIC)
endforeach()

add_library(dulcora_web_headers INTERFACE)
target_include_directories(dulcora_web_headers SYSTEM INTERFACE ${DULCORA_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS dulcora_web_headers)
# The layers' own list files ask for these packages; here they are the targets above.
set(DULCORA_WEB_PACKAGES ${CMAKE_BINARY_DIR}/packages)
foreach(pkg nlohmann_json pugixml)
  file(WRITE ${DULCORA_WEB_PACKAGES}/${pkg}/${pkg}Config.cmake "# provided by the web build\n")
  set(${pkg}_DIR ${DULCORA_WEB_PACKAGES}/${pkg} CACHE PATH "" FORCE)
endforeach()

set(DULCORA_PUGIXML_SOURCE "${CMAKE_BINARY_DIR}/third_party/pugixml/src/pugixml.cpp"
    CACHE FILEPATH "pugixml.cpp from Debian's source package")
if(NOT EXISTS "${DULCORA_PUGIXML_SOURCE}")
  message(FATAL_ERROR "${DULCORA_PUGIXML_SOURCE} is missing: scripts/web fetches it")
endif()
add_library(dulcora_pugixml STATIC ${DULCORA_PUGIXML_SOURCE})
target_link_libraries(dulcora_pugixml PUBLIC dulcora_web_headers)
target_compile_options(dulcora_pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS dulcora_pugixml)

add_subdirectory(src/engine)
add_subdirectory(src/platform/render)
# The hot loops stay fast: the software rasteriser (the finished cake's picture and print
# pages) and the PNG decoder (every art sheet).
target_compile_options(dulcora_render PRIVATE -O2)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/web/WebImageCodec.cpp PROPERTIES COMPILE_OPTIONS -O2)

# The services the desktop and the browser share, and the browser's own.
set(portable_services AdService Analytics LocalStore MemoryStore SaveDialog StoreLinks Web FakeWeb Settings
    Identifiers MatomoAnalytics)
set(services_sources)
foreach(name IN LISTS portable_services)
  list(APPEND services_sources ${CMAKE_SOURCE_DIR}/src/platform/services/${name}.cpp)
endforeach()
add_library(dulcora_services STATIC ${services_sources})
target_include_directories(dulcora_services PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(dulcora_services PUBLIC dulcora_web_headers dulcora_pugixml dulcora_engine)

add_subdirectory(src/shell)
add_subdirectory(src/recipe_kit)
add_subdirectory(src/recipes)
add_subdirectory(src/platform/web)
add_subdirectory(src/app)

# The data comes from a desktop build (its tools draw the art and synthesise the sounds).
set(DULCORA_NATIVE_DATA "${CMAKE_SOURCE_DIR}/build/data" CACHE PATH "the data folder of a desktop build")
if(NOT EXISTS "${DULCORA_NATIVE_DATA}/shell/shell.json")
  message(FATAL_ERROR "${DULCORA_NATIVE_DATA} holds no built data: build the desktop data first (scripts/web does)")
endif()
find_program(DULCORA_OGGENC oggenc REQUIRED)
file(GLOB_RECURSE native_data CONFIGURE_DEPENDS "${DULCORA_NATIVE_DATA}/*")
set(packages_dir ${CMAKE_BINARY_DIR}/packages-data)
add_custom_command(
  OUTPUT ${packages_dir}/shell.data
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/web-data.sh ${DULCORA_NATIVE_DATA} ${CMAKE_SOURCE_DIR}/web/settings.json
          ${packages_dir}
  DEPENDS ${native_data} ${CMAKE_SOURCE_DIR}/web/settings.json ${CMAKE_SOURCE_DIR}/cmake/web-data.sh
  COMMENT "Packing the game data for the browser"
  VERBATIM)
# The page's icons are the desktop's icon, rendered at the sizes an installed web app needs.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icons_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_svg ${CMAKE_SOURCE_DIR}/packaging/dulcora-icon.svg)
add_custom_command(
  OUTPUT ${icons_dir}/icon-192.png
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/web-icons.sh ${icon_svg} ${icons_dir}
  DEPENDS ${icon_svg} ${CMAKE_SOURCE_DIR}/cmake/web-icons.sh
  COMMENT "Rendering the page's icons"
  VERBATIM)
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(site_dir ${CMAKE_BINARY_DIR}/site)
add_custom_command(
  OUTPUT ${site_dir}/index.html
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/web-site.sh $<TARGET_FILE_DIR:dulcora> ${packages_dir} ${CMAKE_SOURCE_DIR}/web
          ${icons_dir} ${site_dir}
  DEPENDS dulcora ${packages_dir}/shell.data ${icons_dir}/icon-192.png ${page_files} ${CMAKE_SOURCE_DIR}/cmake/web-site.sh
  COMMENT "Laying out the site in ${site_dir}"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${site_dir}/index.html)
