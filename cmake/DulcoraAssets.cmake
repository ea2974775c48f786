# dulcora_module_assets(ID SRC_DIR OUT_DIR)
#
# Builds one module's runtime folder from its sources:
#   SRC_DIR/art/*.svg       -> OUT_DIR/ID.atlas.json and OUT_DIR/ID.atlas<N>.png (artpack),
#                              and OUT_DIR/ID.atlas<N>.tiles (sheettiles, where it is built)
#   SRC_DIR/sounds/*.json   -> OUT_DIR/sounds/<name>.wav                        (synth)
#   SRC_DIR/*.json          -> OUT_DIR/ (the library ID.json and the files it includes, copied)
# and adds the target assets_ID, built by default. Each step re-runs only when its own
# sources (or its tool) change; adding or removing a file re-globs at the next build.
# Relative SRC_DIR and OUT_DIR are taken from the calling list file's source and binary
# folders.

function(_dulcora_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

function(dulcora_module_assets ID SRC_DIR OUT_DIR)
  if(NOT ID MATCHES "^[A-Za-z0-9_-]+$")
    message(FATAL_ERROR "dulcora_module_assets: module id \"${ID}\" may hold only letters, digits, '_' and '-'")
  endif()
  if(NOT TARGET artpack OR NOT TARGET synth)
    message(FATAL_ERROR "dulcora_module_assets: the artpack and synth tools are not defined (tools/ comes first)")
  endif()
  get_filename_component(src "${SRC_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(out "${OUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(stamps "${CMAKE_CURRENT_BINARY_DIR}/dulcora_assets/${ID}")
  set(outputs)

  if(IS_DIRECTORY "${src}/art")
    file(GLOB svgs CONFIGURE_DEPENDS "${src}/art/*.svg")
    list(SORT svgs)
    # Removing a drawing changes no remaining input's time stamp; this list file does
    # change, so the atlas is rebuilt without the drawing.
    string(JOIN "\n" listed ${svgs})
    _dulcora_write_if_changed("${stamps}/art.list" "${listed}\n")
    # Where the desktop's sheet packer is built, each sheet also gets its packed tiles, which
    # the game reads at start in place of decoding the PNG.
    set(tiles)
    set(tiles_tool)
    if(TARGET sheettiles)
      set(tiles COMMAND sheettiles "${out}" "${ID}")
      set(tiles_tool sheettiles)
    endif()
    add_custom_command(
      OUTPUT "${out}/${ID}.atlas.json"
      COMMAND artpack "${src}/art" "${out}" "${ID}"
      ${tiles}
      DEPENDS artpack ${tiles_tool} ${svgs} "${stamps}/art.list"
      COMMENT "Packing the art of ${ID}"
      VERBATIM)
    list(APPEND outputs "${out}/${ID}.atlas.json")
  endif()

  file(GLOB recipes CONFIGURE_DEPENDS "${src}/sounds/*.json")
  list(SORT recipes)
  foreach(recipe IN LISTS recipes)
    get_filename_component(name "${recipe}" NAME_WE)
    add_custom_command(
      OUTPUT "${out}/sounds/${name}.wav"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${out}/sounds"
      COMMAND synth "${recipe}" "${out}/sounds/${name}.wav"
      DEPENDS synth "${recipe}"
      COMMENT "Synthesising ${ID}/sounds/${name}.wav"
      VERBATIM)
    list(APPEND outputs "${out}/sounds/${name}.wav")
  endforeach()

  # The library is ID.json; a split library's parts sit beside it and travel with it.
  if(NOT EXISTS "${src}/${ID}.json")
    message(WARNING "dulcora_module_assets: ${src}/${ID}.json is missing; module ${ID} has no library yet")
  endif()
  file(GLOB libraries CONFIGURE_DEPENDS "${src}/*.json")
  list(SORT libraries)
  foreach(library IN LISTS libraries)
    get_filename_component(name "${library}" NAME)
    add_custom_command(
      OUTPUT "${out}/${name}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${out}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${library}" "${out}/${name}"
      DEPENDS "${library}"
      COMMENT "Copying ${ID}/${name}"
      VERBATIM)
    list(APPEND outputs "${out}/${name}")
  endforeach()

  add_custom_target(assets_${ID} ALL DEPENDS ${outputs})
endfunction()
