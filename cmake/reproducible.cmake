# The same commit builds the same bytes, wherever and whenever it is built. Every date an artefact
# carries is TAVIQ_SOURCE_DATE_EPOCH: SOURCE_DATE_EPOCH when the environment has it (./dev sets it
# to the last commit's time), else the last commit's time, else the release date; and no artefact
# carries the folder it was built in.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT epoch)
    include("${PROJECT_SOURCE_DIR}/desktop/configuration.cmake")
    execute_process(COMMAND date -u -d "${TAVIQ_RELEASE_DATE}" +%s OUTPUT_VARIABLE epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${epoch}")
endif()
set(TAVIQ_SOURCE_DATE_EPOCH "${epoch}")
# The commit built, which the Windows installer's package code is made from; empty outside a clone.
execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" rev-parse HEAD OUTPUT_VARIABLE TAVIQ_COMMIT
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)

# Debug information, assertions and build IDs name files relative to the source tree.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")

# taviq_reproducible_link(TARGET...): the linker stamps a Windows executable or library with
# SOURCE_DATE_EPOCH in place of the time of the build.
function(taviq_reproducible_link)
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES
      C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${TAVIQ_SOURCE_DATE_EPOCH}"
      CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${TAVIQ_SOURCE_DATE_EPOCH}")
  endforeach()
endfunction()
