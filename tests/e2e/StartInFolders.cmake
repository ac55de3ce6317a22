# Starts dorvane with every folder redirected into WORK and checks what it leaves there.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/config/dorvane")
file(WRITE "${WORK}/config/dorvane/settings.json" "{ \"galleryDir\": \"${WORK}/gallery\", \"ads.probeUrl\": \"\" }\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/data XDG_CONFIG_HOME=${WORK}/config
          ${DORVANE} --headless --frames 5
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dorvane exited with ${status}: ${err}")
endif()
foreach(expected "data folder: ${WORK}/data/dorvane" "gallery: ${WORK}/gallery"
                 "external storage: ${WORK}/data/mcpelauncher")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected '${expected}' in the log:\n${err}")
  endif()
endforeach()
foreach(file prefs.db dorvane.log)
  if(NOT EXISTS "${WORK}/data/dorvane/${file}")
    message(FATAL_ERROR "no ${file} in the data folder")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
