# SDL belongs to the front-end: src/platform/sdl and src/app (and the tests and tools, which drive
# it). The engine, the game and the authoring library must not see it, and "must not" is kept by
# the compiler rather than by review: those targets search, before any other folder, one that
# holds a stand-in for every SDL header name, bare and under SDL2/, each of which stops the build
# with a message. The bare names would not be found anyway (SDL's own folder is not on those
# targets' paths), but <SDL2/SDL.h> would be, through /usr/include.

# The header names come from the installed SDL libraries, so a header they add later is covered
# too; the four everyone includes are listed in case a package puts them somewhere unusual.
set(_sdl_guard_names SDL.h SDL_image.h SDL_ttf.h SDL_mixer.h)
foreach(_sdl_target SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  get_target_property(_sdl_dirs ${_sdl_target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(_sdl_dir IN LISTS _sdl_dirs)
    file(GLOB _sdl_headers RELATIVE "${_sdl_dir}" "${_sdl_dir}/SDL*.h")
    list(APPEND _sdl_guard_names ${_sdl_headers})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _sdl_guard_names)

set(PELLOQUAY_SDL_GUARD_DIR "${CMAKE_BINARY_DIR}/sdl_guard")
set(PELLOQUAY_SDL_GUARD_MESSAGE "SDL is for src/platform/sdl and src/app only")
foreach(_sdl_name IN LISTS _sdl_guard_names)
  foreach(_sdl_spelling "${_sdl_name}" "SDL2/${_sdl_name}")
    # CONFIGURE rewrites a file only when its text changes, so a re-run rebuilds nothing.
    file(CONFIGURE OUTPUT "${PELLOQUAY_SDL_GUARD_DIR}/${_sdl_spelling}" CONTENT
      "#error \"<${_sdl_spelling}>: ${PELLOQUAY_SDL_GUARD_MESSAGE}; engine, game and authoring code must not include it\"\n")
  endforeach()
endforeach()

# Makes every SDL include in the target's own sources fail to build.
function(pelloquay_forbid_sdl target)
  target_include_directories(${target} BEFORE PRIVATE "${PELLOQUAY_SDL_GUARD_DIR}")
endfunction()
