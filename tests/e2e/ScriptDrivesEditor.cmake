# A headless script picks tools by their buttons, paints a tile of the cape through the pointer,
# undoes and redoes by the buttons, and dumps the editor's state along the way.
include(${CMAKE_CURRENT_LIST_DIR}/RunScript.cmake)
string(CONCAT SCRIPT "# paint tile [4, 4] of the cape's outer face green, then undo and redo it\n"
           "frames 2\n"
           "tap-widget buttonEraser\n"
           "dump eraser.json\n"
           "tap-widget buttonPencil\n"
           "call ColorController.SetColor 00FF00\n"
           "point-tile cape.front 4 4\n"
           "tap\n"
           "dump painted.json\n"
           "tap-widget buttonUndo\n"
           "dump undone.json\n"
           "tap-widget buttonRedo\n"
           "wait 0.5\n"
           "dump state.json\n"
           "dump -\n"
           "quit\n"
           "call No.SuchOperation\n")
set(ARGS --headless --size 800x600)
run_dorvane_script()

# The tool, the undo and redo counts after each step: a tap that changed a tile adds a record.
foreach(case "eraser.json|eraser|0|0" "painted.json|pencil|2|0" "undone.json|pencil|1|1" "state.json|pencil|2|0")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 expected_tool)
  list(GET fields 2 expected_undo)
  list(GET fields 3 expected_redo)
  file(READ "${WORK}/${file}" dumped)
  string(JSON tool GET "${dumped}" tool)
  string(JSON undo GET "${dumped}" undo)
  string(JSON redo GET "${dumped}" redo)
  if(NOT tool STREQUAL expected_tool OR NOT undo EQUAL expected_undo OR NOT redo EQUAL expected_redo)
    message(FATAL_ERROR "${file}: tool ${tool}, undo ${undo}, redo ${redo}; expected "
                        "${expected_tool}, ${expected_undo}, ${expected_redo}:\n${dumped}")
  endif()
endforeach()

file(READ "${WORK}/state.json" state)
string(JSON scene GET "${state}" scene)
string(JSON header GET "${state}" header)
string(JSON mode GET "${state}" LastMode)
string(JSON width GET "${state}" screen width)
string(JSON frame GET "${state}" frame)
string(JSON green GET "${state}" currentColor 1)
string(JSON red GET "${state}" currentColor 0)
if(NOT scene STREQUAL "Editor" OR NOT header STREQUAL "cape 22x17" OR NOT mode EQUAL 0 OR NOT width EQUAL 800)
  message(FATAL_ERROR "unexpected state (scene ${scene}, header '${header}', LastMode ${mode}, width ${width}):\n${state}")
endif()
if(NOT green EQUAL 1 OR NOT red EQUAL 0)
  message(FATAL_ERROR "the paint colour is not 00FF00:\n${state}")
endif()
# The header shows on the main screen.
string(JSON screen GET "${state}" screens 0 name)
string(JSON first_text GET "${state}" screens 0 texts 0)
if(NOT screen STREQUAL "MasterCanvas" OR NOT first_text STREQUAL "cape 22x17")
  message(FATAL_ERROR "the main screen does not show the header:\n${state}")
endif()
if(frame LESS 30)
  message(FATAL_ERROR "wait 0.5 should take 30 frames headless; the dump came at frame ${frame}")
endif()
if(NOT out MATCHES "\"scene\": \"Editor\"")
  message(FATAL_ERROR "dump - printed no state:\n${out}")
endif()
