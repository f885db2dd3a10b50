# The resources every program of ours carries, from one list for both builds: Windows
# programs get them through windres, native programs through rirovero_embed_resources.
# Windows programs also carry a version resource from the project's version number, their
# icon (made from an SVG of resources/icons), and in a Release build leave their debug
# information in a file beside them.
include(${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)

# TYPE NAME FILE triples.
set(RIROVERO_PROGRAM_RESOURCES
  S_STRINGTABLE S_STREAM "${PROJECT_SOURCE_DIR}/archive/resources/s_stream.bin"
)
set(RIROVERO_WINDOWS_MANIFEST "${PROJECT_SOURCE_DIR}/platform/win32/program.manifest")
set(RIROVERO_ADMIN_MANIFEST "${PROJECT_SOURCE_DIR}/platform/win32/require_administrator.manifest")

if(WIN32)
  # Icons are drawn as SVG and turned into .ico files by the build: rsvg-convert (librsvg2-bin)
  # renders each size, icotool (icoutils) puts them together.
  find_program(RIROVERO_RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(RIROVERO_ICOTOOL icotool REQUIRED)
endif()

# rirovero_icon(out svg): OUT, an icon of 16, 32 and 48 pixels and a 256-pixel PNG image.
function(rirovero_icon out svg)
  set(commands "")
  set(pngs "")
  foreach(size 16 32 48 256)
    set(png "${out}.${size}.png")
    list(APPEND commands COMMAND ${RIROVERO_RSVG_CONVERT} -w ${size} -h ${size} -o "${png}" "${svg}")
    if(size EQUAL 256)
      list(APPEND pngs "--raw=${png}")
    else()
      list(APPEND pngs "${png}")
    endif()
  endforeach()
  add_custom_command(OUTPUT "${out}" ${commands}
    COMMAND ${RIROVERO_ICOTOOL} -c -o "${out}" ${pngs}
    DEPENDS "${svg}" VERBATIM)
endfunction()

# The VERSIONINFO block of a program's resources.
function(rirovero_version_resource out_var target description)
  set(version "${PROJECT_VERSION_MAJOR}")
  foreach(part MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      string(APPEND version ",0")
    else()
      string(APPEND version ",${PROJECT_VERSION_${part}}")
    endif()
  endforeach()
  string(REPLACE "," "." dotted "${version}")
  set(${out_var} "1 VERSIONINFO
FILEVERSION ${version}
PRODUCTVERSION ${version}
FILEFLAGSMASK 0x3f
FILEFLAGS 0
FILEOS 0x40004
FILETYPE 1
FILESUBTYPE 0
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040904b0\"
    BEGIN
      VALUE \"CompanyName\", \"${RIROVERO_PUBLISHER}\"
      VALUE \"FileDescription\", \"${description}\"
      VALUE \"FileVersion\", \"${dotted}\"
      VALUE \"InternalName\", \"${target}\"
      VALUE \"LegalCopyright\", \"© ${RIROVERO_PUBLISHER}\"
      VALUE \"OriginalFilename\", \"${target}.exe\"
      VALUE \"ProductName\", \"RI rov ERO\"
      VALUE \"ProductVersion\", \"${PROJECT_VERSION}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x409, 1200
  END
END
" PARENT_SCOPE)
endfunction()

# A Release program keeps only what runs: its debug information goes to TARGET.exe.debug
# beside it (found by the debug link), and the build prints its size.
function(rirovero_release_program target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}>
            $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE_NAME:${target}>
            -P ${PROJECT_SOURCE_DIR}/cmake/PrintProgramSize.cmake
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}> VERBATIM)
endfunction()

# rirovero_program_resources(target [DESCRIPTION text] [ICON name] [ADMIN_MANIFEST])
# On Windows: the version resource with the file description DESCRIPTION, the icon made
# from resources/icons/NAME.svg, and the manifest (ADMIN_MANIFEST: the GUI program asks for
# administrator rights).
function(rirovero_program_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ADMIN_MANIFEST" "DESCRIPTION;ICON" "")
  if(NOT WIN32)
    rirovero_embed_resources(${target} ${RIROVERO_PROGRAM_RESOURCES})
    return()
  endif()
  set(rc "#pragma code_page(65001)\n")
  set(resources ${RIROVERO_PROGRAM_RESOURCES})
  while(resources)
    list(POP_FRONT resources type name file)
    string(APPEND rc "${name} ${type} \"${file}\"\n")
    list(APPEND inputs "${file}")
  endwhile()
  if(arg_ICON)
    # The first icon group: what Explorer, the taskbar and DisplayIcon (",0") show.
    set(icon "${CMAKE_CURRENT_BINARY_DIR}/${target}.ico")
    rirovero_icon("${icon}" "${PROJECT_SOURCE_DIR}/resources/icons/${arg_ICON}.svg")
    string(APPEND rc "1 ICON \"${icon}\"\n")
    list(APPEND inputs "${icon}")
  endif()
  if(arg_DESCRIPTION)
    rirovero_version_resource(version ${target} "${arg_DESCRIPTION}")
    string(APPEND rc "${version}")
    # A program we ship.
    rirovero_release_program(${target})
  endif()
  # 1 = CREATEPROCESS_MANIFEST_RESOURCE_ID, 24 = RT_MANIFEST
  set(manifest "${RIROVERO_WINDOWS_MANIFEST}")
  if(arg_ADMIN_MANIFEST)
    set(manifest "${RIROVERO_ADMIN_MANIFEST}")
  endif()
  string(APPEND rc "1 24 \"${manifest}\"\n")
  list(APPEND inputs "${manifest}")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc")
  file(WRITE "${out}" "${rc}")
  set_source_files_properties("${out}" PROPERTIES OBJECT_DEPENDS "${inputs}")
  target_sources(${target} PRIVATE "${out}")
endfunction()
