# SPDX-License-Identifier: GPL-3.0-or-later
# The build holds the layers: a library's users see its own headers and those of the
# libraries it links PUBLIC, never the whole of src/. Each library exports one folder of
# src/ (included as "folder/Header.h") through a folder of the build that holds one link,
# to that folder alone; a header of a library that is not linked is not found.
function(accords_export_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/exported-headers/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
