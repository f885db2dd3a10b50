# The resources every program of ours carries, from one list for both builds: Windows
# programs get them through windres, native programs through rirovero_embed_resources.
include(${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)

# TYPE NAME FILE triples.
set(RIROVERO_PROGRAM_RESOURCES
  S_STRINGTABLE S_STREAM "${PROJECT_SOURCE_DIR}/archive/resources/s_stream.bin"
)
set(RIROVERO_ADMIN_MANIFEST "${PROJECT_SOURCE_DIR}/platform/win32/require_administrator.manifest")

# rirovero_program_resources(target [ADMIN_MANIFEST])
# ADMIN_MANIFEST gives a Windows GUI program the manifest that asks for administrator rights.
function(rirovero_program_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ADMIN_MANIFEST" "" "")
  if(NOT WIN32)
    rirovero_embed_resources(${target} ${RIROVERO_PROGRAM_RESOURCES})
    return()
  endif()
  set(rc "")
  set(resources ${RIROVERO_PROGRAM_RESOURCES})
  while(resources)
    list(POP_FRONT resources type name file)
    string(APPEND rc "${name} ${type} \"${file}\"\n")
    list(APPEND inputs "${file}")
  endwhile()
  if(arg_ADMIN_MANIFEST)
    # 1 = CREATEPROCESS_MANIFEST_RESOURCE_ID, 24 = RT_MANIFEST
    string(APPEND rc "1 24 \"${RIROVERO_ADMIN_MANIFEST}\"\n")
    list(APPEND inputs "${RIROVERO_ADMIN_MANIFEST}")
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc")
  file(WRITE "${out}" "${rc}")
  set_source_files_properties("${out}" PROPERTIES OBJECT_DEPENDS "${inputs}")
  target_sources(${target} PRIVATE "${out}")
endfunction()
