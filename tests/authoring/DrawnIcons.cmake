# The icons in the tree are the ones tools/draw_icons draws: the interface's among the assets (the
# window's own icon with them) and the desktop's in packaging/. A change to the tool that was not
# drawn again, or a picture touched by hand, shows here as the files that differ.
#
#   cmake -DDRAW_ICONS=<the built tool> -DSOURCE_DIR=... -DSCRATCH=<an empty folder> -P DrawnIcons.cmake

cmake_minimum_required(VERSION 3.25)
foreach(input DRAW_ICONS SOURCE_DIR SCRATCH)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "DrawnIcons.cmake needs -D${input}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/assets/icons)
execute_process(COMMAND ${DRAW_ICONS} ${SCRATCH}/assets ${SCRATCH}/hicolor
  RESULT_VARIABLE drawn OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "draw_icons failed (${drawn}):\n${output}")
endif()

# Every file drawn against its counterpart in the tree (drawn folder, tree folder).
set(differing "")
foreach(pair "assets|assets" "hicolor|packaging/icons/hicolor")
  string(REPLACE "|" ";" folders ${pair})
  list(GET folders 0 drawn_folder)
  list(GET folders 1 tree_folder)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SCRATCH}/${drawn_folder} ${SCRATCH}/${drawn_folder}/*)
  foreach(file IN LISTS files)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${drawn_folder}/${file}
      ${SOURCE_DIR}/${tree_folder}/${file} RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      list(APPEND differing ${tree_folder}/${file})
    endif()
  endforeach()
endforeach()
if(NOT EXISTS ${SCRATCH}/assets/icons/app.png)
  list(APPEND differing "assets/icons/app.png (not drawn)")
endif()
if(differing)
  list(JOIN differing "\n  " listed)
  message(FATAL_ERROR "These pictures are not what draw_icons draws (run build/draw_icons):\n  ${listed}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
