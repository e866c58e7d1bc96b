# Installs the game into a scratch folder (a DESTDIR under the build folder) and plays it from
# there as a new player would: from an empty working folder, with an empty home, no assets folder
# named. It checks what is installed (the game and what it reads, a valid menu entry with its
# icons, the catalogue entry; nothing of the tests or tools), that the installed game plays on its
# own assets and that it never reaches for the source tree's, even when its own are gone.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=/usr/local -P InstalledGame.cmake

cmake_minimum_required(VERSION 3.25)
foreach(input BUILD_DIR SOURCE_DIR PREFIX)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "InstalledGame.cmake needs -D${input}=...")
  endif()
endforeach()

set(scratch ${BUILD_DIR}/install-test)
set(stage ${scratch}/stage)
set(installed ${stage}${PREFIX})
set(assets ${installed}/share/pelloquay/assets)

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

# The files under `folder`, as paths relative to it, sorted.
function(files_under folder out)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/*)
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# --- Install into the stage. The install writes its manifest into the build folder, where a real
# install's manifest (the list an uninstall reads) may already be: it is put back afterwards, or,
# when a run was stopped before it could, at the start of the next.
set(manifest ${BUILD_DIR}/install_manifest.txt)
if(EXISTS ${scratch}/real_install_manifest.txt)
  file(RENAME ${scratch}/real_install_manifest.txt ${manifest})
endif()
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
if(EXISTS ${manifest})
  file(RENAME ${manifest} ${scratch}/real_install_manifest.txt)
endif()
set(ENV{DESTDIR} ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE install_result OUTPUT_VARIABLE install_output ERROR_VARIABLE install_output)
unset(ENV{DESTDIR})
file(REMOVE ${manifest})
if(EXISTS ${scratch}/real_install_manifest.txt)
  file(RENAME ${scratch}/real_install_manifest.txt ${manifest})
endif()
if(NOT install_result EQUAL 0)
  fail("cmake --install failed (${install_result}):\n${install_output}")
endif()

# --- Only the game and what it reads: one program, the assets the game loads (every one of the
# source tree's but the level-picture sources), the menu entry, the icons, the catalogue entry.
files_under(${installed} everything)
foreach(file IN LISTS everything)
  if(NOT file MATCHES "^(bin/pelloquay|share/pelloquay/assets/.+|share/applications/pelloquay\\.desktop|share/metainfo/pelloquay\\.metainfo\\.xml|share/icons/hicolor/[0-9]+x[0-9]+/apps/pelloquay\\.png)$")
    fail("The install holds a file that is not the game's: ${file}")
  endif()
endforeach()
files_under(${SOURCE_DIR}/assets wanted)
list(FILTER wanted EXCLUDE REGEX "^art/")
files_under(${assets} got)
if(NOT got STREQUAL wanted)
  set(missing ${wanted})
  list(REMOVE_ITEM missing ${got})
  set(extra ${got})
  list(REMOVE_ITEM extra ${wanted})
  fail("The installed assets differ from the game's: missing [${missing}], extra [${extra}]")
endif()

# --- The menu entry: a desktop entry that starts the installed program, with its icon at the
# sizes menus and task bars ask for.
set(entry ${installed}/share/applications/pelloquay.desktop)
file(STRINGS ${entry} lines)
list(GET lines 0 group)
if(NOT group STREQUAL "[Desktop Entry]")
  fail("${entry} does not begin with [Desktop Entry]")
endif()
foreach(key Type=Application Name=Pelloquay Exec=pelloquay Icon=pelloquay Terminal=false)
  if(NOT key IN_LIST lines)
    fail("${entry} lacks ${key}")
  endif()
endforeach()
foreach(size 16 32 48 64 128 256)
  if(NOT EXISTS ${installed}/share/icons/hicolor/${size}x${size}/apps/pelloquay.png)
    fail("No ${size}x${size} icon installed")
  endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry} RESULT_VARIABLE valid OUTPUT_VARIABLE why ERROR_VARIABLE why)
  if(NOT valid EQUAL 0)
    fail("desktop-file-validate refuses ${entry}:\n${why}")
  endif()
endif()

# --- The catalogue entry: no errors from AppStream's own check (its one warning, an id that is
# not a reverse domain name, stays until the game has a domain), and its newest release is the
# version the program reports.
set(metainfo ${installed}/share/metainfo/pelloquay.metainfo.xml)
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo} OUTPUT_VARIABLE why ERROR_VARIABLE why)
  if(why MATCHES "(^|\n)E:")
    fail("appstreamcli finds errors in ${metainfo}:\n${why}")
  endif()
endif()
file(READ ${metainfo} catalogue)
string(REGEX MATCH "<release version=\"([^\"]+)\"" newest "${catalogue}")
execute_process(COMMAND ${installed}/bin/pelloquay --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version STREQUAL "pelloquay ${CMAKE_MATCH_1}")
  fail("The catalogue's newest release is ${CMAKE_MATCH_1}, the program says \"${version}\"")
endif()

# The seeded run both games play: two seconds headless from a fixed start.
set(seeded_run --headless --seconds 2 --seed 1 --start-time 1800000000 --quiet)

# Plays the seeded run with the installed game from an empty folder with an empty home (where the
# log goes), and returns the log.
function(play_installed name out)
  set(run ${scratch}/${name})
  file(MAKE_DIRECTORY ${run}/work ${run}/home)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=PELLOQUAY_ASSETS --unset=XDG_DATA_HOME HOME=${run}/home
      SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
      ${installed}/bin/pelloquay ${seeded_run} --screenshot shot.png
    WORKING_DIRECTORY ${run}/work RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    fail("The installed game (${name}) exited with ${result}")
  endif()
  if(NOT EXISTS ${run}/work/shot.png)
    fail("The installed game (${name}) wrote no screenshot into the folder it was started in")
  endif()
  set(log_file ${run}/home/.local/share/Pelloquay/pelloquay/pelloquay.log)
  if(NOT EXISTS ${log_file})
    fail("The installed game (${name}) kept no log in its home: ${log_file}")
  endif()
  file(READ ${log_file} log)
  string(FIND "${log}" "${SOURCE_DIR}/assets" source_assets_at)
  if(NOT source_assets_at EQUAL -1)
    fail("The installed game (${name}) reached for the source tree's assets:\n${log}")
  endif()
  set(${out} "${log}" PARENT_SCOPE)
endfunction()

# --- The installed game plays on its own assets, the same game as the build's program...
play_installed(with-assets log)
string(FIND "${log}" "\nassets: ${assets}\n" installed_assets_at)
if(installed_assets_at EQUAL -1)
  fail("The installed game did not use the installed assets ${assets}:\n${log}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=${scratch} SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
    ${BUILD_DIR}/pelloquay ${seeded_run} --assets ${SOURCE_DIR}/assets --log ${scratch}/built.log
    --screenshot ${scratch}/built.png
  RESULT_VARIABLE result OUTPUT_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${scratch}/built.png ${scratch}/with-assets/work/shot.png
  RESULT_VARIABLE differ)
if(NOT result EQUAL 0 OR NOT differ EQUAL 0)
  fail("The installed game's last frame differs from the build's (exit ${result}): ${scratch}/built.png")
endif()

# --- ...and with them gone it says so and plays on without them, never on the source tree's.
file(RENAME ${assets} ${installed}/share/pelloquay/assets-gone)
play_installed(without-assets log)
string(FIND "${log}" "No assets folder found; using ${assets}\n" told_at)
if(told_at EQUAL -1)
  fail("The installed game without assets did not say where they should be:\n${log}")
endif()

file(REMOVE_RECURSE ${scratch})
